// A combo box that picks a code of a code table by its text: each item
// shows the text and holds the code as its data.
//
//   FillCodeCombo(cbTypes, db, {"qxrestyp", "code", "rtypedesc"});
//   QString type = cbTypes->currentData().toString();
#pragma once

#include "framework/lookup/codechoices.h"

class QComboBox;

// Replaces the combo box's items with the table's choices, in their order.
void FillCodeCombo(QComboBox* combo, THdbc& db, const TCodeTable& from);
void FillCodeCombo(QComboBox* combo, const QList<TCodeChoice>& choices);
