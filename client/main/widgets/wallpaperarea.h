// TWallpaperArea: the main window's area for module windows, with the
// wallpaper drawn centred behind them (unscaled, clipped) and drawn again
// whole after a scroll. F1 over it asks for help on the background.
#pragma once

#include <QMdiArea>
#include <QPixmap>

class TWallpaperArea : public QMdiArea {
    Q_OBJECT
public:
    explicit TWallpaperArea(QWidget* parent = nullptr);

    void SetWallpaper(const QPixmap& picture);
    const QPixmap& Wallpaper() const { return wallpaper_; }

Q_SIGNALS:
    void HelpRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPixmap wallpaper_;
};
