/*
 * Configures a code lookup for one field of a data source. The table, the key and the description
 * column come from the TRegisterLookup spec, and the lookup uses the data set's connection. Typing
 * is allowed. The lookup is bound so that a change to the field reaches the control and the
 * navigator can ask whether the code is valid.
 */
#include "client/resources/widgets/registerlookup.h"

#include <QLineEdit>

#include "framework/databinding/widgets/fieldbinding.h"
#include "framework/lookup/widgets/codelookup.h"
#include "platform/odbc/dataset.h"

void SetUpRegisterLookup(THKWDBReference* c, TDataSource* source, const TRegisterLookup& spec,
                         int comboWidth, int panelWidth) {
    const QString field = QString::fromLatin1(spec.field);
    const QString key = QString::fromLatin1(spec.key);
    const QString description = QString::fromLatin1(spec.description);
    // The lookup queries through the same connection handle as the bound data set.
    c->SetHdbc(source->DataSet()->Hdbc());
    c->SetTable(QString::fromLatin1(spec.table));
    c->SetLookupField(key);
    c->SetLookupDisplay(description);
    c->SetColumns(
        {{key, QStringLiteral("Code"), 0}, {description, QStringLiteral("Description"), 0}});
    c->SetComboWidth(comboWidth);
    c->SetPanelWidth(panelWidth);
    c->SetAllowTyping(true);
    c->SetBrowsingUpdatePanel(true);
    c->SetDataSet(source->DataSet());
    c->SetDataField(field);
    c->Loaded();
    // A code typed or picked is a change the rest of the window (a lookup
    // filtered on it) sees.
    QObject::connect(c->CodeBox(), &QLineEdit::textChanged, c, [source] {
        // The static flag is shared by every lookup set up here and stops a Notify that changes a
        // code box from re-entering this handler; text set while the source is not editing is
        // ignored.
        static bool notifying = false;
        if (notifying || !source->Editing()) return;
        notifying = true;
        source->Notify();
        notifying = false;
    });
    // The binding calls LinkChanged when the field changes and asks ReferenceIsValid when the
    // record is checked.
    TFieldBinding::BindControl(
        c, source, field, [c] { c->LinkChanged(); }, [c] { return c->ReferenceIsValid(); });
}
