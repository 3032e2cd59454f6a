/*
 * One form serves three code tables, and a TCMCodeTable gives each window its name, caption, event
 * key, description column and the function that prepares its rows. The constructor prepares
 * OCodes, binds the code and description edits and the grid to the Codes source, and hands the
 * navigator its event key and edits. The rows open only on the first show. Each subclass passes
 * its own table and calls Loaded on the navigator once it is configured; the action types window
 * first adds a check that blocks deleting types the system needs.
 */
#include "client/changes/widgets/cmcodewindow.h"

#include <QPushButton>

#include "client/changes/projectrows.h"
#include "framework/databinding/widgets/bindfields.h"
#include "framework/databinding/widgets/uppercase.h"
#include "framework/login/logincontext.h"
#include "framework/navigator/widgets/navigatorsetup.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "framework/widgets/datagrid.h"
#include "platform/odbc/field.h"
#include "platform/ui/messages.h"

TCMCodeWindow::TCMCodeWindow(const TCMCodeTable& table, TLoginContext& context, TWindowHost* host,
                             QWidget* parent)
    : TModuleWindow(context, host, parent), OCodes(&context.Db()) {
    setupUi(this);
    setObjectName(QString::fromLatin1(table.Name));
    setWindowTitle(QString::fromLatin1(table.Caption));
    table.Prepare(OCodes);
    Codes.setObjectName(QStringLiteral("Codes"));
    Codes.SetDataSet(&OCodes);
    const QString description = QString::fromLatin1(table.Description);
    // The description edit binds to whichever column the table names, such as descript or actdesc.
    BindFields(&Codes, {{EdCode, "code"}, {EdDesc, table.Description}});
    // Codes are kept in upper case as they are typed.
    KeepUpperCase(EdCode);
    // The code column is 100 wide; the description column passes -1.
    CodesGrid->SetColumns({{QStringLiteral("code"), QStringLiteral("Code"), 100},
                           {description, QStringLiteral("Description"), -1}});
    CodesGrid->SetDataSource(&Codes);
    Configure(swDBNavigator, &Codes,
              RecordNavigator(QString::fromLatin1(table.EventKey), EdCode, EdDesc));
    connect(BtnExit, &QPushButton::clicked, this, &QWidget::close);
}

TCMCodeWindow::~TCMCodeWindow() { DeleteControls(); }

void TCMCodeWindow::FirstShow() {
    // Rows are read when the window is first shown, not when it is built.
    Codes.Open();
    swDBNavigator->setFocus();
}

TCMPriorityType::TCMPriorityType(TLoginContext& context, TWindowHost* host, QWidget* parent)
    : TCMCodeWindow({"CMPriorityType", "Change Management Priority Types", "DBCMPR", "descript",
                     &PrepareChangePriorities},
                    context, host, parent) {
    // Called last, once the base constructor has set up the navigator.
    swDBNavigator->Loaded();
}

TCMStatusType::TCMStatusType(TLoginContext& context, TWindowHost* host, QWidget* parent)
    : TCMCodeWindow({"CMStatusType", "Change Management Status Types", "DBCMST", "descript",
                     &PrepareChangeStatuses},
                    context, host, parent) {
    swDBNavigator->Loaded();
}

TCMActionType::TCMActionType(TLoginContext& context, TWindowHost* host, QWidget* parent)
    : TCMCodeWindow({"CMActionType", "Change Management Action Types", "DBCMAC", "actdesc",
                     &PrepareChangeActionTypes},
                    context, host, parent) {
    // The handler runs before the navigator acts on a button, and setting go to false stops the
    // delete.
    swDBNavigator->OnClick = [this](Tswdbnavigator&, TswEventButton button, bool& go) {
        // Buttons other than Delete, and a closed or empty table, pass through unchecked.
        if (button != snbDelete || !OCodes.Active() || OCodes.IsEmpty()) return;
        // The value is trimmed, so "F " counts as F as well; any other value, blank included, lets
        // the delete go ahead.
        if (OCodes.FieldByName(QStringLiteral("candelete")).AsString().trimmed() ==
            QLatin1String("F")) {
            ui::ShowError(
                QStringLiteral("This action is required by the system and cannot be deleted"),
                this);
            go = false;
        }
    };
    // Loaded comes after OnClick is set, so the check is in place before the window is used.
    swDBNavigator->Loaded();
}
