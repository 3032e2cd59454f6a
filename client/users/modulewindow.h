// What the users area's module windows do to their frame in the main
// window.
#pragma once

class QWidget;

// A fixed border and no system buttons: the frame cannot be resized,
// minimised or maximised, and the window is left through its own buttons.
// Call once the window is shown.
void FixModuleWindowFrame(QWidget* window);
