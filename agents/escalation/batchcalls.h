// TBatchCalls: the calls of one batch of the escalation agent, read in one
// statement inside the batch's transaction, and the one being worked on.
// The agent keeps the values it writes in step, so a call is read once.
//
//   TBatchCalls calls;
//   calls.Read(db, {1001, 1002});
//   if (calls.Select(1001)) subject = calls.Value("severity").toString();
#pragma once

#include <QHash>
#include <QVariant>
#include <QVector>

#include "platform/odbc/selectrows.h"

class THdbc;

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

    TRows rows_;
    QHash<QString, int> columns_;  // lower-case name -> position
    QHash<qint64, int> byNumber_;
    int current_ = -1;
    qint64 number_ = 0;
};

}  // namespace qxescal
