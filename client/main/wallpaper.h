// Where the wallpaper behind the module windows comes from and where it is
// drawn: centred, unscaled, so a picture larger than the area starts at a
// negative offset and is clipped.
#pragma once

#include <QPoint>
#include <QSize>
#include <QString>

// The picture's top-left corner in an area of `area`: half the difference
// of the sizes, truncated toward zero.
QPoint WallpaperPosition(const QSize& area, const QSize& picture);
// The stored file name, a relative one taken from `dataAreaDirectory`;
// empty when none is stored.
QString WallpaperFile(const QString& stored, const QString& dataAreaDirectory);
