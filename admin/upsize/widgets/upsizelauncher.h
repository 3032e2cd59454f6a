#pragma once
// Opens the window that creates a new database from the logged-in one
// (newDatabase) or moves the logged-in data area's tables to another data
// source. The window is modal and deletes itself when closed; its runs report
// into progress.

class QString;
class QWidget;
class TLoginContext;
class TProgressReport;

void ShowDataUpsize(QWidget* parent, TLoginContext& context, const QString& dataSourceName,
                    TProgressReport& progress, bool newDatabase);
