/*
 * The window for editing the change-management items in qxcmitem. The constructor prepares the
 * data set and binds the code, description and comment fields. It also sets up a user lookup for
 * the responsible person, a grid, and a record navigator under the "CMIT" right. The rows are read
 * only when the window is first shown.
 */
#include "client/changes/widgets/chmgitem.h"

#include <QPushButton>

#include "client/changes/projectrows.h"
#include "client/users/widgets/userwindowparts.h"
#include "framework/databinding/widgets/bindfields.h"
#include "framework/databinding/widgets/uppercase.h"
#include "framework/login/logincontext.h"
#include "framework/navigator/widgets/navigatorsetup.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "framework/widgets/datagrid.h"

TfrmChangeManagementItems::TfrmChangeManagementItems(TLoginContext& context, TWindowHost* host,
                                                     QWidget* parent)
    : TModuleWindow(context, host, parent), OItems(&context.Db()) {
    setupUi(this);
    PrepareChangeItems(OItems);
    Items.setObjectName(QStringLiteral("Items"));
    Items.SetDataSet(&OItems);
    BindFields(&Items, {{EdCode, "cmitcode"}, {EdDesc, "cmitdesc"}, {MemComments, "cm_comment"}});
    // The code edit keeps its text in upper case.
    KeepUpperCase(EdCode);
    SetUpUserLookup(PersonRes, context, &Items, QStringLiteral("person_res"),
                    QStringLiteral("Name"), true);
    ItemsGrid->SetColumns({{QStringLiteral("cmitcode"), QStringLiteral("Code"), 100},
                           {QStringLiteral("cmitdesc"), QStringLiteral("Description"), -1}});
    ItemsGrid->SetDataSource(&Items);
    Configure(swDBNavigator, &Items, RecordNavigator(QStringLiteral("CMIT"), EdCode, EdDesc));
    // Loaded runs only after Configure has given the navigator its data source and setup.
    swDBNavigator->Loaded();
    connect(BtnExit, &QPushButton::clicked, this, &QWidget::close);
}

TfrmChangeManagementItems::~TfrmChangeManagementItems() { DeleteControls(); }

void TfrmChangeManagementItems::FirstShow() {
    Items.Open();
    swDBNavigator->setFocus();
}
