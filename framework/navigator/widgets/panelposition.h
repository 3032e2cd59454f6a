// A panel's position file: an INI file holding, for a control named N, its
// bounds and alignment one value per section (section N + "Left" key "Left",
// N + "Top" / "Top", N + "Width" / "Width", N + "Height" / "Height",
// N + "Align" / "Align"; a control named navMain has the sections navMainLeft,
// navMainTop ...). A relative file name is taken from the current directory.
//
//   TPanelPosition p{panel->geometry(), panel->Align()};
//   SavePanelPosition("navpos.INI", "navMain", p);
//   if (LoadPanelPosition("navpos.INI", "navMain", p)) panel->setGeometry(p.bounds);
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

class QWidget;

// How a panel clings to its parent; the numbers are what the file stores.
enum TPanelAlign { alNone = 0, alTop = 1, alBottom = 2, alLeft = 3, alRight = 4, alClient = 5 };

struct TPanelPosition {
    QRect bounds;
    int align = alNone;
};

// The name with ".INI" appended when it has no extension; otherwise as given.
QString IniFileNameWithExt(const QString& fileName);

// Reads the position, the given values serving as defaults for missing ones.
// False, with the position unchanged, when the file does not exist.
bool LoadPanelPosition(const QString& fileName, const QString& controlName,
                       TPanelPosition& position);
// Writes the five values; false when the file cannot be written.
bool SavePanelPosition(const QString& fileName, const QString& controlName,
                       const TPanelPosition& position);

// Moves a control by one pixel away from the mouse at (x, y), its own
// coordinates: up from the middle third of the bottom edge, down from the
// top edge's, right from the left edge's, left from the right edge's;
// elsewhere diagonally away from the quadrant the point lies in.
void EdgeNudge(QWidget& control, int x, int y);
