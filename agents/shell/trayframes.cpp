/*
 * Builds four 32-pixel tray frames, each the application icon with a coloured dot in its top right
 * corner; the second colour repeats as the fourth, so the light swings back through it.
 */
#include "agents/shell/trayframes.h"

#include <QPainter>
#include <QPixmap>

#include "framework/app/widgets/desktopicons.h"

QList<QIcon> AgentTrayFrames() {
    QList<QIcon> frames;
    const QColor lights[] = {QColor(0x30, 0xc0, 0x30), QColor(0x30, 0x90, 0xe0),
                             QColor(0xe0, 0xb0, 0x20), QColor(0x30, 0x90, 0xe0)};
    for (const QColor& light : lights) {
        QPixmap pm(32, 32);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.drawPixmap(0, 0, ApplicationIcon().pixmap(32, 32));
        p.setPen(QPen(Qt::black, 1.5));
        p.setBrush(light);
        p.drawEllipse(QRectF(20, 1, 10, 10));
        frames << QIcon(pm);
    }
    return frames;
}
