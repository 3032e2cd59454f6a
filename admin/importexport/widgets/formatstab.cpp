/*
 * Sets up the Formats tab's date orders and emits Changed when the user edits any of its controls,
 * but not while Load is filling them.
 */
#include "admin/importexport/widgets/formatstab.h"

TFormatsTab::TFormatsTab(QWidget* parent) : QWidget(parent) {
    setupUi(this);
    // The position of each name is the dateOrder value that Load and Store use, from 0 to 5.
    CBoxDateOrder->addItems({"DMY", "MDY", "YMD", "YDM", "MYD", "DYM"});
    const auto changed = [this] {
        if (!loading_) Q_EMIT Changed();
    };
    connect(CBoxDateOrder, &QComboBox::activated, this, changed);
    for (QLineEdit* e : {EdtDateSep, EdtTimeSep, EdtDecimal})
        connect(e, &QLineEdit::textEdited, this, changed);
    for (QCheckBox* c : {CBoxFourDigits, CBoxLeadingZeroes})
        connect(c, &QCheckBox::toggled, this, changed);
}
