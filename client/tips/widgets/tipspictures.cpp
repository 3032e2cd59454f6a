/*
 * The pictures are drawn with QPainter at call time: a 48 by 48 light bulb on a given background,
 * and 12 by 12 marks on a transparent ground, a tick for on and a dash for off. ColourFromBgr
 * unpacks a colour packed into one integer.
 */
#include "client/tips/widgets/tipspictures.h"

#include <QPainter>
#include <QPainterPath>

QPixmap TipsLogo(const QColor& background) {
    QPixmap picture(48, 48);
    picture.fill(background);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(150, 110, 0), 2));
    p.setBrush(QColor(255, 220, 60));
    p.drawEllipse(QRectF(10, 4, 28, 28));
    p.setBrush(QColor(160, 160, 160));
    p.setPen(QPen(QColor(90, 90, 90), 1.5));
    p.drawRect(QRectF(17, 31, 14, 10));
    p.drawLine(QPointF(17, 35), QPointF(31, 35));
    p.drawLine(QPointF(17, 38), QPointF(31, 38));
    p.setBrush(QColor(90, 90, 90));
    p.drawRect(QRectF(20, 41, 8, 3));
    p.setPen(QPen(QColor(255, 250, 210), 2));
    // Angles are in sixteenths of a degree: the arc starts at the top (90°) and sweeps 90°
    // anticlockwise, a highlight on the bulb's upper left.
    p.drawArc(QRectF(15, 9, 12, 12), 90 * 16, 90 * 16);
    return picture;
}

namespace {

QPixmap Glyph(const QColor& colour, bool tick) {
    QPixmap picture(12, 12);
    // A transparent ground lets the mark show on any list background.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (tick) {
        QPainterPath path(QPointF(2, 6.5));
        path.lineTo(5, 9.5);
        path.lineTo(10, 2.5);
        p.drawPath(path);
    } else {
        p.drawLine(QPointF(2.5, 6), QPointF(9.5, 6));
    }
    return picture;
}

}  // namespace

QPixmap TipsGlyphOn() { return Glyph(QColor(0, 140, 0), true); }
QPixmap TipsGlyphOff() { return Glyph(QColor(128, 128, 128), false); }

// Example: 0x0000FF gives QColor(255, 0, 0) and 0xFF0000 gives QColor(0, 0, 255).
QColor ColourFromBgr(int bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }
