// TFrmGauge: the export's progress dialog, "Export...": the records done out
// of the count, a bar, an animation stepping every 175 ms through 12 frames,
// and Cancel, which asks before it stops the run.
#pragma once

#include <QDialog>
#include <QTimer>
#include <array>

#include "ui_frmgauge.h"

namespace quenadmin {

class TFrmGauge : public QDialog, public Ui::TFrmGauge {
    Q_OBJECT
public:
    static constexpr int kFrames = 12;
    static constexpr int kFrameMs = 175;

    explicit TFrmGauge(QWidget* parent = nullptr);

    void SetMaximum(int count);
    // The bar and "%d out of %d".
    void SetPosition(int done);
    bool Cancelled() const { return cancelled_; }
    // The frame the next tick shows (0 to 11).
    int Frame() const { return frame_; }
    QTimer Timer1;
    void Timer1Timer();  // one step of the animation
    // The ten step pictures, Image3 to Image12.
    std::array<QLabel*, 10> Steps() const;

private:
    void BtnCancelClick();

    int count_ = 0;
    int frame_ = 0;
    bool cancelled_ = false;
};

}  // namespace quenadmin
