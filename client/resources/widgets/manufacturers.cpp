/*
 * Binds the code, name, support phone, web address and comments editors and the grid to one data
 * source. That source sits over the data set prepared by PrepareManufacturers and is handed to the
 * record navigator. The constructor only configures the window. The data opens in FirstShow, when
 * the window is first shown, and focus then goes to the navigator.
 */
#include "client/resources/widgets/manufacturers.h"

#include "client/resources/registerrows.h"
#include "framework/databinding/widgets/bindfields.h"
#include "framework/databinding/widgets/uppercase.h"
#include "framework/login/logincontext.h"
#include "framework/navigator/widgets/navigatorsetup.h"

TfrmManufacturers::TfrmManufacturers(TLoginContext& context, TWindowHost* host, QWidget* parent)
    : TModuleWindow(context, host, parent), TManufacturers(&context.Db()) {
    setupUi(this);
    PrepareManufacturers(TManufacturers);
    Manufacturers.setObjectName(QStringLiteral("Manufacturers"));
    Manufacturers.SetDataSet(&TManufacturers);
    BindFields(&Manufacturers, {{EdCode, "code"},
                                {EdName, "name"},
                                {EdSupPhone, "supphone"},
                                {EdWebUrl, "weburl"},
                                {MemComments, "comments"}});
    KeepUpperCase(EdCode);
    ManufacturersGrid->SetColumns(
        {{QStringLiteral("code"), QStringLiteral("Code"), 100},
         {QStringLiteral("name"), QStringLiteral("Name"), 220},
         {QStringLiteral("supphone"), QStringLiteral("Support Phone Line"), 130},
         {QStringLiteral("weburl"), QStringLiteral("WWW Address"), -1}});
    ManufacturersGrid->SetDataSource(&Manufacturers);

    // The navigator's settings come as data from RecordNavigator, given the "DBMN" event key and
    // the two editors, EdCode and EdName.
    Configure(swDBNavigator, &Manufacturers,
              RecordNavigator(QStringLiteral("DBMN"), EdCode, EdName));
    swDBNavigator->Loaded();
}

TfrmManufacturers::~TfrmManufacturers() { DeleteControls(); }

void TfrmManufacturers::FirstShow() {
    // The data is read only when the window is first shown, then focus goes to the navigator.
    Manufacturers.Open();
    swDBNavigator->setFocus();
}
