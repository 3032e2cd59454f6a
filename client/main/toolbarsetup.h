// The tool-bar setup dialog's rules on one section of the layout: showing or
// hiding a button and moving it along the section. The shown buttons keep
// the section's order.
//
//   SetButtonShown(section, "New Call", false);
//   const int at = MoveButton(section, 3, -1);   // one place towards the start
#pragma once

#include "client/main/toolbarlayout.h"

// Shows or hides the button; false when the section has no such button.
bool SetButtonShown(TToolbarSectionLayout& section, const QString& caption, bool shown);
// Moves the button at `index` by `delta` places, stopping at either end; its
// new index, or -1 when the index names no button.
int MoveButton(TToolbarSectionLayout& section, int index, int delta);
