/*
 * Shows one import setting's advanced values, keeps the dependent controls enabled to match the
 * choices, and on OK checks them with CheckAdvanced before accepting. The constructor loads the
 * controls from AdvancedOf(setting) and then connects them, and Chosen reads every control back
 * into a TImportAdvanced. EditImportAdvanced applies that result to the setting only after OK. The
 * index list given at construction decides whether update by index can stay chosen.
 */
#include "admin/importexport/widgets/frmadvanceddlg.h"

#include <QRegularExpressionValidator>

#include "admin/importexport/importsetting.h"
#include "admin/importexport/widgets/exclusivechecks.h"
#include "platform/ui/messages.h"

namespace quenadmin {

TFrmAdvancedDlg::TFrmAdvancedDlg(const TImportSetting& setting, bool tableSource,
                                 const QStringList& indexes, QWidget* parent)
    : QDialog(parent), indexes_(indexes) {
    setupUi(this);
    PageControl1->setCurrentWidget(TabGeneral);
    // Only digits can be typed for the record length, though an empty text still passes the
    // validator.
    EdtRecLength->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    const TImportAdvanced a = AdvancedOf(setting);

    QRadioButton* separators[] = {RBtnCRLF, RBtnCR, RBtnLF, RBtnOther, RBtnNoSep};
    // Uses the same order that Chosen writes back, from 0 (CR LF) to 4 (none). Out-of-range values
    // are clamped, so 7 selects no separator and -1 selects CR LF.
    separators[std::clamp(a.recSeparator, 0, 4)]->setChecked(true);
    EdtOther->setText(a.recSepOther);
    EdtRecLength->setText(a.recLength);
    GroupBox1->setEnabled(!tableSource);
    CBoxOem->setChecked(a.oemConvert);
    CBoxUpper->setChecked(a.upper);
    // When the setting has both cases ticked, upper wins, since the two boxes exclude each other.
    CBoxLower->setChecked(a.lower && !a.upper);
    EdtStart->setText(a.startingLine);
    CBoxImportAll->setChecked(a.importAll);
    EdtNumber->setText(a.maxLines);
    LblNumber->setEnabled(!a.importAll);
    EdtNumber->setEnabled(!a.importAll);

    if (indexes_.isEmpty()) {
        CBoxIndex->addItem(QStringLiteral("No index"));
    } else {
        CBoxIndex->addItems(indexes_);
        // A name missing from the list gives -1, which leaves the combo with no current entry.
        CBoxIndex->setCurrentIndex(int(indexes_.indexOf(a.indexName)));
    }
    (a.appendRecords ? RBtnAppend : RBtnUpdate)->setChecked(true);
    // With nothing to choose from, update by index cannot stay chosen.
    (a.useIndex && !indexes_.isEmpty() ? RBtnIndex : RBtnDefault)->setChecked(true);
    CBoxKeyLookUp->setChecked(a.keyLookUp);
    CBoxAppendFields->setChecked(a.appendFields);
    CBoxAppendIfEof->setChecked(a.appendIfEof);
    // Called directly because the toggled connections below are not made yet.
    UpdateModeControls();

    TabFormats->Load(a);

    connect(RBtnOther, &QRadioButton::toggled, this, [this](bool on) {
        if (on) FocusOn(EdtOther);
    });
    connect(RBtnNoSep, &QRadioButton::toggled, this, [this](bool on) {
        if (on) FocusOn(EdtRecLength);
    });
    ExcludeEachOther(CBoxUpper, CBoxLower);
    connect(CBoxImportAll, &QCheckBox::toggled, this, [this](bool all) {
        LblNumber->setEnabled(!all);
        EdtNumber->setEnabled(!all);
        if (!all) FocusOn(EdtNumber);
    });
    // RBtnIndex gets its own handler below, which first checks that there is an index to use.
    for (QRadioButton* b : {RBtnAppend, RBtnUpdate, RBtnDefault})
        connect(b, &QRadioButton::toggled, this, &TFrmAdvancedDlg::UpdateModeControls);
    connect(RBtnIndex, &QRadioButton::toggled, this, [this](bool on) {
        if (on) IndexChosen();
    });
    connect(BtnOk, &QPushButton::clicked, this, &TFrmAdvancedDlg::OkClick);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Append leaves nothing to choose; update offers the ordering and the two
// append options, and with an index its list, the note and key lookup.
void TFrmAdvancedDlg::UpdateModeControls() {
    const bool update = RBtnUpdate->isChecked();
    const bool byIndex = update && RBtnIndex->isChecked();
    PnlOrdering->setEnabled(update);
    CBoxAppendFields->setEnabled(update);
    CBoxAppendIfEof->setEnabled(update);
    // The index list also needs an index to pick from, while the note and key lookup need only the
    // mode.
    CBoxIndex->setEnabled(byIndex && !indexes_.isEmpty());
    LblNote->setEnabled(byIndex);
    CBoxKeyLookUp->setEnabled(byIndex);
}

// The text of an edit the focus is put into is selected, so typing replaces it.
void TFrmAdvancedDlg::FocusOn(QWidget* w) {
    w->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->selectAll();
}

// Update is disabled as well as unchecked, so it cannot be chosen again. The explicit refresh
// covers the case where Append was already checked, because then no toggled signal fires.
void TFrmAdvancedDlg::OfferAppendOnly() {
    RBtnAppend->setChecked(true);
    RBtnUpdate->setEnabled(false);
    UpdateModeControls();
}

// Choosing update by index with no index shows a warning and falls back to the default ordering.
void TFrmAdvancedDlg::IndexChosen() {
    if (!indexes_.isEmpty()) {
        UpdateModeControls();
        return;
    }
    ui::ShowWarning(QStringLiteral("Table has no index"), this);
    // Checking RBtnDefault fires its toggled connection, which refreshes the controls.
    RBtnDefault->setChecked(true);
}

TImportAdvanced TFrmAdvancedDlg::Chosen() const {
    TImportAdvanced a;
    // The reverse of the constructor's array. CR LF is 0, which is also the value when no button
    // is checked.
    a.recSeparator = RBtnCR->isChecked()      ? 1
                     : RBtnLF->isChecked()    ? 2
                     : RBtnOther->isChecked() ? 3
                     : RBtnNoSep->isChecked() ? 4
                                              : 0;
    a.recSepOther = EdtOther->text();
    a.recLength = EdtRecLength->text();
    a.oemConvert = CBoxOem->isChecked();
    a.upper = CBoxUpper->isChecked();
    a.lower = CBoxLower->isChecked();
    a.startingLine = EdtStart->text();
    a.importAll = CBoxImportAll->isChecked();
    a.maxLines = EdtNumber->text();
    a.appendRecords = RBtnAppend->isChecked();
    a.useIndex = RBtnIndex->isChecked();
    // With no indexes, value gives an empty name for the single "No index" entry.
    a.indexName = indexes_.value(CBoxIndex->currentIndex());
    a.keyLookUp = CBoxKeyLookUp->isChecked();
    a.appendFields = CBoxAppendFields->isChecked();
    a.appendIfEof = CBoxAppendIfEof->isChecked();
    TabFormats->Store(a);
    return a;
}

void TFrmAdvancedDlg::OkClick() {
    // CheckAdvanced judges the chosen values against the index list. On a fault, its message is
    // shown and the focus goes to the faulty control on its tab.
    const TAdvancedCheck check = CheckAdvanced(Chosen(), indexes_);
    QWidget* at = nullptr;
    switch (check.fault) {
        case TAdvancedFault::None:
            accept();
            return;
        case TAdvancedFault::Index:
            at = CBoxIndex;
            break;
        case TAdvancedFault::RecLength:
            at = EdtRecLength;
            break;
        case TAdvancedFault::StartingLine:
            at = EdtStart;
            break;
        case TAdvancedFault::MaxLines:
            at = EdtNumber;
            break;
    }
    ui::ShowError(check.message, this);
    // Only the index fault lives on the Import mode tab; the other three are on General.
    PageControl1->setCurrentWidget(at == CBoxIndex ? TabImportMode : TabGeneral);
    FocusOn(at);
}

bool EditImportAdvanced(TImportSetting& setting, bool tableSource, QWidget* parent,
                        bool appendOnly) {
    // No indexes are passed here, so the combo shows "No index" and update by index is always
    // refused.
    TFrmAdvancedDlg dialog(setting, tableSource, {}, parent);
    if (appendOnly) dialog.OfferAppendOnly();
    if (dialog.exec() != QDialog::Accepted) return false;
    // The setting changes only here, after OK, through ApplyAdvanced.
    ApplyAdvanced(dialog.Chosen(), setting);
    return true;
}

}  // namespace quenadmin
