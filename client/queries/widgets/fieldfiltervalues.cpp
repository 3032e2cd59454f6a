/*
 * Fills a one-column grid with the column's values read from the database or with its data
 * variables, as two radio buttons choose. The caller runs the dialog and, on acceptance, reads the
 * current row's text through Value. OK on an empty selection rejects instead, so the caller keeps
 * its text.
 */
#include "client/queries/widgets/fieldfiltervalues.h"

#include "client/queries/criteriavalues.h"
#include "framework/app/widgets/connectreporting.h"
#include "framework/app/widgets/handlererror.h"
#include "framework/login/logincontext.h"

TFieldFilterValues::TFieldFilterValues(const TLoginContext& login, const TQueryEntry& entry,
                                       QWidget* parent)
    : QDialog(parent), login_(login), entry_(entry) {
    setupUi(this);
    ConnectReporting(RGQueryValues, &QRadioButton::clicked, this,
                     &TFieldFilterValues::RGQueryClick);
    ConnectReporting(RGQueryVariables, &QRadioButton::clicked, this,
                     &TFieldFilterValues::RGQueryClick);
    ConnectReporting(DBGrid1, &QTableWidget::cellDoubleClicked, this,
                     &TFieldFilterValues::DBGrid1DblClick);
    ConnectReporting(BitBtn1, &QPushButton::clicked, this, &TFieldFilterValues::BitBtn1Click);
    // Cancel rejects directly, while the other handlers go through ConnectReporting.
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    FormShow();
}

void TFieldFilterValues::FormShow() { InitDBData(); }

void TFieldFilterValues::List(const QStringList& rows) {
    DBGrid1->setRowCount(0);
    DBGrid1->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) DBGrid1->setItem(i, 0, new QTableWidgetItem(rows[i]));
    // Row 0 is selected so a fresh list starts on its first value.
    if (!rows.isEmpty()) DBGrid1->selectRow(0);
}

void TFieldFilterValues::InitDBData() {
    // Also resets the radio to Data Values, so the first showing and a switch back both start from
    // database values.
    RGQueryValues->setChecked(true);
    // Emptied before the read, so a refused statement leaves an empty grid rather than the
    // previous list.
    List({});
    // A statement the database refuses is reported; the grid stays empty.
    ReportingErrors(this,
                    [this] { List(ReadColumnValues(login_.Db(), login_.Dialect(), entry_)); });
}

void TFieldFilterValues::RGQueryClick() {
    // Both radio buttons land here; the checked one decides the list.
    if (RGQueryValues->isChecked()) {
        InitDBData();
        return;
    }
    List({});
    // Data variables are looked up by the column's code alone.
    List(ReadDataVariables(login_.Db(), entry_.code));
}

QString TFieldFilterValues::Value() const {
    // A currentRow of -1 gives a null item and so an empty value.
    const QTableWidgetItem* item = DBGrid1->item(DBGrid1->currentRow(), 0);
    return item ? item->text() : QString();
}

QStringList TFieldFilterValues::Listed() const {
    QStringList rows;
    for (int i = 0; i < DBGrid1->rowCount(); ++i)
        rows << (DBGrid1->item(i, 0) ? DBGrid1->item(i, 0)->text() : QString());
    return rows;
}

void TFieldFilterValues::DBGrid1DblClick() { BitBtn1Click(); }

void TFieldFilterValues::BitBtn1Click() {
    // Without a row there is nothing to hand back: the box keeps its text.
    if (DBGrid1->currentRow() < 0) {
        reject();
        return;
    }
    accept();
}
