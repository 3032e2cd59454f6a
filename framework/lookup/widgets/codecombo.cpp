/*
 * Refills a combo box with code choices, read from a code table or given directly, showing each
 * choice's text and holding its code as the item data.
 */
#include "framework/lookup/widgets/codecombo.h"

#include <QComboBox>

void FillCodeCombo(QComboBox* combo, THdbc& db, const TCodeTable& from) {
    FillCodeCombo(combo, ReadCodeChoices(db, from));
}

void FillCodeCombo(QComboBox* combo, const QList<TCodeChoice>& choices) {
    // Old items go first, so the box ends up with exactly the choices, in their order.
    combo->clear();
    for (const TCodeChoice& c : choices) combo->addItem(c.text, c.code);
}
