// The tool bar's per-user layout: which buttons of each section are shown and
// in what order, and whether and where the bar stands. Each user keeps it in
// "<directory>/<user code>.INI"; a code that could name a file outside that
// directory ("/", "\" or "..") keeps no file at all.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct TToolbarSectionLayout {
    QString Caption;
    QStringList Order;  // every button's caption, in the bar's order
    QStringList Shown;  // the captions of the buttons shown

    bool operator==(const TToolbarSectionLayout&) const = default;
};

struct TToolbarLayout {
    QList<TToolbarSectionLayout> Sections;
    bool Visible = true;
    int Area = 4;  // Qt::TopToolBarArea
    int Left = 0;
    int Top = 0;

    bool operator==(const TToolbarLayout&) const = default;
};

// The bar as delivered: its twelve sections in order with the buttons shown
// at first; the "Queries" section is filled from the saved queries.
TToolbarLayout DeliveredToolbarLayout();

// "<directory>/<trimmed user code>.INI"; empty when the code is empty or holds
// "/", "\" or "..".
QString ToolbarLayoutFile(const QString& directory, const QString& userCode);

// Writes the layout to the user's file; false when the user has no file or
// it cannot be written.
bool SaveToolbarLayout(const QString& directory, const QString& userCode,
                       const TToolbarLayout& layout);

// Reads the user's file over `layout`: a section keeps only the buttons it
// has now (those the file does not name follow in their present order and
// keep their present state), and a value the file lacks or garbles keeps its
// present value. Only the sections the file holds are read, whatever count
// it claims. A missing or
// unreadable file leaves `layout` as it is and returns false.
bool LoadToolbarLayout(const QString& directory, const QString& userCode, TToolbarLayout& layout);
