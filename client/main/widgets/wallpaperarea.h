// TWallpaperArea: the main window's area for module windows, with the
// wallpaper drawn centred behind them (unscaled, clipped) and drawn again
// whole after a scroll.
#pragma once

#include <QMdiArea>
#include <QPixmap>

class TWallpaperArea : public QMdiArea {
    Q_OBJECT
public:
    explicit TWallpaperArea(QWidget* parent = nullptr);

    void SetWallpaper(const QPixmap& picture);
    const QPixmap& Wallpaper() const { return wallpaper_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    QPixmap wallpaper_;
};
