// Tfrm_DWRank: "Select Field to Rank": the cube's row and column fields in
// field-list order (their indexes kept in a hidden list beside them) and
// the rank type to give the selected one. "Rank" sets it and leaves the
// dialog open; "Exit" closes it.
#pragma once

#include <QDialog>

#include "ui_dwrank.h"

class TCube;

class Tfrm_DWRank : public QDialog, public Ui::Tfrm_DWRank {
    Q_OBJECT
public:
    Tfrm_DWRank(TCube& cube, QWidget* parent = nullptr);

    // 0 none, 1 descending, 2 ascending.
    int RankType() const;

Q_SIGNALS:
    void Ranked();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Rank();

    TCube& cube_;
};
