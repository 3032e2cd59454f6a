/*
 * Centres an unscaled wallpaper in an area and turns a stored file name into the path to load.
 */
#include "client/main/wallpaper.h"

#include <QDir>
#include <QFileInfo>

QPoint WallpaperPosition(const QSize& area, const QSize& picture) {
    // Area 800 wide, picture 1001 wide: x = -201/2 = -100.
    return QPoint((area.width() - picture.width()) / 2, (area.height() - picture.height()) / 2);
}

QString WallpaperFile(const QString& stored, const QString& dataAreaDirectory) {
    const QString name = stored.trimmed();
    if (name.isEmpty()) return QString();
    if (QFileInfo(name).isRelative()) return QDir(dataAreaDirectory).filePath(name);
    return name;
}
