/*
 * Draws the die again each time the timer advances step_. The step within a quarter turn sets the
 * rotation, and the count of completed quarters picks the face. As a result the six faces come
 * round every 36 steps, which is 3.6 s at kStepMs.
 */
#include "agents/cube/dieanimation.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace {

constexpr int kStepsPerQuarter = 6;  // 15 degrees a step

// Pips of faces 1 to 6 on a 3 x 3 grid (column, row).
const QList<QList<QPoint>> kFaces = {
    {{1, 1}},
    {{0, 0}, {2, 2}},
    {{0, 0}, {1, 1}, {2, 2}},
    {{0, 0}, {2, 0}, {0, 2}, {2, 2}},
    {{0, 0}, {2, 0}, {1, 1}, {0, 2}, {2, 2}},
    {{0, 0}, {0, 1}, {0, 2}, {2, 0}, {2, 1}, {2, 2}},
};

}  // namespace

TDieAnimation::TDieAnimation(QWidget* parent) : QWidget(parent), timer_(new QTimer(this)) {
    setObjectName(QStringLiteral("Animate1"));
    timer_->setInterval(kStepMs);
    connect(timer_, &QTimer::timeout, this, [this] {
        ++step_;
        update();
    });
    // The widget keeps the 72 x 72 of sizeHint and does not stretch with the layout.
    setFixedSize(sizeHint());
}

void TDieAnimation::Start() { timer_->start(); }
void TDieAnimation::Stop() { timer_->stop(); }
bool TDieAnimation::Running() const { return timer_->isActive(); }

void TDieAnimation::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The body takes 62% of the shorter side. Its diagonal is then about 0.88 of the side, so the
    // turning die never reaches the widget's edge.
    const qreal side = qMin(width(), height()) * 0.62;
    p.translate(width() / 2.0, height() / 2.0);
    // Example: step 8 rotates by 8 % 6 = 2 steps of 15 degrees, which is 30 degrees, and shows
    // face index 8 / 6 = 1, the two-pip face. At step 12 the rotation returns to 0 with the next
    // face, and a square looks the same after a quarter turn.
    p.rotate((step_ % kStepsPerQuarter) * 90.0 / kStepsPerQuarter);

    const QRectF body(-side / 2, -side / 2, side, side);
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    p.setBrush(QColor(250, 250, 245));
    p.drawRoundedRect(body, side * 0.18, side * 0.18);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(170, 20, 20));
    const qreal cell = side / 3.6;
    const qreal pip = side * 0.075;
    // Grid positions 0 to 2 become offsets of -1, 0 or +1 cells from the centre, so (1, 1) is the
    // centre pip. A cell of side / 3.6 keeps the outer pips inside the rounded body.
    for (const QPoint& at : kFaces[(step_ / kStepsPerQuarter) % kFaces.size()])
        p.drawEllipse(QPointF((at.x() - 1) * cell, (at.y() - 1) * cell), pip, pip);
}
