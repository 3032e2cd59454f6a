/*
 * Creates the tips window and keeps the "miShowTips" menu check and the window's show-again box in
 * step with the user's Tips flag. ShowChoice pushes the choice read at login into the controller,
 * the window and the menu check, so Build must run before it. A change from either control is
 * stored for the current user.
 */
#include "client/main/widgets/tipscontroller.h"

#include <QAction>
#include <QMainWindow>

#include "client/main/qxdata.h"
#include "client/main/widgets/mainframe.h"
#include "client/main/widgets/mainmenu.h"
#include "client/tips/quenrixtips.h"
#include "client/tips/widgets/tips.h"
#include "framework/app/widgets/handlererror.h"

void TTipsController::Build() {
    QMainWindow* owner = frame_.FrameWindow();
    Tips = new TTips(owner);
    Tips->setObjectName(QStringLiteral("Tips1"));
    Tips->TipsToShow = QuenrixTips();
    Tips->Options = QuenrixTipsOptions();
    QObject::connect(Tips, &TTips::OnShowAgainCheckBoxClick, owner, [this, owner](bool checked) {
        ReportingErrors(owner, [&] { ShowAgainClick(checked); });
    });
}

void TTipsController::ConnectMenu() {
    QMainWindow* owner = frame_.FrameWindow();
    // Making the item checkable lets a click flip its check before StartTipsClick reads it.
    if (QAction* a = FindMenuItem(owner, QStringLiteral("miShowTips"))) a->setCheckable(true);
    ConnectItems(owner, this, {{"miShowTips", &TTipsController::StartTipsClick}});
}

void TTipsController::ShowChoice(bool autoLoad) {
    AutoLoad = autoLoad;
    Tips->AutoLoad = AutoLoad;
    if (QAction* a = FindMenuItem(frame_.FrameWindow(), QStringLiteral("miShowTips")))
        a->setChecked(AutoLoad);
}

void TTipsController::StartTipsClick() {
    QAction* a = FindMenuItem(frame_.FrameWindow(), QStringLiteral("miShowTips"));
    TData* data = frame_.UserData();
    // With no menu item or no login, nothing is stored.
    if (!a || !data) return;
    data->SetUserFlag(frame_.CurrentUser(), TData::TUserFlag::Tips, a->isChecked());
}

void TTipsController::ShowAgainClick(bool checked) {
    // The box's state is mirrored onto the menu check so the two never disagree.
    if (QAction* a = FindMenuItem(frame_.FrameWindow(), QStringLiteral("miShowTips")))
        a->setChecked(checked);
    if (TData* data = frame_.UserData())
        data->SetUserFlag(frame_.CurrentUser(), TData::TUserFlag::Tips, checked);
}
