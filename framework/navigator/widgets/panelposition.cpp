/*
 * Reads and writes a panel's bounds and alignment in an INI file through QSettings, one section
 * per value, each named after the control. It also nudges a control one pixel away from the mouse.
 * Load uses the passed values as defaults for missing keys; Save syncs at once so that its status
 * reports write errors.
 */
#include "framework/navigator/widgets/panelposition.h"

#include <QFileInfo>
#include <QSettings>
#include <QWidget>

QString IniFileNameWithExt(const QString& fileName) {
    if (fileName.isEmpty()) return fileName;
    // "nav" becomes "nav.INI"; "nav.cfg" and "nav.ini" stay as given, and an empty name stays
    // empty.
    return QFileInfo(fileName).suffix().isEmpty() ? fileName + QStringLiteral(".INI") : fileName;
}

bool LoadPanelPosition(const QString& fileName, const QString& controlName,
                       TPanelPosition& position) {
    if (fileName.isEmpty() || !QFileInfo::exists(fileName)) return false;
    QSettings ini(fileName, QSettings::IniFormat);
    auto read = [&](const char* what, int current) {
        const QString section = controlName + QLatin1String(what);
        // For control navMain and "Left" the key is "navMainLeft/Left"; a missing key gives back
        // the current value, and a non-numeric one reads as 0.
        return ini.value(section + QLatin1Char('/') + QLatin1String(what), current).toInt();
    };
    const QRect b = position.bounds;
    position.bounds = QRect(read("Left", b.x()), read("Top", b.y()), read("Width", b.width()),
                            read("Height", b.height()));
    position.align = read("Align", position.align);
    return true;
}

bool SavePanelPosition(const QString& fileName, const QString& controlName,
                       const TPanelPosition& position) {
    if (fileName.isEmpty()) return false;
    QSettings ini(fileName, QSettings::IniFormat);
    auto write = [&](const char* what, int value) {
        const QString section = controlName + QLatin1String(what);
        ini.setValue(section + QLatin1Char('/') + QLatin1String(what), value);
    };
    write("Left", position.bounds.x());
    write("Top", position.bounds.y());
    write("Width", position.bounds.width());
    write("Height", position.bounds.height());
    write("Align", position.align);
    // Writing now makes status() reflect this save's file write.
    ini.sync();
    return ini.status() == QSettings::NoError;
}

void EdgeNudge(QWidget& control, int x, int y) {
    const int w = control.width();
    const int h = control.height();
    // The middle third: for a width of 30, x from 10 to 19.
    const bool middleX = x >= w / 3 && x < 2 * w / 3;
    const bool middleY = y >= h / 3 && y < 2 * h / 3;
    int dx = 0;
    int dy = 0;
    if (y >= h - 1 && middleX) {
        dy = -1;
    } else if (y <= 0 && middleX) {
        dy = 1;
    } else if (x <= 0 && middleY) {
        dx = 1;
    } else if (x >= w - 1 && middleY) {
        dx = -1;
    } else {
        // Corners and inner points move diagonally: in a 30×30 control, (5, 25) gives dx 1 and dy
        // -1.
        dx = x < w / 2 ? 1 : -1;
        dy = y < h / 2 ? 1 : -1;
    }
    control.move(control.x() + dx, control.y() + dy);
}
