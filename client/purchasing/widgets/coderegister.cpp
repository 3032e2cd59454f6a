/*
 * Wires one code-and-description window. Both editors and a two-column grid are bound to one data
 * source, and the code editor is kept in upper case. The navigator is configured with the
 * register's event key and is told it is loaded only after that.
 */
#include "client/purchasing/widgets/coderegister.h"

#include <QLineEdit>

#include "framework/databinding/widgets/fieldbinding.h"
#include "framework/databinding/widgets/uppercase.h"
#include "framework/navigator/widgets/navigatorsetup.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "framework/widgets/datagrid.h"

void SetUpCodeRegister(const TCodeRegister& r, TDataSource* source) {
    // The one description field name is used for both the editor binding and the grid's second
    // column, so they always show the same field.
    const QString description = QString::fromLatin1(r.DescriptionField);
    TFieldBinding::Bind(r.Code, source, QStringLiteral("code"));
    TFieldBinding::Bind(r.Description, source, description);
    KeepUpperCase(r.Code);
    r.Grid->SetColumns({{QStringLiteral("code"), QStringLiteral("Code"), 100},
                        {description, QStringLiteral("Description"), -1}});
    r.Grid->SetDataSource(source);
    Configure(r.Navigator, source,
              RecordNavigator(QString::fromLatin1(r.EventKey), r.Code, r.Description));
    r.Navigator->Loaded();
}
