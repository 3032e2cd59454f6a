// TFormLayout: a saved arrangement of one window's designable area, as the
// screen designer writes it and a window applies it when shown. It is data
// only: per control its name (the widget's objectName, by which it is matched
// on loading), kind, parent, geometry, stacking order and the properties the
// designer edited; an added data control also names its data set and field,
// a picture is kept as PNG bytes.
//
// The file is versioned JSON. Reading refuses a damaged file, or one written
// by a newer version, whole (ELayoutFile naming the file); writing goes
// through a temporary file that then replaces the old one, and creates the
// folder when missing.
//
//   TFormLayout layout = ReadFormLayout(dir + "CallEntry.sfm");
//   for (const TDesignedControl& c : layout.Controls) ...
//   WriteFormLayout(dir + "CallEntry.sfm", layout);
#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>
#include <QVariantMap>
#include <stdexcept>

struct TDesignedControl {
    QString Name;
    QString Kind;
    QString Parent;
    QRect Geometry;
    int Order = 0;
    // Created from the palette (else one of the window's own controls).
    bool Added = false;
    // Edited properties by name: "text", "hint", "font", "color",
    // "background", "alignment", "visible", "shape", "pages", "items" (the
    // entries of an added list box).
    QVariantMap Properties;
    QString DataSet;
    QString Field;
    QByteArray Picture;
};

struct TFormLayout {
    static constexpr int CurrentVersion = 1;
    QString Window;
    QString Area;
    QList<TDesignedControl> Controls;

    const TDesignedControl* Find(const QString& name) const;
};

class ELayoutFile : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

TFormLayout ReadFormLayout(const QString& fileName);
void WriteFormLayout(const QString& fileName, const TFormLayout& layout);

// The JSON text of a layout, and back (ELayoutFile with `source` named).
QByteArray FormLayoutToJson(const TFormLayout& layout);
TFormLayout FormLayoutFromJson(const QByteArray& json, const QString& source);
