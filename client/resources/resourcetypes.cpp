/*
 * Builds the "Resource Types" window. The widgets come from the generated layout. The data set
 * reads qxrestyp ordered by code and writes back by code. The code, description and comments
 * editors, the grid and the record navigator all share the one ResourceTypes data source. Nothing
 * is read in the constructor: the data opens on the first show, after the host has applied the
 * stored form design.
 */
#include "client/resources/resourcetypes.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShowEvent>

#include "client/calls/callwindowhost.h"
#include "client/resources/registernavigator.h"
#include "framework/databinding/widgets/fieldbinding.h"
#include "framework/databinding/widgets/uppercase.h"
#include "framework/login/logincontext.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "framework/widgets/datagrid.h"
#include "ui_resourcetypes.h"

TTResTypes::TTResTypes(TLoginContext& context, TCallWindowHost* host, QWidget* parent)
    : QWidget(parent), TResourceTypes(&context.Db()), host_(host) {
    setAttribute(Qt::WA_DeleteOnClose);
    Ui::TTResTypes form;
    form.setupUi(this);
    swDBNavigator = form.swDBNavigator;
    EdCode = form.EdCode;
    EdDescription = form.EdDescription;
    MemComments = form.MemComments;
    TypesGrid = form.TypesGrid;

    TResourceTypes.SetSQL(QStringLiteral("select * from qxrestyp order by code"));
    // Saves and deletes go back to qxrestyp keyed on code alone, so the code field identifies the
    // row the navigator writes.
    TResourceTypes.SetUpdateTarget(QStringLiteral("qxrestyp"), {QStringLiteral("code")});
    ResourceTypes.setObjectName(QStringLiteral("ResourceTypes"));
    ResourceTypes.SetDataSet(&TResourceTypes);
    TFieldBinding::Bind(EdCode, &ResourceTypes, QStringLiteral("code"));
    KeepUpperCase(EdCode);
    TFieldBinding::Bind(EdDescription, &ResourceTypes, QStringLiteral("rtypedesc"));
    TFieldBinding::Bind(MemComments, &ResourceTypes, QStringLiteral("comments"));
    TypesGrid->SetColumns({{QStringLiteral("code"), QStringLiteral("Code"), 100},
                           {QStringLiteral("rtypedesc"), QStringLiteral("Description"), -1}});
    TypesGrid->SetDataSource(&ResourceTypes);

    swDBNavigator->SetDataSource(&ResourceTypes);
    // "RSTY" is the event key the navigator audits and checks rights under; the shared set-up also
    // hides Refresh.
    SetUpRegisterNavigator(swDBNavigator, QStringLiteral("RSTY"), this);
    swDBNavigator->PrimaryKeyControl = EdCode;
    // A new record starts in the code field, while an edit starts in the description, past the
    // key.
    swDBNavigator->FocusControlOnInsert = EdCode;
    swDBNavigator->FocusControlOnEdit = EdDescription;
    // Loaded() comes last, after every navigator property above has been set.
    swDBNavigator->Loaded();
}

// Members are destroyed after this body but before QWidget deletes its children, so the bound
// child widgets are deleted here while ResourceTypes and TResourceTypes still exist.
TTResTypes::~TTResTypes() {
    const auto children = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    qDeleteAll(children);
}

void TTResTypes::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The shown_ flag makes loading the design and opening the data happen once; later shows only
    // run the base handler.
    if (shown_) return;
    shown_ = true;
    if (host_) host_->LoadFormDesign(this);
    ResourceTypes.Open();
}
