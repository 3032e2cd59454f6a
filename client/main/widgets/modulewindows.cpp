/*
 * Connects the main window's menu to its module windows and keeps those windows in the MDI area.
 * RegisterModuleWindows fills the registry that FindFormClass searches by "T" plus a window name.
 * ConnectMenu wires each action that carries a "form" property. ItemAllowed, WindowAllowed and
 * ApplyMenuRights all check the rights_ that ReadRights fills. ShowForm brings an open window
 * forward or calls CreateModuleWindow, which builds the form with the login context, lets
 * AddModuleWindow give it a frame and a size, and then refreshes the menu items that depend on an
 * open window.
 */
#include "client/main/widgets/modulewindows.h"

#include <QAction>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "client/agentsetup/widgets/conditionwindows.h"
#include "client/agentsetup/widgets/emailwindows.h"
#include "client/calls/widgets/callwindows.h"
#include "client/changes/widgets/changewindows.h"
#include "client/dashboards/widgets/dashboardwindows.h"
#include "client/dashboards/widgets/dataware.h"
#include "client/designer/widgets/designerwindows.h"
#include "client/knowledge/widgets/knowledgewindows.h"
#include "client/main/menuevents.h"
#include "client/main/qxdata.h"
#include "client/main/widgets/mainframe.h"
#include "client/main/widgets/mainmenu.h"
#include "client/main/widgets/mdiwindows.h"
#include "client/main/widgets/optionswindow.h"
#include "client/purchasing/widgets/purchasingwindows.h"
#include "client/queries/querywindowhost.h"
#include "client/queries/widgets/querywindows.h"
#include "client/reference/widgets/classificationwindows.h"
#include "client/reference/widgets/clientwindows.h"
#include "client/reports/widgets/reportwindows.h"
#include "client/resources/widgets/resourcewindows.h"
#include "client/sla/widgets/slawindows.h"
#include "client/users/widgets/adminwindows.h"
#include "client/users/widgets/userwindows.h"
#include "framework/forms/formregistry.h"
#include "framework/forms/widgets/designcontrols.h"
#include "framework/login/logincontext.h"
#include "framework/login/rights.h"
#include "platform/odbc/exceptionmessage.h"
#include "platform/ui/messages.h"

void RegisterModuleWindows(TQueryWindowHost& host, TMainFrame& frame) {
    RegisterCallWindows(host);
    RegisterClassificationWindows(host);
    RegisterResourceWindows(host);
    RegisterChangeWindows(host);
    RegisterSlaWindows(host);
    RegisterConditionWindows(host);
    RegisterClientWindows();
    RegisterKnowledgeWindows(host);
    // The report and dashboard lambdas capture the frame by reference, so they read the data area
    // when they run rather than when they are registered, and they rely on the frame outliving
    // them.
    RegisterReportWindows(host, [&frame] { return frame.DataAreaDirectory(); });
    RegisterOptionsWindow();
    RegisterAdminWindows();
    RegisterUserWindows(host);
    RegisterDesignerWindows();
    InstallDesignControls();
    RegisterEmailWindows(host);
    RegisterQueryWindows(host);
    RegisterDashboardWindows(host, [&frame] {
        return TDataAreaPlace{frame.DataAreaDirectory(), frame.DataAreaName()};
    });
    RegisterPurchasingWindows(host);
}

void TModuleWindows::ConnectMenu(const QStringList& openedElsewhere) {
    QMainWindow* owner = frame_.FrameWindow();
    QMdiArea* area = frame_.MdiArea();
    for (QAction* a : owner->findChildren<QAction*>()) {
        const QString form = a->property("form").toString();
        if (form.isEmpty()) continue;
        // Actions named in openedElsewhere get no triggered connection here, but every action's
        // enabled state still follows whether the class "T" plus its form name is registered.
        if (!openedElsewhere.contains(a->objectName()))
            QObject::connect(a, &QAction::triggered, owner, [this, form] { ShowForm(form); });
        a->setEnabled(static_cast<bool>(FindFormClass(QStringLiteral("T") + form)));
    }
    // A new analysis window every time, after the item's right.
    for (const auto& [item, form] :
         {std::pair{"miDatawarehouse", "Dataware"}, {"miDashboard", "Livestats"}})
        if (QAction* a = FindMenuItem(owner, QString::fromLatin1(item))) {
            a->setEnabled(
                static_cast<bool>(FindFormClass(QStringLiteral("T") + QLatin1String(form))));
            QObject::connect(
                a, &QAction::triggered, owner,
                [this, owner, item = QString::fromLatin1(item), form = QString::fromLatin1(form)] {
                    // The check uses the menu item's own name rather than the window name, and the
                    // window is created directly, so there is no lookup for one that is already
                    // open.
                    if (!ItemAllowed(item))
                        ui::ShowError(
                            QStringLiteral("You do not have the rights to use this function"),
                            owner);
                    else
                        CreateModuleWindow(form);
                });
        }
    if (QAction* a = FindMenuItem(owner, QStringLiteral("miCascade")))
        QObject::connect(a, &QAction::triggered, area, &QMdiArea::cascadeSubWindows);
    if (QAction* a = FindMenuItem(owner, QStringLiteral("miTile")))
        QObject::connect(a, &QAction::triggered, area, &QMdiArea::tileSubWindows);
    if (QAction* a = FindMenuItem(owner, QStringLiteral("miMinimizeAll"))) {
        // subWindowList defaults to creation order, so walking it backwards minimises the newest
        // window first.
        QObject::connect(a, &QAction::triggered, area, [area] {
            const auto windows = area->subWindowList();
            for (auto it = windows.rbegin(); it != windows.rend(); ++it) (*it)->showMinimized();
        });
    }
    if (QAction* a = FindMenuItem(owner, QStringLiteral("miArrangeIcons")))
        QObject::connect(a, &QAction::triggered, area, [area] { ArrangeIcons(area); });
}

void TModuleWindows::ReadRights() {
    TData* data = frame_.UserData();
    // Without user data the rights are reset to a default TMenuRights.
    rights_ = data ? TMenuRights(ReadMenuEvents(data->Hdbc1), MainMenuItems()) : TMenuRights();
}

void TModuleWindows::ApplyMenuRights(const std::function<void(QAction*)>& hidden) {
    TData* data = frame_.UserData();
    if (!data) return;
    QMainWindow* owner = frame_.FrameWindow();
    // Items come from the events granted to the current user. An optional second action (Item2)
    // shares the first one's visibility, but only the first is passed to hidden. Without user data
    // the menu is left as it is.
    for (const TMenuItemsShown& e :
         rights_.ItemsShown(GrantedEvents(data->Hdbc1, frame_.CurrentUser()))) {
        QAction* a = FindMenuItem(owner, e.Item);
        if (!a) continue;
        for (QAction* item : {a, e.Item2.isEmpty() ? nullptr : FindMenuItem(owner, e.Item2)})
            if (item) item->setVisible(e.Shown);
        if (!e.Shown) hidden(a);
    }
}

bool TModuleWindows::ItemAllowed(const QString& itemName) {
    // Both checks delegate the individual event ids to the frame's HasRight, and the rights table
    // decides which ids are asked.
    return rights_.ItemAllowed(itemName, [this](const QString& id) { return frame_.HasRight(id); });
}

bool TModuleWindows::WindowAllowed(const QString& name) {
    return rights_.WindowAllowed(name, [this](const QString& id) { return frame_.HasRight(id); });
}

bool TModuleWindows::ShowForm(const QString& name) {
    QMdiArea* area = frame_.MdiArea();
    bool found = false;
    const auto windows = area->subWindowList();
    // Every window whose object name matches, ignoring case, is activated. Because the list is
    // walked backwards, the oldest match ends up active. Rights are checked only when no such
    // window is open.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        QWidget* w = (*it)->widget();
        if (w && w->objectName().compare(name, Qt::CaseInsensitive) == 0) {
            area->setActiveSubWindow(*it);
            (*it)->raise();
            found = true;
        }
    }
    if (found) return true;
    if (!WindowAllowed(name)) {
        ui::ShowError(QStringLiteral("You do not have the rights to use this function"),
                      frame_.FrameWindow());
        return false;
    }
    return CreateModuleWindow(name) != nullptr;
}

void TModuleWindows::AddModuleWindow(QWidget* w) {
    QMdiArea* area = frame_.MdiArea();
    // Both the form and its frame delete themselves on close, and the destroyed connection below
    // removes the frame when the form goes first.
    w->setAttribute(Qt::WA_DeleteOnClose);
    // The form's size as designed, or what its layout asks for.
    const QSize formSize =
        w->testAttribute(Qt::WA_Resized) ? w->size().expandedTo(w->sizeHint()) : w->sizeHint();
    QMdiSubWindow* sub = area->addSubWindow(w);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // An invalid size, such as a form with no size hint, keeps the frame's default size.
    if (formSize.isValid()) FitFrameToForm(area, sub, formSize);
    // A window that closes itself takes its frame with it.
    QObject::connect(w, &QObject::destroyed, sub, &QObject::deleteLater);
    w->show();
}

QWidget* TModuleWindows::CreateModuleWindow(const QString& name) {
    const TFormFactory factory = FindFormClass(QStringLiteral("T") + name);
    if (!factory) {
        ui::ShowError(QStringLiteral("Class T%1 not found").arg(name), frame_.FrameWindow());
        return nullptr;
    }
    QWidget* w = nullptr;
    try {
        w = factory(nullptr, frame_.LoginContext());
        // A factory that returns null gives no message and also skips the menu refresh below.
        if (!w) return nullptr;
        AddModuleWindow(w);
    } catch (const std::exception& e) {
        ui::ShowError(ExceptionMessage(e), frame_.FrameWindow());
        // If the exception came after addSubWindow, the form is already inside a frame, so the
        // frame is deleted along with it. Otherwise only the form is deleted.
        if (w) {
            if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
                sub->deleteLater();
            else
                w->deleteLater();
        }
        w = nullptr;
    }
    // Runs after both success and a caught exception, so the menu matches the windows that are
    // actually open.
    UpdateMenuItems();
    return w;
}

void TModuleWindows::UpdateMenuItems() {
    // The Edit and Window items are enabled only while at least one module window is open. Names
    // missing from the menu are skipped.
    const bool any = !frame_.MdiArea()->subWindowList().isEmpty();
    for (const char* name :
         {"miCut", "miCopy", "miPaste", "miCascade", "miTile", "miArrangeIcons", "miMinimizeAll"})
        if (QAction* a = FindMenuItem(frame_.FrameWindow(), QString::fromLatin1(name)))
            a->setEnabled(any);
}
