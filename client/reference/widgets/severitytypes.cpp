/*
 * Sets up the severity types window: OSevTypes is prepared, handed to SevTypes, and its code,
 * description and rating edits are bound to it. A record navigator is configured, with record
 * locks, exit confirmation and form keys turned off, and SevTypes is opened last so that the bound
 * controls and navigator see the first row.
 */
#include "client/reference/widgets/severitytypes.h"

#include <QIntValidator>

#include "client/reference/classificationrows.h"
#include "framework/databinding/widgets/bindfields.h"
#include "framework/databinding/widgets/uppercase.h"
#include "framework/login/logincontext.h"
#include "framework/navigator/widgets/navigatorsetup.h"
#include "framework/navigator/widgets/swdbnavigator.h"

TMaintSevType::TMaintSevType(TLoginContext& context, TWindowHost* host, QWidget* parent)
    : TModuleWindow(context, host, parent), OSevTypes(&context.Db()) {
    setupUi(this);
    PrepareSeverityTypes(OSevTypes);
    SevTypes.setObjectName(QStringLiteral("SevTypes"));
    SevTypes.SetDataSet(&OSevTypes);
    KeepUpperCase(EdCode);
    // The rating edit accepts only whole numbers from 0 to 100; the validator is parented to the
    // edit and so deleted with it.
    EdRating->setValidator(new QIntValidator(0, 100, EdRating));
    BindFields(&SevTypes, {{EdCode, "code"}, {EdDesc, "descript"}, {EdRating, "rating"}});

    TNavigatorSetup navigator = RecordNavigator(QStringLiteral("CAMSST"), EdCode, EdDesc);
    navigator.Locks = navigator.ConfirmOnExit = navigator.FormKeys = false;
    Configure(swDBNavigator, &SevTypes, navigator);
    swDBNavigator->Loaded();
    connect(BtnExit, &QPushButton::clicked, this, &QWidget::close);
    SevTypes.Open();
}

TMaintSevType::~TMaintSevType() { DeleteControls(); }
