/*
 * Builds the task bar beside the window's main area and keeps it, its pop-up menu and its menu
 * captions in step with the user's stored choice. Build wraps the given area in a new central
 * widget with a hidden TLookOutBar on its left. BuildPopup attaches one four-item menu to both the
 * area and the bar, so Build must run first: BuildPopup, ShowChoice and Refresh all dereference
 * Bar. Visible is the shared state that Toggle flips and stores as the user's Taskbar flag. A
 * click on a bar item is turned into a document number and a folder kind, and it opens the call,
 * change project or purchase request it names.
 */
#include "client/main/widgets/taskbarcontroller.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMenu>

#include "client/main/qxdata.h"
#include "client/main/taskbarrows.h"
#include "client/main/widgets/documentopenings.h"
#include "client/main/widgets/lookoutbar.h"
#include "client/main/widgets/mainframe.h"
#include "client/main/widgets/mainmenu.h"
#include "framework/app/widgets/handlererror.h"

void TTaskbarController::Build(QWidget* area) {
    QMainWindow* owner = frame_.FrameWindow();
    auto* centre = new QWidget(owner);
    centre->setObjectName(QStringLiteral("MainArea"));
    auto* row = new QHBoxLayout(centre);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    Bar = new TLookOutBar(centre);
    Bar->setVisible(false);
    // The owner window is the connection's context, so the lambda stops being called once that
    // window is destroyed; the click runs inside ReportingErrors with the same window.
    QObject::connect(Bar, &TLookOutBar::ItemClicked, owner,
                     [this, owner](const QString& folder, const QString& item) {
                         ReportingErrors(owner, [&] { ItemClick(folder, item); });
                     });
    row->addWidget(Bar);
    // Stretch factor 1 gives the area all the spare width, while the bar keeps its own size.
    row->addWidget(area, 1);
    owner->setCentralWidget(centre);
}

void TTaskbarController::BuildPopup(QWidget* area) {
    QMainWindow* owner = frame_.FrameWindow();
    Popup = new QMenu(owner);
    Popup->setObjectName(QStringLiteral("PopupMenu3"));
    // These object names are the ones ConnectMenu and PopupShown look up. PopupShown also compares
    // the "Hide ..." captions, so the menu texts must stay exactly as written.
    const std::pair<const char*, const char*> items[] = {{"pmTaskbarToggle", "Hide Taskbar"},
                                                         {"pmRefreshTaskbar", "Refresh Taskbar"},
                                                         {"pmToolbarToggle", "Hide Toolbar"},
                                                         {"pmSetupToolbar", "Setup Toolbar"}};
    for (const auto& [name, caption] : items)
        Popup->addAction(QString::fromLatin1(caption))->setObjectName(QString::fromLatin1(name));
    // The pop-up's items are recomputed each time it opens, not once at build time.
    QObject::connect(Popup, &QMenu::aboutToShow, owner, [this] { PopupShown(); });
    // The cast lets the braced list deduce QWidget* for two different widget types.
    for (QWidget* over : {area, static_cast<QWidget*>(Bar)}) {
        over->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(over, &QWidget::customContextMenuRequested, owner,
                         [this, over](const QPoint& at) { Popup->popup(over->mapToGlobal(at)); });
    }
}

void TTaskbarController::ConnectMenu() {
    // The main-menu item and the pop-up item share each handler; the names must match those set in
    // BuildPopup and the main menu.
    ConnectItems(frame_.FrameWindow(), this,
                 {{"miTaskbarToggle", &TTaskbarController::Toggle},
                  {"pmTaskbarToggle", &TTaskbarController::Toggle},
                  {"miRefreshTaskbar", &TTaskbarController::Refresh},
                  {"pmRefreshTaskbar", &TTaskbarController::Refresh}});
}

void TTaskbarController::ShowChoice(bool visible) {
    Visible = visible;
    Bar->setVisible(Visible);
    // Hiding relabels both toggles and hides both refresh items; showing only refreshes and leaves
    // the captions as they are.
    if (!Visible) {
        QMainWindow* owner = frame_.FrameWindow();
        SetItemsText(owner, {"miTaskbarToggle", "pmTaskbarToggle"}, QStringLiteral("Show Taskbar"));
        SetItemsVisible(owner, {"miRefreshTaskbar", "pmRefreshTaskbar"}, false);
    } else {
        Refresh();
    }
}

void TTaskbarController::Refresh() {
    TData* data = frame_.UserData();
    // Before login there is no connection to read from, so the bar keeps its current folders.
    if (!data) return;
    Bar->SetFolders(ReadTaskbar(data->Hdbc1, frame_.CurrentUser()));
}

void TTaskbarController::ItemClick(const QString& folderCaption, const QString& itemCaption) {
    // The number is read from the item caption before the folder is checked. A folder caption
    // TaskbarKindOf does not recognise opens nothing.
    const double number = TaskbarItemNumber(itemCaption);
    TTaskbarKind kind;
    if (!TaskbarKindOf(folderCaption, kind)) return;
    switch (kind) {
        // Calls and call actions both open the call with that number.
        case TTaskbarKind::Calls:
        case TTaskbarKind::CallActions:
            openings_.OpenCall(number);
            break;
        case TTaskbarKind::Projects:
            openings_.OpenChangeProject(number);
            break;
        case TTaskbarKind::PurchaseRequests:
            openings_.OpenPurchaseRequest(number);
            break;
    }
}

void TTaskbarController::Toggle() {
    TData* data = frame_.UserData();
    if (!data) return;  // nothing to store before the login
    FlipBar(frame_.FrameWindow(), Visible, Bar, QStringLiteral("Taskbar"),
            {"miTaskbarToggle", "pmTaskbarToggle"}, {"miRefreshTaskbar", "pmRefreshTaskbar"});
    // Visible is read after FlipBar, so the refresh and the stored flag both follow the state it
    // left.
    if (Visible) Refresh();
    data->SetUserFlag(frame_.CurrentUser(), TData::TUserFlag::Taskbar, Visible);
}

void TTaskbarController::PopupShown() {
    QMainWindow* owner = frame_.FrameWindow();
    // The pop-up takes the main menu's captions as its source of truth. A missing item counts as
    // "not shown", so the matching pop-up item is hidden.
    auto reads = [owner](const char* item, const char* caption) {
        QAction* a = FindMenuItem(owner, QString::fromLatin1(item));
        return a && a->text() == QLatin1String(caption);
    };
    // For example, while the main menu reads "Hide Taskbar" the taskbar is shown, so "Refresh
    // Taskbar" is offered.
    SetItemsVisible(owner, {"pmRefreshTaskbar"}, reads("miTaskbarToggle", "Hide Taskbar"));
    SetItemsVisible(owner, {"pmSetupToolbar"}, reads("miToolbarToggle", "Hide Toolbar"));
}
