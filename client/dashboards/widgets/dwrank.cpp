/*
 * Lists the cube's row and column fields for ranking, keeping each field's index in a hidden list
 * beside its name. On Rank it writes the chosen rank type into that field and emits Ranked.
 */
#include "client/dashboards/widgets/dwrank.h"

#include "platform/cube/cube.h"

Tfrm_DWRank::Tfrm_DWRank(TCube& cube, QWidget* parent) : QDialog(parent), cube_(cube) {
    setupUi(this);
    ListBox2->setVisible(false);
    for (int i = 0; i < cube.FieldCount(); ++i) {
        const TCubeField& f = cube.Field(i);
        if (f.Orientation != kRowAxis && f.Orientation != kColumnAxis) continue;
        ListBox1->addItem(f.Name);
        // The hidden list lines up row for row with ListBox1, so a selected row maps back to its
        // cube index even though other fields are skipped. For example, with field 0 on neither
        // axis, field 1 a row field and field 2 a column field, rows 0 and 1 hold indexes 1 and 2.
        ListBox2->addItem(QString::number(i));
    }
    // With no row or column field there is nothing to rank.
    btnRank->setEnabled(ListBox1->count() > 0);
    connect(btnRank, &QPushButton::clicked, this, &Tfrm_DWRank::Rank);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

int Tfrm_DWRank::RankType() const {
    if (rbDescending->isChecked()) return kRankDescending;
    if (rbAscending->isChecked()) return kRankAscending;
    // Neither button checked means no ranking.
    return kRankNone;
}

void Tfrm_DWRank::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The first field is preselected when the dialog shows, unless one is already chosen.
    if (ListBox1->count() > 0 && ListBox1->currentRow() < 0) ListBox1->setCurrentRow(0);
}

void Tfrm_DWRank::Rank() {
    const int row = ListBox1->currentRow();
    if (row < 0) return;
    TCubeField& f = cube_.Field(ListBox2->item(row)->text().toInt());
    f.RankType = RankType();
    f.SecondRank = 0;
    Q_EMIT Ranked();
}
