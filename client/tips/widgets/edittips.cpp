/*
 * Keeps the two tip lists as the strings show_ and hide_, and Fill rebuilds both widgets from them
 * after every change. SrcList shows show_ with the "on" glyph and DstList shows hide_ with the
 * "off" glyph; TipsOf and Other map a widget to its strings and to the opposite widget. The
 * buttons and drags call Move, AddTip, EditTip or DeleteTip. Each of these changes the strings,
 * refills the widgets and then selects a row again. The event filter records which list last had
 * the focus and turns a press on one list that is released over the other into a move.
 */
#include "client/tips/widgets/edittips.h"

#include <QMouseEvent>

#include "client/tips/tiplists.h"
#include "client/tips/widgets/addtips.h"

TfrmEditor::TfrmEditor(TfrmAddTip* addTip, QWidget* parent)
    : QDialog(parent), addTip_(addTip), focused_(nullptr) {
    setupUi(this);
    // Set after setupUi, which creates SrcList; EnableButtons dereferences focused_, so it must
    // not be null when EnableButtons runs.
    focused_ = SrcList;
    connect(btnHideSelected, &QToolButton::clicked, this, [this] { Move(SrcList, false); });
    connect(btnHideAll, &QToolButton::clicked, this, [this] { Move(SrcList, true); });
    connect(btnShowSelected, &QToolButton::clicked, this, [this] { Move(DstList, false); });
    connect(btnShowAll, &QToolButton::clicked, this, [this] { Move(DstList, true); });
    connect(btnAddTip, &QToolButton::clicked, this, &TfrmEditor::AddTip);
    connect(btnEditTip, &QToolButton::clicked, this, &TfrmEditor::EditTip);
    connect(btnDeleteTip, &QToolButton::clicked, this, &TfrmEditor::DeleteTip);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    for (QListWidget* list : {SrcList, DstList}) {
        list->installEventFilter(this);
        // Focus events reach the list, but mouse presses and releases reach its viewport, so both
        // are filtered.
        list->viewport()->installEventFilter(this);
        connect(list, &QListWidget::itemSelectionChanged, this, &TfrmEditor::EnableButtons);
    }
    EnableButtons();
}

void TfrmEditor::SetGlyphs(const QPixmap& on, const QPixmap& off) {
    glyphOn_ = on;
    glyphOff_ = off;
    // Refills the lists so that the items already shown take the new icons.
    Fill();
}

void TfrmEditor::SetPanelsColor(const QColor& colour) {
    for (QListWidget* list : {SrcList, DstList}) {
        QPalette palette = list->palette();
        palette.setColor(QPalette::Base, colour);
        list->setPalette(palette);
    }
}

void TfrmEditor::Load(const QStringList& show, const QStringList& hide) {
    show_ = show;
    hide_ = hide;
    Fill();
}

void TfrmEditor::Fill() {
    for (QListWidget* list : {SrcList, DstList}) {
        // Blocking signals keeps clear() from running EnableButtons halfway through the rebuild;
        // it runs once at the end instead.
        const QSignalBlocker quiet(list);
        list->clear();
        const QIcon glyph(list == SrcList ? glyphOn_ : glyphOff_);
        for (const QString& tip : TipsOf(list)) list->addItem(new QListWidgetItem(glyph, tip));
    }
    EnableButtons();
}

void TfrmEditor::Move(QListWidget* from, bool all) {
    QList<int> rows;
    // The rows are read before Fill, because Fill discards the items.
    for (const QListWidgetItem* item : from->selectedItems()) rows << from->row(item);
    const int select = all ? MoveAllTips(TipsOf(from), TipsOf(Other(from)))
                           : MoveTips(TipsOf(from), TipsOf(Other(from)), rows);
    Fill();
    // -1 leaves the source list with no current row.
    if (select >= 0) from->setCurrentRow(select);
    EnableButtons();
}

void TfrmEditor::AddTip() {
    QListWidget* list = focused_;
    if (!addTip_->Edit(QString())) return;
    TipsOf(list).append(addTip_->Tip());
    Fill();
    // A new tip is appended, so it is on the last row.
    list->setCurrentRow(list->count() - 1);
}

void TfrmEditor::EditTip() {
    QListWidget* list = focused_;
    const int row = list->currentRow();
    // A current row that is not selected does nothing, so the button acts only on a tip that is
    // highlighted.
    if (row < 0 || !list->currentItem()->isSelected()) return;
    if (!addTip_->Edit(TipsOf(list).at(row))) return;
    TipsOf(list)[row] = addTip_->Tip();
    Fill();
    list->setCurrentRow(row);
}

void TfrmEditor::DeleteTip() {
    QListWidget* list = focused_;
    const int row = list->currentRow();
    if (row < 0 || !list->currentItem()->isSelected()) return;
    TipsOf(list).removeAt(row);
    Fill();
    // After the last row is deleted, the new last row is selected: deleting row 2 of 3 selects row
    // 1.
    if (list->count() > 0) list->setCurrentRow(std::min(row, list->count() - 1));
}

void TfrmEditor::EnableButtons() {
    btnHideSelected->setEnabled(!SrcList->selectedItems().isEmpty());
    btnShowSelected->setEnabled(!DstList->selectedItems().isEmpty());
    btnHideAll->setEnabled(SrcList->count() > 0);
    btnShowAll->setEnabled(DstList->count() > 0);
    // Edit and Delete follow the selection of the focused list, which is why a FocusIn also runs
    // this.
    const bool chosen = !focused_->selectedItems().isEmpty();
    btnEditTip->setEnabled(chosen);
    btnDeleteTip->setEnabled(chosen);
}

// Focus decides the list for add, edit and delete; a press on one list and a
// release over the other drags that list's selected tips across.
bool TfrmEditor::eventFilter(QObject* watched, QEvent* event) {
    for (QListWidget* list : {SrcList, DstList}) {
        if (watched == list && event->type() == QEvent::FocusIn) {
            focused_ = list;
            EnableButtons();
        }
        if (watched != list->viewport()) continue;
        if (event->type() == QEvent::MouseButtonPress) {
            // A press records the list it started on.
            dragFrom_ = list;
        } else if (event->type() == QEvent::MouseButtonRelease && dragFrom_ == list) {
            dragFrom_ = nullptr;
            const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            QWidget* target = Other(list)->viewport();
            // Only the selected tips move; a release anywhere else does nothing.
            if (target->rect().contains(target->mapFromGlobal(global))) Move(list, false);
        }
    }
    // No event is consumed here, so the lists still handle their own clicks and focus.
    return QDialog::eventFilter(watched, event);
}
