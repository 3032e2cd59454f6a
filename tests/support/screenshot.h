// A picture of a window as it is drawn now, for a person to look at: written
// to <build>/screenshots/<name>.png (the folder is made when missing).
//
//   SaveScreenshot(window.get(), "call_window");
#pragma once

#include <QString>

class QWidget;

// The file written, or an empty string when it could not be written.
QString SaveScreenshot(QWidget* w, const QString& name);
QString ScreenshotDir();
