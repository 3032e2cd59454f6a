/*
 * Builds the action types window. Rows prepared by PrepareActionTypes are bound to the code,
 * description and system-action controls. A record navigator set up with CAMSAT drives them, with
 * locks, exit confirmation and form keys turned off. A click hook on that navigator refuses to
 * delete a row flagged as a system action.
 */
#include "client/reference/widgets/actiontypes.h"

#include "client/reference/classificationrows.h"
#include "framework/databinding/widgets/bindfields.h"
#include "framework/databinding/widgets/uppercase.h"
#include "framework/login/logincontext.h"
#include "framework/navigator/widgets/navigatorsetup.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "platform/odbc/field.h"
#include "platform/ui/messages.h"

TSActionTypeMaint::TSActionTypeMaint(TLoginContext& context, TWindowHost* host, QWidget* parent)
    : TModuleWindow(context, host, parent), OActTypes(&context.Db()) {
    setupUi(this);
    PrepareActionTypes(OActTypes);
    ActTypes.setObjectName(QStringLiteral("ActTypes"));
    ActTypes.SetDataSet(&OActTypes);
    KeepUpperCase(EdCode);
    BindFields(&ActTypes, {{EdCode, "code"}, {EdDesc, "actdesc"}, {CbSysAct, "sysact"}});

    TNavigatorSetup navigator = RecordNavigator(QStringLiteral("CAMSAT"), EdCode, EdDesc);
    navigator.Locks = navigator.ConfirmOnExit = navigator.FormKeys = false;
    Configure(swdbnavigator1, &ActTypes, navigator);
    swdbnavigator1->OnClick = [this](Tswdbnavigator&, TswEventButton button, bool& go) {
        // Only a delete on an open, non-empty set is checked; every other button passes through
        // untouched.
        if (button != snbDelete || !OActTypes.Active() || OActTypes.IsEmpty()) return;
        // The flag is trimmed first, so a padded "T " still counts; clearing go cancels the delete
        // after the message.
        if (OActTypes.FieldByName(QStringLiteral("sysact")).AsString().trimmed() ==
            QLatin1String("T")) {
            ui::ShowInformation(
                QStringLiteral("This action is required by the system and cannot be deleted"),
                this);
            go = false;
        }
    };
    swdbnavigator1->Loaded();
    connect(BtnExit, &QPushButton::clicked, this, &QWidget::close);
    ActTypes.Open();
}

// Controls are freed before the data members they are bound to.
TSActionTypeMaint::~TSActionTypeMaint() { DeleteControls(); }
