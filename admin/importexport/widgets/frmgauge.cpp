/*
 * Runs the export's progress dialog. A timer steps an animation in which a sheet crosses ten
 * labels and the folder fills from empty to half to full. SetMaximum and SetPosition drive the bar
 * and the record text. Cancel pauses the animation while it asks, and on Yes sets the flag that
 * Cancelled reports.
 */
#include "admin/importexport/widgets/frmgauge.h"

#include "admin/importexport/widgets/transferpictures.h"
#include "platform/ui/messages.h"

namespace quenadmin {

TFrmGauge::TFrmGauge(QWidget* parent) : QDialog(parent) {
    setupUi(this);
    // Keeps a title bar without the window's close or other title buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    using namespace transferpictures;
    Image1->setPixmap(Database(false));
    ImgFolderEmpty->setPixmap(Folder(0));
    ImgFolderHalf->setPixmap(Folder(1));
    ImgFolderFull->setPixmap(Folder(2));
    ImgFolderHalf->hide();
    ImgFolderFull->hide();
    for (int i = 0; i < kSteps; ++i) {
        Steps()[i]->setPixmap(Sheet(i));
        Steps()[i]->hide();
    }
    Timer1.setInterval(kFrameMs);
    connect(&Timer1, &QTimer::timeout, this, &TFrmGauge::Timer1Timer);
    connect(BtnCancel, &QPushButton::clicked, this, &TFrmGauge::BtnCancelClick);
    Timer1.start();
}

void TFrmGauge::SetMaximum(int count) {
    count_ = count;
    // A maximum of at least 1 keeps the bar from becoming a busy indicator when the count is 0;
    // the text still shows the real count.
    ProgressBar->setMaximum(std::max(count, 1));
}

void TFrmGauge::SetPosition(int done) {
    // A done count above the maximum leaves the bar full.
    ProgressBar->setValue(std::min(done, ProgressBar->maximum()));
    LblRecords->setText(QStringLiteral("%1 out of %2").arg(done).arg(count_));
}

std::array<QLabel*, 10> TFrmGauge::Steps() const {
    return {Image3, Image4, Image5, Image6, Image7, Image8, Image9, Image10, Image11, Image12};
}

void TFrmGauge::Timer1Timer() {
    // A sheet goes from the table into the folder, which fills up.
    const auto steps = Steps();
    // Frame 0 resets a full folder to empty and shows the first sheet. Frames 1 to 9 move the
    // sheet: frame 3 hides Image5 and shows Image6. Frame 10 shows the half folder and every later
    // frame the full one.
    if (frame_ == 0) {
        if (ImgFolderFull->isVisible()) {
            ImgFolderFull->hide();
            ImgFolderHalf->hide();
            ImgFolderEmpty->show();
        }
        Image3->show();
    } else if (frame_ <= 9) {
        steps[size_t(frame_) - 1]->hide();
        steps[size_t(frame_)]->show();
    } else if (frame_ == 10) {
        Image12->hide();
        ImgFolderFull->hide();
        ImgFolderEmpty->hide();
        ImgFolderHalf->show();
    } else {
        ImgFolderEmpty->hide();
        ImgFolderHalf->hide();
        ImgFolderFull->show();
    }
    frame_ = (frame_ + 1) % kFrames;
}

void TFrmGauge::BtnCancelClick() {
    Timer1.stop();
    // The timer is stopped while asking and restarted only on No.
    if (ui::AskYesNo("Are you sure that you want to stop the export process?", this)) {
        cancelled_ = true;
    } else {
        Timer1.start();
    }
}

}  // namespace quenadmin
