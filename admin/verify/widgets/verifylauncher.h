// Opens the window that checks the logged-in database against its data
// dictionary. The window is modal and deletes itself when closed; its runs
// report into progress and connect their schema reader with connectString.
#pragma once

class QString;
class QWidget;
class TLoginContext;
class TProgressReport;

void ShowDataVerify(QWidget* parent, TLoginContext& context, const QString& connectString,
                    TProgressReport& progress);
