/*
 * Edits the criteria text of one column as a list of rules in a grid. The constructor finds the
 * column's entry in the table, and that entry fixes the input mask of the value boxes. FormShow
 * splits the starting criteria into rows. Add Rule reads the masked boxes through Typed, and
 * MakeRule either builds the rule or refuses it. Save and Exit joins the rows back into criteria_,
 * which EditColumnCriteria hands to the caller only on acceptance.
 */
#include "client/queries/widgets/fieldfilter.h"

#include "client/queries/criteriarules.h"
#include "client/queries/widgets/fieldfiltervalues.h"
#include "framework/app/widgets/connectreporting.h"
#include "platform/ui/messages.h"

bool EditColumnCriteria(QWidget* parent, const TLoginContext& login, const TQueryTable& table,
                        const QString& fieldCode, QString& criteria) {
    TFieldFilter dialog(login, table, fieldCode, criteria, parent);
    // On cancel, `criteria` is left untouched.
    if (dialog.exec() != QDialog::Accepted) return false;
    criteria = dialog.Criteria();
    return true;
}

TFieldFilter::TFieldFilter(const TLoginContext& login, const TQueryTable& table,
                           const QString& fieldCode, const QString& criteria, QWidget* parent)
    : QDialog(parent), login_(login), startCriteria_(criteria), criteria_(criteria) {
    setupUi(this);
    // The code is trimmed before the lookup. An unknown code keeps a default entry that carries
    // only the code, so its field_type is whatever a default TQueryEntry holds.
    if (const TQueryEntry* e = table.ColumnByCode(fieldCode.trimmed()))
        entry_ = *e;
    else
        entry_.code = fieldCode.trimmed();  // its data variables are still offered
    CBFiltType->addItems(CriteriaPhrases());

    ConnectReporting(CBFiltType, &QComboBox::currentIndexChanged, this,
                     &TFieldFilter::CBFiltTypeChange);
    ConnectReporting(SpeedButton3, &QToolButton::clicked, this, &TFieldFilter::Button3Click);
    ConnectReporting(sbDeleteRule, &QToolButton::clicked, this, &TFieldFilter::BitBtn1Click);
    ConnectReporting(SpeedButton2, &QToolButton::clicked, this, &TFieldFilter::SpeedButton2Click);
    ConnectReporting(SpeedButton1, &QToolButton::clicked, this, &TFieldFilter::SpeedButton1Click);
    ConnectReporting(SpeedButton4, &QToolButton::clicked, this, &TFieldFilter::SpeedButton4Click);
    ConnectReporting(Button1, &QPushButton::clicked, this, &TFieldFilter::Button1Click);
    ConnectReporting(Bvalueto, &QPushButton::clicked, this, &TFieldFilter::BvaluetoClick);
    FormShow();
}

void TFieldFilter::FormShow() {
    FiltGrid->setRowCount(0);
    {
        // Blocked so the index change does not call CBFiltTypeChange here; it is called once,
        // explicitly, below.
        const QSignalBlocker blocked(CBFiltType);
        CBFiltType->setCurrentIndex(0);
    }
    // Both boxes share one mask from the column's field_type, and Typed reads through the same
    // mask_.
    mask_ = TranslateInputMask(CriteriaEditMask(entry_.field_type));
    for (QLineEdit* box : {valfrom, valueto}) {
        box->setInputMask(mask_.qtMask);
        box->clear();
    }
    CBFiltTypeChange();
    // Each rule of the starting text becomes one grid row, in order.
    for (const QString& rule : CriteriaRules(startCriteria_)) AppendRule(rule);
    if (FiltGrid->rowCount() > 0) FiltGrid->selectRow(0);
    valfrom->setFocus();
}

void TFieldFilter::AppendRule(const QString& rule) {
    const int row = FiltGrid->rowCount();
    FiltGrid->insertRow(row);
    FiltGrid->setItem(row, 0, new QTableWidgetItem(rule));
}

QStringList TFieldFilter::Rules() const {
    QStringList rules;
    for (int row = 0; row < FiltGrid->rowCount(); ++row)
        rules << (FiltGrid->item(row, 0) ? FiltGrid->item(row, 0)->text() : QString());
    return rules;
}

QString TFieldFilter::Typed(const QLineEdit* box) const {
    // displayText is used, so the mask's layout is part of what MaskedTextToValue turns into a
    // value.
    return MaskedTextToValue(mask_, box->displayText());
}

void TFieldFilter::Button3Click() {
    // The second box counts only for Between; any other phrase gets an empty second value.
    const bool between = CBFiltType->currentText() == QLatin1String("Between");
    const TNewRule r = MakeRule(CBFiltType->currentText(), Typed(valfrom),
                                between ? Typed(valueto) : QString(), entry_.field_type);
    if (!r.refusal.isEmpty()) {
        ui::ShowError(QStringLiteral("The rule was not added. ") + r.refusal + ".", this);
        // The value stays for the user to mend, selected so that typing replaces it.
        QLineEdit* bad = r.badValue == 2 ? valueto : valfrom;
        bad->setFocus();
        bad->selectAll();
        return;
    }
    // With no refusal and no rule, nothing is added and the boxes keep their text.
    if (r.rule.isEmpty()) return;
    AppendRule(r.rule);
    FiltGrid->selectRow(FiltGrid->rowCount() - 1);
    valfrom->clear();
    valueto->clear();
    valfrom->setFocus();
}

void TFieldFilter::BitBtn1Click() {
    const int row = FiltGrid->currentRow();
    if (row < 0 || row >= FiltGrid->rowCount()) return;
    FiltGrid->removeRow(row);
    // The selection moves to the row that took the removed one's place, or to the new last row.
    // With 3 rows, removing row 2 leaves 2 rows and selects min(2, 1) = 1.
    if (FiltGrid->rowCount() > 0) FiltGrid->selectRow(qMin(row, FiltGrid->rowCount() - 1));
}

void TFieldFilter::SpeedButton2Click() { FiltGrid->setRowCount(0); }

void TFieldFilter::CBFiltTypeChange() {
    const bool between = CBFiltType->currentText() == QLatin1String("Between");
    labeland->setVisible(between);
    valueto->setVisible(between);
    Bvalueto->setVisible(between);
}

void TFieldFilter::PickValue(QLineEdit* box) {
    TFieldFilterValues picker(login_, entry_, this);
    if (picker.exec() == QDialog::Accepted) {
        // A value the box's mask would change (a decimal or a variable in a
        // number box, text in a date box) is not taken: the box keeps what
        // it held.
        const QString before = box->text();
        const QString value = picker.Value();
        box->setText(value);
        // The text goes into the box first so the mask can reshape it. Reading it back through
        // Typed shows whether it came through unchanged.
        if (Typed(box) != value) {
            box->setText(before);
            ui::ShowError(
                QStringLiteral("\"%1\" cannot be used as a value of this column.").arg(value),
                this);
        }
    }
    // Focus returns to the box whether or not a value was taken.
    box->setFocus();
}

void TFieldFilter::Button1Click() { PickValue(valfrom); }

void TFieldFilter::BvaluetoClick() { PickValue(valueto); }

void TFieldFilter::SpeedButton1Click() {
    // Only this path changes criteria_; a rejected dialog keeps the text it started with.
    criteria_ = CriteriaText(Rules());
    accept();
}

void TFieldFilter::SpeedButton4Click() { reject(); }
