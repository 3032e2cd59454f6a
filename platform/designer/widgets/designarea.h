// The designable area of a window and the controls in it, as the screen
// designer and a saved layout see them: every named widget inside the area,
// descending into plain containers (frames, group boxes, page controls and
// their pages, scroll areas, splitters) but not into compound controls.
//
// A window keeps its Qt layouts until it is designed or a saved layout is
// applied; then MakeAbsolute() fixes every control where the layouts had
// put it, and the controls are placed by geometry from then on. Outside the
// designer a control keeps following the edges of its container as its
// layout had it follow when the window is made larger than it opened (a
// grid or memo grows with the window, a button at the right edge stays
// there); made smaller, the window shows less of them.
//
//   QWidget* area = DesignArea(window);   // the window's "designArea" child, else the window
//   MakeAbsolute(area);
//   TFormLayout layout = CaptureLayout(window, area);
//   ApplyLayout(window, area, layout, binder);
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/designer/formlayout.h"

class QListWidget;
class QWidget;

// How the palette's controls are made and bound to fields; the program
// supplies it (the data binding lives above this layer).
struct TControlFactory {
    // A new control of a palette kind (null for a kind it does not make).
    std::function<QWidget*(const QString& kind, QWidget* parent)> Create;
    // The data sets a window's controls may show, by name.
    std::function<QStringList(QWidget* window)> DataSets;
    // Binds a data control to a field of one of those data sets.
    std::function<bool(QWidget* window, QWidget* control, const QString& dataSet,
                       const QString& field)>
        Bind;
};

// The factory the program installed (empty functions until then).
TControlFactory& ControlFactory();

QWidget* DesignArea(QWidget* window);
QList<QWidget*> DesignableControls(QWidget* area);
// The container a control is placed in (a page for a page control's page).
bool IsContainer(const QWidget* control);
// The name a control's parent is known by in a layout (the area's when none).
QString DesignParentName(const QWidget* control, const QWidget* area);
void MakeAbsolute(QWidget* area);
// The area's property that is true while the designer is at work on it: its
// controls then stay where they are put as the window is resized.
inline constexpr char kDesigning[] = "designActive";

// The palette kind of a control the designer added ("" for the program's own).
QString AddedKind(const QWidget* control);
QWidget* CreatePaletteControl(const QString& kind, QWidget* parent, const QString& name);

// Makes a list box's entry for the value current: a value that is not among
// its entries is shown as one more (an empty value selects none).
void ShowListValue(QListWidget* list, const QString& value);

// Marks a property as edited so that it is saved.
void MarkEdited(QWidget* control, const QString& property);
QVariant ControlProperty(const QWidget* control, const QString& property);
void SetControlProperty(QWidget* control, const QString& property, const QVariant& value);

TFormLayout CaptureLayout(QWidget* window, QWidget* area);
// Applies a layout read from a file: its controls matched by name (unknown
// names skipped), added controls created only of palette kinds and bound
// only to the window's own data sets. What the program hid stays hidden. A
// control of the window that the layout does not name keeps its place, or
// moves to the nearest place in its container that no placed control
// covers, and shows above the others.
void ApplyLayout(QWidget* window, QWidget* area, const TFormLayout& layout);
// Reads the file and applies it (ELayoutFile when it is refused).
bool LoadLayoutFile(QWidget* window, const QString& fileName);
void SaveLayoutFile(QWidget* window, const QString& fileName);
