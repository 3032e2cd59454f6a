/*
 * Dialog that shows the given resolutions in a pick grid and lets the user set a confidence from 0
 * to 100 on a slider and a spin box kept in step. The associate button stores the chosen code and
 * confidence, then accepts.
 */
#include "client/knowledge/widgets/resl_pop.h"

#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>

#include "framework/widgets/picklist.h"

TResolutionsPopup::TResolutionsPopup(const QList<TResolutionEntry>& resolutions, QWidget* parent)
    : QDialog(parent), resolutions_(resolutions) {
    setupUi(this);

    QList<QStringList> rows;
    for (const auto& entry : resolutions_) rows << QStringList{entry.Code, entry.Description};
    FillPickList(DBGrid1, {QStringLiteral("Code"), QStringLiteral("Description")}, rows);

    TrackConfidence->setRange(0, 100);
    EdConfidence->setRange(0, 100);
    TrackConfidence->setValue(100);
    EdConfidence->setValue(100);
    // The two connections mirror each other. setValue with an unchanged value emits nothing, so
    // the pair settles after one round.
    connect(TrackConfidence, &QSlider::valueChanged, EdConfidence, &QSpinBox::setValue);
    connect(EdConfidence, &QSpinBox::valueChanged, TrackConfidence, &QSlider::setValue);
    connect(SpeedButton1, &QPushButton::clicked, this, &TResolutionsPopup::SpeedButton1Click);
    connect(SpeedButton4, &QPushButton::clicked, this, &TResolutionsPopup::SpeedButton4Click);
}

void TResolutionsPopup::SpeedButton1Click() {
    const int row = DBGrid1->currentRow();
    // Grid rows index resolutions_ directly because the grid was filled in that order. With no row
    // selected the click does nothing and the dialog stays open.
    if (row < 0 || row >= resolutions_.size()) return;
    PickedCode = resolutions_[row].Code;
    PickedConfidence = EdConfidence->value();
    accept();
}

void TResolutionsPopup::SpeedButton4Click() { reject(); }
