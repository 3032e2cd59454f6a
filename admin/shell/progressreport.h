#pragma once
// What a long administration run (database creation and moving, structure
// verification, table utilities) reports while it works. The progress window
// shows it; a run driven without a screen may record it instead.

class QString;
class QWidget;

class TProgressReport {
public:
    virtual ~TProgressReport() = default;

    // A new run: the group box caption, how many tables it works on; clears
    // the table bar, the row bar, and both lists.
    virtual void BeginRun(const QString& caption, int tableCount) = 0;
    // The table now in work ("Current Table :"); the row bar goes back to 0.
    virtual void BeginTable(const QString& table) = 0;
    // Rows of the current table done, in per cent (0 to 100).
    virtual void RowPercent(int percent) = 0;
    // The current table is finished: the table bar steps by one.
    virtual void TableDone() = 0;
    // One finding or error line of the run.
    virtual void AddError(const QString& line) = 0;
    // One statement sent to the target, for the second list.
    virtual void AddCommand(const QString& sql) = 0;
    // The run is over: the table label reads "Complete".
    virtual void FinishRun() = 0;
    // The window the progress window's OK shows again (it hides itself while
    // its run reports here). A report without a screen ignores it.
    virtual void ReturnTo(QWidget* window) { (void)window; }
};
