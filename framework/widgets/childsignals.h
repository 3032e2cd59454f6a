// Cuts every signal of a window's children to the window itself. A window
// calls it first thing in its destructor: the base class's destructor hides
// and deletes the children, and a child's signal (a scroll bar's range, a
// list's current row) would otherwise reach a slot of the part of the
// window already destroyed.
//
//   TFrmDBExport::~TFrmDBExport() { DisconnectChildren(this); }
#pragma once

class QObject;

void DisconnectChildren(QObject* window);
