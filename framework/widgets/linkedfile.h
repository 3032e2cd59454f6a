// A file linked to a record (a call's or a change project's link): opened by
// the desktop's program for its type, never run, and only once the user has
// said yes to "Open the linked file "<path>"?". Nothing for an empty path.
#pragma once

#include <QString>

class QWidget;

void OpenLinkedFile(const QString& path, QWidget* parent);
