/*
 * Edits resource types in a plain register: the prepared dataset is bound to three edit fields and
 * a code and description grid, and a record navigator configured with RSTY drives it. The data is
 * opened only on first show, so nothing is read at construction.
 */
#include "client/resources/widgets/resourcetypes.h"

#include "client/resources/registerrows.h"
#include "framework/databinding/widgets/bindfields.h"
#include "framework/databinding/widgets/uppercase.h"
#include "framework/login/logincontext.h"
#include "framework/navigator/widgets/navigatorsetup.h"

TTResTypes::TTResTypes(TLoginContext& context, TWindowHost* host, QWidget* parent)
    : TModuleWindow(context, host, parent), TResourceTypes(&context.Db()) {
    setupUi(this);
    PrepareResourceTypes(TResourceTypes);
    ResourceTypes.setObjectName(QStringLiteral("ResourceTypes"));
    ResourceTypes.SetDataSet(&TResourceTypes);
    BindFields(&ResourceTypes,
               {{EdCode, "code"}, {EdDescription, "rtypedesc"}, {MemComments, "comments"}});
    // The code field is kept in upper case.
    KeepUpperCase(EdCode);
    TypesGrid->SetColumns({{QStringLiteral("code"), QStringLiteral("Code"), 100},
                           {QStringLiteral("rtypedesc"), QStringLiteral("Description"), -1}});
    TypesGrid->SetDataSource(&ResourceTypes);

    Configure(swDBNavigator, &ResourceTypes,
              RecordNavigator(QStringLiteral("RSTY"), EdCode, EdDescription));
    swDBNavigator->Loaded();
}

TTResTypes::~TTResTypes() { DeleteControls(); }

void TTResTypes::FirstShow() { ResourceTypes.Open(); }
