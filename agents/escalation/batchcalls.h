// TBatchCalls: the calls of one batch of the escalation agent, read in one
// statement inside the batch's transaction, and the one being worked on.
// The agent keeps the values it writes in step, so a call is read once.
// Rows are kept as the driver sent them; a value becomes a QVariant only
// when it is asked for.
//
//   TBatchCalls calls;
//   calls.Read(db, {1001, 1002});
//   if (calls.Select(1001)) subject = calls.Value("severity").toString();
#pragma once

#include <QHash>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include "platform/odbc/rowstore.h"
#include "platform/odbc/value.h"

class THdbc;
class THstmt;

namespace qxescal {

class TBatchCalls {
public:
    void Read(THdbc& db, const QVector<qint64>& numbers);
    // Makes the call current; false when it was not read (no longer there).
    bool Select(qint64 number);
    qint64 Number() const { return number_; }
    // A column of the current call; EDatabaseUsage for one the calls table
    // does not have.
    QVariant Value(const QString& column) const;
    void SetValue(const QString& column, const QVariant& value);
    // The current call read again, after statements that changed it.
    void ReadAgain(THdbc& db);

private:
    int Column(const QString& name) const;
    // Executes the read of the calls and stores their rows; the row of the
    // first, -1 when none came.
    int Store(THstmt& s);

    TRowStore rows_;
    QStringList names_;                     // the columns as the driver named them
    QVector<odbcvalue::Kind> kinds_;        // by column
    QHash<QString, int> columns_;           // lower-case name -> position
    QHash<qint64, int> byNumber_;           // call -> row
    QHash<int, QHash<int, QVariant>> set_;  // values set since the read, by row and column
    int current_ = -1;
    qint64 number_ = 0;
};

}  // namespace qxescal
