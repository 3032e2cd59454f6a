/*
 * Prepares icon theme lookup and the application icon. UseDesktopIcons adds every icons folder
 * found in the generic data locations to Qt's theme search paths, names the fallback theme, picks
 * hicolor when no theme is set, and then sets the window icon from ApplicationIcon.
 * ApplicationIcon takes the theme's help-browser picture and draws its own only when the theme
 * yields a null icon.
 */
#include "framework/app/widgets/desktopicons.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStandardPaths>

namespace {

const QString kFallbackTheme = QStringLiteral("Tango");

// Drawn where no theme has the application's picture: a life ring.
QIcon DrawnApplicationIcon() {
    QIcon icon;
    // The picture is drawn at four sizes that all go into one icon, so Qt can choose the nearest
    // size for each use.
    for (const int size : {16, 22, 32, 48}) {
        QPixmap picture(size, size);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        // Example at size 32: the ring is inset 4 pixels on each side and drawn with a 6.4-pixel
        // red pen, then four white 30-degree arcs start at 30, 120, 210 and 300 degrees.
        const QRectF ring =
            QRectF(picture.rect()).adjusted(size / 8.0, size / 8.0, -size / 8.0, -size / 8.0);
        painter.setPen(QPen(QColor(204, 0, 0), size / 5.0));
        painter.drawEllipse(ring);
        painter.setPen(QPen(Qt::white, size / 5.0, Qt::SolidLine, Qt::FlatCap));
        for (int quarter = 0; quarter < 4; ++quarter)
            painter.drawArc(ring, (quarter * 90 + 30) * 16, 30 * 16);
        painter.end();
        icon.addPixmap(picture);
    }
    return icon;
}

}  // namespace

void UseDesktopIcons() {
    // The desktop's icon folders, also where no desktop tells Qt of them.
    QStringList folders = QIcon::themeSearchPaths();
    for (const QString& folder :
         QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                   QStandardPaths::LocateDirectory))
        if (!folders.contains(folder)) folders << folder;
    QIcon::setThemeSearchPaths(folders);
    // A theme without parents ends its search in the fallback theme.
    QIcon::setFallbackThemeName(kFallbackTheme);
    // hicolor is set only when no theme name is set, so a desktop's own theme is kept.
    if (QIcon::themeName().isEmpty()) QIcon::setThemeName(QStringLiteral("hicolor"));
    QApplication::setWindowIcon(ApplicationIcon());
}

QIcon ThemeIcon(const QString& name) { return QIcon::fromTheme(name); }

QIcon ApplicationIcon() {
    const QIcon themed = ThemeIcon(QStringLiteral("help-browser"));
    return themed.isNull() ? DrawnApplicationIcon() : themed;
}
