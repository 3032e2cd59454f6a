// Copies every row of one table from the logged-in database into the same
// table of the target, streaming: rows are read forward only and sent in
// multi-row inserts, never held as a whole table.
//
//   TTableCopy copy(source, target, dict, progress);
//   copy.Run("QXCALLS");   // inside the caller's transaction on target
#pragma once

#include <QString>
#include <stdexcept>

class TDictionary;
class THdbc;
class TProgressReport;

// A row the target refused: the text names the table, the row's key, the
// column (when it can be told) and the driver's message; for rows that
// share one key, the key and how many rows have it.
class ETableCopyError : public std::runtime_error {
public:
    explicit ETableCopyError(const QString& text) : std::runtime_error(text.toStdString()) {}
    QString Text() const { return QString::fromStdString(what()); }
};

class TTableCopy {
public:
    TTableCopy(THdbc& source, THdbc& target, const TDictionary& dict, TProgressReport& progress)
        : source_(source), target_(target), dict_(dict), progress_(progress) {}

    // Source columns the target lacks are reported on every row ("ERROR :
    // Field ... does not exist on target table ..."); a NULL in a logical
    // column is written as "F". The row bar moves when its per cent
    // changes. Throws ETableCopyError (nothing of the table written) when
    // the target refuses a row.
    qint64 Run(const QString& tableCode);

private:
    THdbc& source_;
    THdbc& target_;
    const TDictionary& dict_;
    TProgressReport& progress_;
};
