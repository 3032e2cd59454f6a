/*
 * Draws eight round LEDs with one lit; a 150 ms timer, running only while the widget is shown,
 * moves the lit one back and forth.
 */
#include "agents/shell/ledscanner.h"

#include <QPainter>
#include <QTimer>

namespace {
constexpr int kLeds = 8;
}

TLedScanner::TLedScanner(QWidget* parent) : QWidget(parent), timer_(new QTimer(this)) {
    setObjectName(QStringLiteral("LedScanner"));
    setFixedSize(kLeds * 16 + 4, 16);
    timer_->setInterval(150);
    connect(timer_, &QTimer::timeout, this, [this] {
        // The step turns before leaving 0..7: at 7 with step 1 it becomes -1, and the light goes
        // to 6.
        if (lit_ + step_ < 0 || lit_ + step_ >= kLeds) step_ = -step_;
        lit_ += step_;
        update();
    });
}

void TLedScanner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < kLeds; ++i) {
        p.setBrush(i == lit_ ? QColor(0xff, 0x30, 0x30) : QColor(0x50, 0x10, 0x10));
        p.setPen(Qt::black);
        p.drawEllipse(QRectF(2 + i * 16, 2, 12, 12));
    }
}

void TLedScanner::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    timer_->start();
}

void TLedScanner::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    timer_->stop();
}
