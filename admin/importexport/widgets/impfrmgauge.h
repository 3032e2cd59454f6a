// TImpFrmGauge: the import's progress dialog: the record count, a bar and
// Cancel, with a small animation running every 175 ms while records go in.
// Cancel asks first; the run reads Cancelled() after each record.
#pragma once

#include <QDialog>
#include <QTimer>
#include <functional>

#include "ui_impfrmgauge.h"

class TImportRun;

class TImpFrmGauge : public QDialog, public Ui::TImpFrmGauge {
    Q_OBJECT
public:
    explicit TImpFrmGauge(QWidget* parent = nullptr);

    static constexpr int kFrames = 11;
    static constexpr int kTickMs = 175;

    void SetMaximum(qint64 maximum);
    void SetPosition(qint64 done);
    bool Cancelled() const { return cancelled_; }
    int Frame() const { return frame_; }
    QTimer* AnimateTimer;

    void AnimateTimerTimer();  // one frame
    void BtnCancelClick();
    // Called before Cancel asks, so no work waits uncommitted on the answer.
    std::function<void()> BeforeAsking;

private:
    int frame_ = 0;
    bool cancelled_ = false;
};

// Lets a run report through the dialog and ask through message boxes:
// progress (pending events run after each record, so Cancel is seen), the
// error question, fatal errors and the summary; the run's work is committed
// before Cancel asks. With no gauge the run shows no progress.
void BindImportPrompts(TImportRun& run, TImpFrmGauge* gauge, QWidget* parent);
