/*
 * A module-window area that paints its wallpaper, placed by WallpaperPosition, onto the viewport
 * after the base painting.
 */
#include "client/main/widgets/wallpaperarea.h"

#include <QPaintEvent>
#include <QPainter>

#include "client/main/wallpaper.h"

TWallpaperArea::TWallpaperArea(QWidget* parent) : QMdiArea(parent) {}

void TWallpaperArea::SetWallpaper(const QPixmap& picture) {
    wallpaper_ = picture;
    viewport()->update();
}

void TWallpaperArea::paintEvent(QPaintEvent* event) {
    // The base background is painted first and the wallpaper goes over it; module windows are
    // child widgets painted on top.
    QMdiArea::paintEvent(event);
    if (wallpaper_.isNull()) return;
    QPainter painter(viewport());
    painter.setClipRect(event->rect());
    painter.drawPixmap(WallpaperPosition(viewport()->size(), wallpaper_.size()), wallpaper_);
}

void TWallpaperArea::scrollContentsBy(int dx, int dy) {
    QMdiArea::scrollContentsBy(dx, dy);
    viewport()->update();
}
