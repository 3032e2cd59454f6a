/*
 * Grabs a widget's current drawing and saves it as a PNG in the screenshot folder, creating that
 * folder first.
 */
#include "tests/support/screenshot.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

QString ScreenshotDir() { return QStringLiteral(QX_SCREENSHOT_DIR); }

QString SaveScreenshot(QWidget* w, const QString& name) {
    if (!w || !QDir().mkpath(ScreenshotDir())) return QString();
    const QString path = ScreenshotDir() + QLatin1Char('/') + name + QStringLiteral(".png");
    return w->grab().save(path, "PNG") ? path : QString();
}
