/*
 * Fills the advanced-export dialog from the wizard's settings, enables Apply once the user edits
 * anything, and on Apply or OK reads the controls back over the stored settings and passes the
 * result to the apply callback. Every control's change signal goes to Changed, which does nothing
 * while loading_ is still true. Chosen works on a copy, so settings_ changes only in ApplyClick.
 * Cancel therefore drops only what was edited since the last Apply.
 */
#include "admin/importexport/widgets/frmeadvanceddlg.h"

#include <QRegularExpressionValidator>

#include "admin/importexport/widgets/exclusivechecks.h"

namespace quenadmin {

TFrmEAdvancedDlg::TFrmEAdvancedDlg(const TExportSettings& settings,
                                   std::function<void(const TExportSettings&)> apply,
                                   QWidget* parent)
    : QDialog(parent), settings_(settings), apply_(std::move(apply)) {
    setupUi(this);
    PageControl1->setCurrentIndex(0);
    // The validator allows zero to four digits, so both boxes hold 0 to 9999 or are empty. An
    // empty box reads as 0 through toInt, which Chosen and OkClick then handle.
    auto* digits = new QRegularExpressionValidator(QRegularExpression("[0-9]{0,4}"), this);
    EdtStart->setValidator(digits);
    EdtNumber->setValidator(digits);
    QRadioButton* separators[] = {RBtnCRLF, RBtnCR, RBtnLF, RBtnOther};
    // The clamp keeps a bad stored index inside the four buttons: 7 picks RBtnOther and -1 picks
    // RBtnCRLF.
    separators[std::clamp(settings.recFieldSeparator, 0, 3)]->setChecked(true);
    EdtOther->setText(settings.recSepOther);
    // Relies on the enum order: only formats up to HtmlTags take a record separator.
    const bool text = int(settings.format) <= int(TExportFormat::HtmlTags);
    for (QWidget* w : {static_cast<QWidget*>(RBtnCRLF), static_cast<QWidget*>(RBtnCR),
                       static_cast<QWidget*>(RBtnLF), static_cast<QWidget*>(RBtnOther),
                       static_cast<QWidget*>(EdtOther)}) {
        w->setEnabled(text);
    }
    CBoxOem->setChecked(settings.oemConvert);
    CBoxUpper->setChecked(settings.upper);
    CBoxLower->setChecked(settings.lower);
    // A stored start below 1, such as 0, shows as 1.
    EdtStart->setText(QString::number(std::max(settings.startingLine, 1)));
    CBoxExportAll->setChecked(settings.ExportAll());
    EdtNumber->setText(settings.ExportAll() ? QString() : QString::number(settings.maxLines));
    LblNumber->setEnabled(!settings.ExportAll());
    EdtNumber->setEnabled(!settings.ExportAll());
    // The tab is loaded before its Changed signal is connected.
    TabFormats->Load(settings);
    connect(TabFormats, &TFormatsTab::Changed, this, [this] { Changed(); });

    for (QRadioButton* b : separators)
        connect(b, &QRadioButton::toggled, this, [this] { Changed(); });
    connect(RBtnOther, &QRadioButton::clicked, EdtOther, [this] { EdtOther->setFocus(); });
    for (QCheckBox* c : {CBoxOem, CBoxUpper, CBoxLower}) {
        connect(c, &QCheckBox::toggled, this, [this] { Changed(); });
    }
    ExcludeEachOther(CBoxUpper, CBoxLower);
    connect(CBoxExportAll, &QCheckBox::toggled, this, [this](bool all) {
        LblNumber->setEnabled(!all);
        EdtNumber->setEnabled(!all);
        // Unticking export-all puts focus in the count box so a number can be typed at once.
        if (!all) EdtNumber->setFocus();
        Changed();
    });
    for (QLineEdit* e : {EdtOther, EdtStart, EdtNumber}) {
        // textEdited fires only for user edits, so setText in OkClick does not enable Apply
        // through this.
        connect(e, &QLineEdit::textEdited, this, [this] { Changed(); });
    }
    connect(BtnApply, &QPushButton::clicked, this, &TFrmEAdvancedDlg::ApplyClick);
    connect(BtnOk, &QPushButton::clicked, this, &TFrmEAdvancedDlg::OkClick);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Cleared last, so nothing done during construction enables Apply.
    loading_ = false;
}

void TFrmEAdvancedDlg::Changed() {
    if (!loading_) BtnApply->setEnabled(true);
}

TExportSettings TFrmEAdvancedDlg::Chosen(TExportSettings s) const {
    // The index follows the separators array built in the constructor; CRLF (0) is the fallback.
    s.recFieldSeparator = RBtnCR->isChecked()      ? 1
                          : RBtnLF->isChecked()    ? 2
                          : RBtnOther->isChecked() ? 3
                                                   : 0;
    s.recSepOther = EdtOther->text();
    s.oemConvert = CBoxOem->isChecked();
    s.upper = CBoxUpper->isChecked();
    s.lower = CBoxLower->isChecked();
    // An empty or zero start becomes 1.
    s.startingLine = std::max(EdtStart->text().toInt(), 1);
    // 0 is stored when export-all is ticked; an empty count box with it unticked also gives 0.
    s.maxLines = CBoxExportAll->isChecked() ? 0 : EdtNumber->text().toInt();
    TabFormats->Store(s);
    s.RebuildFormats();
    return s;
}

void TFrmEAdvancedDlg::ApplyClick() {
    // Keeping the applied state means a later Apply builds on it, and Cancel after Apply does not
    // undo it.
    settings_ = Chosen(settings_);
    apply_(settings_);
    BtnApply->setEnabled(false);
}

void TFrmEAdvancedDlg::OkClick() {
    if (EdtStart->text().isEmpty()) EdtStart->setText("1");
    // Ticking export-all for an empty count fires its toggled handler, which disables the box and
    // calls Changed before ApplyClick disables Apply again.
    if (!CBoxExportAll->isChecked() && EdtNumber->text().isEmpty()) CBoxExportAll->setChecked(true);
    ApplyClick();
    accept();
}

}  // namespace quenadmin
