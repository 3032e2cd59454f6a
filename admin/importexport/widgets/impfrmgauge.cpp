/*
 * Shows the import's progress dialog and binds a TImportRun's prompt callbacks to it and to
 * message boxes. The animation moves a sheet across ten labels, then swaps the empty database
 * picture for the filled one. Progress updates are throttled with one elapsed timer shared by the
 * callback's copies. BeforeAsking, set while progress runs, is called just before the cancel
 * question.
 */
#include "admin/importexport/widgets/impfrmgauge.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <memory>

#include "admin/importexport/importrun.h"
#include "admin/importexport/widgets/transferpictures.h"
#include "platform/ui/messages.h"

namespace {
constexpr qint64 kRepaintMs = 100;
}  // namespace

TImpFrmGauge::TImpFrmGauge(QWidget* parent) : QDialog(parent) {
    setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    using namespace transferpictures;
    Database1->setPixmap(Database(false));
    // The filled database, shown only in the last part of each cycle.
    DataBase2->setPixmap(Database(true));
    ImgFolderFull->setPixmap(Folder(2));
    QLabel* steps[] = {Image3, Image4, Image5,  Image6,  Image7,
                       Image8, Image9, Image10, Image11, Image12};
    for (int i = 0; i < kSteps; ++i) {
        steps[i]->setPixmap(Sheet(i));
        steps[i]->hide();
    }
    DataBase2->hide();
    ProgressBar->setMinimum(0);
    AnimateTimer = new QTimer(this);
    AnimateTimer->setInterval(kTickMs);
    connect(AnimateTimer, &QTimer::timeout, this, &TImpFrmGauge::AnimateTimerTimer);
    connect(BtnCancel, &QPushButton::clicked, this, &TImpFrmGauge::BtnCancelClick);
    AnimateTimer->start();
}

void TImpFrmGauge::SetMaximum(qint64 maximum) {
    // QProgressBar takes an int, so a count of 3,000,000,000 gives a maximum of 2147483647.
    ProgressBar->setMaximum(int(std::min<qint64>(maximum, INT_MAX)));
}

void TImpFrmGauge::SetPosition(qint64 done) {
    ProgressBar->setValue(int(std::min<qint64>(done, ProgressBar->maximum())));
    // The label shows the true count even past the bar's cap.
    LblRecords->setText(QString::number(done));
}

void TImpFrmGauge::AnimateTimerTimer() {
    QLabel* steps[] = {Image3, Image4, Image5,  Image6,  Image7,
                       Image8, Image9, Image10, Image11, Image12};
    if (frame_ == 0) {
        if (DataBase2->isVisible()) {
            DataBase2->hide();
            Database1->show();
        }
        Image3->show();
    } else if (frame_ <= 9) {
        steps[frame_ - 1]->hide();
        steps[frame_]->show();
    } else {
        Image12->hide();
        Database1->hide();
        DataBase2->show();
    }
    frame_ = (frame_ + 1) % kFrames;
}

void TImpFrmGauge::BtnCancelClick() {
    AnimateTimer->stop();
    // The run is bound to commit here, before the modal question can be answered.
    if (BeforeAsking) BeforeAsking();
    if (ui::AskYesNo("Are you sur that you want to stop the import process ?", this))
        cancelled_ = true;
    else
        AnimateTimer->start();
}

void BindImportPrompts(TImportRun& run, TImpFrmGauge* gauge, QWidget* parent) {
    TImportPrompts& p = run.prompts;
    p.askContinue = [parent](const QString& q) {
        return ui::AskYesNo(q, parent, QString(), ui::QuestionIcon::Warning);
    };
    p.showError = [parent](const QString& text) { ui::ShowError(text, parent); };
    p.showSummary = [parent](const QString& text) { ui::ShowInformation(text, parent); };
    // Without a gauge only the message callbacks are set.
    if (!gauge) return;
    // Holds a reference to the run; endProgress clears it again.
    gauge->BeforeAsking = [&run] { run.Commit(); };
    p.startProgress = [gauge](qint64 maximum) {
        gauge->SetMaximum(maximum);
        gauge->show();
    };
    // The dialog is repainted and Cancel looked at a few times a second, not
    // after every record: that would cost more than the records themselves.
    auto shown = std::make_shared<QElapsedTimer>();
    p.progress = [gauge, shown](qint64 done) {
        // The first call always passes, because the timer is not yet valid. After that, a call 40
        // ms after the last shown one is skipped and one at 120 ms is shown, so the last count may
        // not appear.
        if (shown->isValid() && shown->elapsed() < kRepaintMs) return;
        shown->start();
        gauge->SetPosition(done);
        // Lets the Cancel click and the animation's ticks be handled during the run.
        QCoreApplication::processEvents();
    };
    p.cancelled = [gauge] { return gauge->Cancelled(); };
    p.animate = [gauge](bool running) {
        // A cancelled run's animation stays stopped.
        if (running && !gauge->Cancelled())
            gauge->AnimateTimer->start();
        else
            gauge->AnimateTimer->stop();
    };
    p.endProgress = [gauge] {
        gauge->BeforeAsking = nullptr;
        gauge->AnimateTimer->stop();
        gauge->hide();
    };
}
