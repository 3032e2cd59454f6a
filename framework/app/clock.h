// TClock: the moment the program stamps on rows, log lines and messages. It
// runs with the system clock unless it is set; a test sets it and then
// checks every row stamped. One clock belongs to a login context (or to an
// agent) and is handed to the routines that stamp; there is no hidden
// process-wide clock.
//
//   TClock clock;
//   clock.Set(QDateTime(QDate(2024, 3, 1), QTime(9, 30)));
//   call.dateopen = clock.Now();   // 2024-03-01 09:30, however long the test runs
//   clock.Release();               // the system clock again
#pragma once

#include <QDateTime>

class TClock {
public:
    QDateTime Now() const;
    // Stops the clock at `moment`; an invalid moment releases it.
    void Set(const QDateTime& moment) { fixed_ = moment; }
    void Release() { fixed_ = QDateTime(); }
    bool IsSet() const { return fixed_.isValid(); }

private:
    QDateTime fixed_;
};
