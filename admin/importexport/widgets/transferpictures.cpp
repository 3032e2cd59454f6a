/*
 * Paints the progress-dialog pictures into transparent pixmaps using antialiased QPainter paths.
 * Database and Folder are 40 by 40, and Sheet is a tall 24 by 56 strip. PaintSheet draws both the
 * folder's stacked sheets and the moving sheet, so they look alike.
 */
#include "admin/importexport/widgets/transferpictures.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace transferpictures {

namespace {

constexpr int kIcon = 40;
const QColor kOutline(40, 48, 64);

QPixmap Blank(int w, int h) {
    QPixmap p(w, h);
    p.fill(Qt::transparent);
    return p;
}

// A sheet of paper with a folded corner and a few lines of text.
void PaintSheet(QPainter& g, const QRectF& r) {
    // The fold is a third of the width. The text lines start below the fold, 3 units apart, and
    // stop 2 short of the bottom.
    const qreal fold = r.width() / 3;
    QPainterPath page;
    page.moveTo(r.topLeft());
    page.lineTo(r.right() - fold, r.top());
    page.lineTo(r.right(), r.top() + fold);
    page.lineTo(r.bottomRight());
    page.lineTo(r.bottomLeft());
    page.closeSubpath();
    g.setPen(QPen(kOutline, 1));
    g.setBrush(Qt::white);
    g.drawPath(page);
    g.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
    g.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
    g.setPen(QPen(QColor(90, 110, 160), 1));
    for (qreal y = r.top() + fold + 3; y < r.bottom() - 2; y += 3)
        g.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
}

}  // namespace

QPixmap Database(bool filled) {
    QPixmap pixmap = Blank(kIcon, kIcon);
    QPainter g(&pixmap);
    g.setRenderHint(QPainter::Antialiasing);
    const QRectF body(6, 6, 28, 28);
    const qreal rim = 8;
    const QColor side = filled ? QColor(70, 150, 90) : QColor(120, 140, 180);
    const QColor top = filled ? QColor(130, 200, 140) : QColor(180, 195, 225);
    QPainterPath drum;
    drum.moveTo(body.left(), body.top() + rim / 2);
    drum.lineTo(body.left(), body.bottom() - rim / 2);
    // The bottom of the drum is a half ellipse that starts at 180 degrees and sweeps 180. The top
    // is drawn last as a full ellipse, so it covers the upper ends of the sides.
    drum.arcTo(QRectF(body.left(), body.bottom() - rim, body.width(), rim), 180, 180);
    drum.lineTo(body.right(), body.top() + rim / 2);
    drum.closeSubpath();
    g.setPen(QPen(kOutline, 1.2));
    g.setBrush(side);
    g.drawPath(drum);
    // The bands between the layers of records.
    g.setBrush(Qt::NoBrush);
    for (qreal y : {body.top() + 11, body.top() + 18})
        g.drawArc(QRectF(body.left(), y - rim / 2, body.width(), rim), 180 * 16, 180 * 16);
    g.setBrush(top);
    g.drawEllipse(QRectF(body.left(), body.top(), body.width(), rim));
    return pixmap;
}

QPixmap Folder(int level) {
    QPixmap pixmap = Blank(kIcon, kIcon);
    QPainter g(&pixmap);
    g.setRenderHint(QPainter::Antialiasing);
    const QColor back(214, 170, 70);
    const QColor front(240, 200, 100);
    g.setPen(QPen(kOutline, 1.2));
    // The back with its tab.
    QPainterPath rear;
    rear.moveTo(4, 12);
    rear.lineTo(4, 8);
    rear.lineTo(15, 8);
    rear.lineTo(18, 12);
    rear.lineTo(36, 12);
    rear.lineTo(36, 34);
    rear.lineTo(4, 34);
    rear.closeSubpath();
    g.setBrush(back);
    g.drawPath(rear);
    // The sheets already in the folder.
    const int sheets = level <= 0 ? 0 : level == 1 ? 2 : 4;
    // Each sheet sits 3 right and 3 up from the one before, so the fourth is at (18, 6). The front
    // flap is painted afterwards and hides their lower part.
    for (int i = 0; i < sheets; ++i) PaintSheet(g, QRectF(9 + i * 3, 15 - i * 3, 17, 20));
    // The front flap.
    g.setPen(QPen(kOutline, 1.2));
    g.setBrush(front);
    g.drawPolygon(QPolygonF({QPointF(4, 20), QPointF(36, 20), QPointF(36, 34), QPointF(4, 34)}));
    return pixmap;
}

QPixmap Sheet(int step) {
    QPixmap pixmap = Blank(24, 56);
    QPainter g(&pixmap);
    g.setRenderHint(QPainter::Antialiasing);
    // An out-of-range step is clamped, and the +0.5 takes the middle of each step. Step 0 gives
    // 0.05 and step 9 gives 0.95, so neither end lies flat.
    const qreal along = (std::clamp(step, 0, kSteps - 1) + 0.5) / kSteps;
    // The height follows a sine arch that peaks near 30 at mid-path. At step 4, along is 0.45, the
    // height is about 29.6 and the rotation is -4 degrees.
    const qreal height = 30 * std::sin(along * M_PI);
    // It turns over as it goes: up on the way up, down on the way down.
    g.translate(12, 43 - height);
    g.rotate(-40 + 80 * along);
    PaintSheet(g, QRectF(-7, -9, 14, 18));
    return pixmap;
}

}  // namespace transferpictures
