// TSetupToolbar: the "Setup Toolbar" dialog. For each section of the tool
// bar it lists the buttons in their order, ticked when shown; the user ticks
// or unticks them and moves them up and down. OK gives the sections back to
// the bar; Cancel leaves the bar as it was.
//
//   TSetupToolbar setup(bar, this);
//   if (setup.exec() == QDialog::Accepted) bar->ApplySections(setup.Sections());
#pragma once

#include <QDialog>

#include "client/main/toolbarlayout.h"
#include "ui_setuptoolbar.h"

class TSpeedBar;

class TSetupToolbar : public QDialog, public Ui::TSetupToolbar {
    Q_OBJECT
public:
    TSetupToolbar(const TSpeedBar* bar, QWidget* parent = nullptr);

    const QList<TToolbarSectionLayout>& Sections() const { return sections_; }

private:
    void ShowSection(int section);
    void ButtonTicked(QListWidgetItem* item);
    void Move(int delta);
    void UpdateMoveButtons();

    const TSpeedBar* bar_;
    QList<TToolbarSectionLayout> sections_;
    bool filling_ = false;
};
