// The controls the screen designer can add to a window, by palette page, and
// the names it gives them. A layout file may create only these kinds.
//
//   for (const TPalettePage& page : PalettePages()) ...
//   if (IsPaletteKind("TDBEdit")) ...
//   UniqueControlName("TDBEdit", taken)   // "DBEdit1", "DBEdit2", ...
#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

struct TPalettePage {
    QString Caption;
    QStringList Kinds;
};

const QList<TPalettePage>& PalettePages();
bool IsPaletteKind(const QString& kind);
// The kinds that show a field of a data set.
bool IsDataControlKind(const QString& kind);
// The kind without its leading "T" and the first free number.
QString UniqueControlName(const QString& kind, const QSet<QString>& taken);

// The alignment palette: what a command does to the selected controls,
// measured against the first one selected.
enum class TAlignment {
    Lefts,
    Rights,
    Tops,
    Bottoms,
    HorizontalCentres,
    VerticalCentres,
    SameWidth,
    SameHeight
};
