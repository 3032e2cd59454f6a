/*
 * Lets the user edit a copy of the tool bar's section layouts. The constructor copies the bar's
 * Sections(), and ticking or moving buttons changes only that copy, which the caller reads back
 * through Sections() after OK. Choosing a section refills the button list from the copy, taking
 * each icon from the bar.
 */
#include "client/main/widgets/setuptoolbar.h"

#include <QAction>

#include "client/main/toolbarsetup.h"
#include "client/main/widgets/speedbar.h"

TSetupToolbar::TSetupToolbar(const TSpeedBar* bar, QWidget* parent)
    : QDialog(parent), bar_(bar), sections_(bar->Sections()) {
    setupUi(this);
    for (const TToolbarSectionLayout& section : sections_) lbSections->addItem(section.Caption);
    lbButtons->setIconSize(bar->iconSize());
    connect(lbSections, &QListWidget::currentRowChanged, this, &TSetupToolbar::ShowSection);
    connect(lbButtons, &QListWidget::itemChanged, this, &TSetupToolbar::ButtonTicked);
    connect(lbButtons, &QListWidget::currentRowChanged, this, &TSetupToolbar::UpdateMoveButtons);
    connect(btnMoveUp, &QPushButton::clicked, this, [this] { Move(-1); });
    connect(btnMoveDown, &QPushButton::clicked, this, [this] { Move(1); });
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Selecting the first section fills the button list through ShowSection.
    if (!sections_.isEmpty()) lbSections->setCurrentRow(0);
    UpdateMoveButtons();
}

void TSetupToolbar::ShowSection(int section) {
    // filling_ makes ButtonTicked ignore the itemChanged signals raised by setCheckState while the
    // list is refilled.
    filling_ = true;
    lbButtons->clear();
    if (section >= 0 && section < sections_.size()) {
        const TToolbarSectionLayout& s = sections_[section];
        for (const QString& caption : s.Order) {
            auto* item = new QListWidgetItem(caption, lbButtons);
            // A caption the bar has no button for gets an item without an icon.
            if (QAction* button = bar_->Button(s.Caption, caption)) item->setIcon(button->icon());
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(s.Shown.contains(caption) ? Qt::Checked : Qt::Unchecked);
        }
    }
    filling_ = false;
    // Clearing the list loses the current row, so the first row is selected again.
    if (lbButtons->count() > 0) lbButtons->setCurrentRow(0);
    UpdateMoveButtons();
}

void TSetupToolbar::ButtonTicked(QListWidgetItem* item) {
    const int section = lbSections->currentRow();
    // Ignores changes made during a refill or while no section is selected.
    if (filling_ || section < 0) return;
    SetButtonShown(sections_[section], item->text(), item->checkState() == Qt::Checked);
}

void TSetupToolbar::Move(int delta) {
    const int section = lbSections->currentRow();
    if (section < 0) return;
    // A negative result means the button did not move, and the list is left as it is.
    const int to = MoveButton(sections_[section], lbButtons->currentRow(), delta);
    if (to < 0) return;
    // Refills the list from the changed copy and keeps the moved button selected.
    ShowSection(section);
    lbButtons->setCurrentRow(to);
}

void TSetupToolbar::UpdateMoveButtons() {
    const int row = lbButtons->currentRow();
    // Up needs a row above and down a row below. With 3 buttons, row 0 enables only down and row 2
    // only up; with no selection both are disabled.
    btnMoveUp->setEnabled(row > 0);
    btnMoveDown->setEnabled(row >= 0 && row < lbButtons->count() - 1);
}
