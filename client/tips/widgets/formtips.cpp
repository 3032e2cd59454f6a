/*
 * The dialog keeps its own copy of the tips, options, start index and seed from SetTips. It builds
 * the TTipCycle that chooses tips only the first time it is shown, so before that ReplaceTips,
 * NextTip and PreviousTip only store the tips or do nothing. Each step through the cycle is
 * followed by ShowTip, which hands the one current tip to the converter that rewrites RichTip. An
 * event filter on RichTip's viewport turns mouse moves and presses into the word under the pointer
 * and sends it out as signals.
 */
#include "client/tips/widgets/formtips.h"

#include <QMouseEvent>
#include <QTextBlock>

TfrmTips::TfrmTips(QWidget* parent) : QDialog(parent) {
    setupUi(this);
    converter_.SetRichEdit(RichTip);
    // Mouse tracking makes the viewport get move events with no button held; without it
    // MouseMoveWord would fire only while dragging.
    RichTip->viewport()->setMouseTracking(true);
    RichTip->viewport()->installEventFilter(this);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmTips::SetTips(const QStringList& tips, TTipsOptions options, int activeIndex,
                       quint32 seed) {
    tips_ = tips;
    options_ = options;
    activeIndex_ = activeIndex;
    seed_ = seed;
}

void TfrmTips::ReplaceTips(const QStringList& tips) {
    tips_ = tips;
    if (!cycle_) return;
    cycle_->Restart(static_cast<int>(tips_.size()));
    ShowTip();
}

void TfrmTips::NextTip() {
    if (!cycle_) return;
    cycle_->Next();
    ShowTip();
}

void TfrmTips::PreviousTip() {
    if (!cycle_) return;
    cycle_->Previous();
    ShowTip();
}

void TfrmTips::StackButtons() {
    int y = 0;
    const int width = ButtonPanel->width();
    // The list order is the top-to-bottom order, and hidden buttons take no room: with Previous
    // hidden, Edit sits right under Next.
    for (QPushButton* button : {btnNext, btnPrevious, btnEdit, btnHelp, btnPrint, btnClose}) {
        if (button->isHidden()) continue;
        const int height = button->sizeHint().height();
        button->setGeometry(0, y, width, height);
        y += height;
    }
}

void TfrmTips::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The buttons are restacked on every show, because their visibility can change between
    // showings; the rest runs only on the first show.
    StackButtons();
    if (shown_) return;
    shown_ = true;
    if (!btnNext->isHidden())
        btnNext->setFocus();
    else
        btnClose->setFocus();
    // The cycle takes the values of the latest SetTips call; until it exists TipIndex is -1.
    cycle_ =
        std::make_unique<TTipCycle>(static_cast<int>(tips_.size()), options_, activeIndex_, seed_);
    ShowTip();
}

void TfrmTips::ShowTip() {
    const int index = TipIndex();
    // A negative index gives an empty list, so the converter leaves the edit empty.
    converter_.Strings = index >= 0 ? QStringList{tips_.at(index)} : QStringList{};
    converter_.Execute();
}

bool TfrmTips::eventFilter(QObject* watched, QEvent* event) {
    if (watched == RichTip->viewport() &&
        (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonPress)) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (event->type() == QEvent::MouseMove)
            Q_EMIT MouseMoveWord(WordAt(at), at);
        else
            Q_EMIT MouseClickWord(WordAt(at), at);
    }
    // Events are always passed on, so the viewport still handles clicks and selection as usual.
    return QDialog::eventFilter(watched, event);
}

// The characters between the nearest spaces on either side, trimmed.
QString TfrmTips::WordAt(const QPoint& at) const {
    const QTextCursor cursor = RichTip->cursorForPosition(at);
    const QString text = cursor.block().text();
    const int pos = cursor.positionInBlock();
    // Example: in "go to File menu" with the cursor at 7 (the "i"), the space before is at 5 so
    // start is 6, the space after is at 10, and the result is "File".
    const qsizetype start = pos > 0 ? text.lastIndexOf(QLatin1Char(' '), pos - 1) + 1 : 0;
    qsizetype end = text.indexOf(QLatin1Char(' '), pos);
    if (end < 0) end = text.size();
    return text.mid(start, end - start).trimmed();
}
