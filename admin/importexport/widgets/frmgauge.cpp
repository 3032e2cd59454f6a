#include "admin/importexport/widgets/frmgauge.h"

#include "platform/ui/messages.h"

namespace quenadmin {

TFrmGauge::TFrmGauge(QWidget* parent) : QDialog(parent) {
    setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    Timer1.setInterval(kFrameMs);
    connect(&Timer1, &QTimer::timeout, this, &TFrmGauge::Timer1Timer);
    connect(BtnCancel, &QPushButton::clicked, this, &TFrmGauge::BtnCancelClick);
    Timer1.start();
}

void TFrmGauge::SetMaximum(int count) {
    count_ = count;
    ProgressBar->setMaximum(std::max(count, 1));
}

void TFrmGauge::SetPosition(int done) {
    ProgressBar->setValue(std::min(done, ProgressBar->maximum()));
    LblRecords->setText(QStringLiteral("%1 out of %2").arg(done).arg(count_));
}

void TFrmGauge::Timer1Timer() {
    // A document moves from the table into the folder, which fills up.
    frame_ = (frame_ + 1) % kFrames;
    const int step = std::min(frame_, 9);
    ImgFolder->setText(QString(step, u'.') + u'>' + QString(9 - step, u' ') +
                       (frame_ < 4   ? "[ ]"
                        : frame_ < 8 ? "[-]"
                                     : "[=]"));
}

void TFrmGauge::BtnCancelClick() {
    Timer1.stop();
    if (ui::AskYesNo("Are you sure that you want to stop the export process?", this)) {
        cancelled_ = true;
    } else {
        Timer1.start();
    }
}

}  // namespace quenadmin
