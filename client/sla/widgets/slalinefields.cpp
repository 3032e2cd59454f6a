/*
 * Binds the five shared line editors, found by object name. An editor missing from a dialog, for
 * example EdCost, just leaves that field unbound, so each line dialog can call this whatever its
 * layout.
 */
#include "client/sla/widgets/slalinefields.h"

#include <QLineEdit>

#include "framework/databinding/widgets/fieldbinding.h"

void BindSlaLineFields(QWidget* dialog, TDataSource* lines) {
    const struct {
        const char* editor;
        const char* field;
    } fields[] = {{"EdComments", "comments"},
                  {"EdRespond", "respnd_hrs"},
                  {"EdOnsite", "onsite_hrs"},
                  {"EdResolve", "resolv_hrs"},
                  {"EdCost", "cost"}};
    for (const auto& f : fields)
        if (auto* e = dialog->findChild<QLineEdit*>(QString::fromLatin1(f.editor)))
            TFieldBinding::Bind(e, lines, QString::fromLatin1(f.field));
}
