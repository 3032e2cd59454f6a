// TfrmTips: the tip-of-the-day window. It shows one tip of its own copy of
// the tips at a time in RichTip (which never takes the focus), steps through
// them with Next and Previous, and reports the word under the mouse. The
// buttons that are shown are stacked from the top without gaps.
#pragma once

#include <QDialog>
#include <QStringList>
#include <memory>

#include "client/tips/tipcycle.h"
#include "client/tips/widgets/minihtmltortf.h"
#include "ui_formtips.h"

class TfrmTips : public QDialog, public Ui::TfrmTips {
    Q_OBJECT
public:
    explicit TfrmTips(QWidget* parent = nullptr);

    // The tips and how the first is chosen; takes effect when shown.
    void SetTips(const QStringList& tips, TTipsOptions options, int activeIndex, quint32 seed);
    // New tips, shown from the first (after the editor's OK).
    void ReplaceTips(const QStringList& tips);
    const QStringList& Tips() const { return tips_; }
    // The index of the tip shown, -1 without tips.
    int TipIndex() const { return cycle_ ? cycle_->Current() : -1; }
    void NextTip();
    void PreviousTip();
    // Places the shown buttons one under the other from the top.
    void StackButtons();

Q_SIGNALS:
    void MouseMoveWord(const QString& word, const QPoint& at);
    void MouseClickWord(const QString& word, const QPoint& at);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowTip();
    QString WordAt(const QPoint& at) const;

    QStringList tips_;
    TTipsOptions options_;
    int activeIndex_ = 0;
    quint32 seed_ = 0;
    std::unique_ptr<TTipCycle> cycle_;
    TMiniHtmlToRtfParser converter_;
    bool shown_ = false;
};
