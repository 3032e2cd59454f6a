// What a maintenance window's save check found wrong: the message to show,
// the page (object name of the tab page) to bring forward and the control
// (object name) to focus. No problem, no save refused.
#pragma once

#include <QString>
#include <optional>

struct TSaveProblem {
    QString Message;
    QString Page;
    QString Control;
};

using TSaveCheckResult = std::optional<TSaveProblem>;

class THdbc;

// Whether `code` (trimmed, not blank) is the key of a row of `table`. The
// table and key are the program's own names; the code goes in as a parameter.
bool CodeExists(THdbc& db, const char* table, const char* key, const QString& code);
