// Whether a window's captions fit at the size it has now: every visible
// label, check box, radio button, push or tool button, group box title, tab,
// grid column heading and cell of a table the window fills itself
// (QTableWidget) is measured with its own font (and the style's
// indicator, frame and margins) against the room it has on the screen. The
// window must be shown and laid out. Each page of a notebook is shown in
// turn and the window's first page is shown again after.
//
//   for (const QString& cut : CutCaptions(window, "TSResources")) ADD_FAILURE() << cut;
//   // "TSResources/DBGrid1: Type"
//
// Left out by design: hidden widgets, labels in a status bar, labels that
// ignore their width (their size policy says so, as lines showing data do),
// and word-wrapped labels whose wrapped text fits their height.
#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

class QWidget;

// "window/objectName: text" for each caption that does not fit; the object
// name of an unnamed widget is its class and its nearest named ancestor's.
QStringList CutCaptions(QWidget* window, const QString& windowName);

// Whether a window opened as it should: no smaller than its form's size
// (`formSize`, bounded by the `room` the main window gives it), no named
// control pushed out of the window or out of the container it stands in,
// and no two controls standing side by side in one container overlapping
// (a container and what it holds aside).
//
//   for (const QString& fault : OpeningFaults(window, "TSResources", {640, 480}, {1000, 700}))
//       ADD_FAILURE() << fault;   // "TSResources: opens at 118 x 125, its form is 640 x 480"
QStringList OpeningFaults(QWidget* window, const QString& windowName, QSize formSize, QSize room);
