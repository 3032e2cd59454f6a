// The system log as the audit viewer reads it: one bounded page at a time,
// lines in time order, all users' lines or one user's, and the user codes
// to choose from. Every page is a query of its own that is read to the end
// and closed, so no statement stays open between pages.
//
//   TAuditLog log(db, dialect);
//   log.SetUser("JANE");                       // empty: every user
//   QVector<TAuditLine> page = log.ReadPage(0, 200);
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

class THdbc;
class TSqlDialect;

struct TAuditLine {
    QDateTime when;
    QString user;
    QString event;
};

class TAuditLog {
public:
    TAuditLog(THdbc& db, const TSqlDialect& dialect) : db_(db), dialect_(dialect) {}

    void SetUser(const QString& userCode) { user_ = userCode; }
    QString User() const { return user_; }
    // At most count lines after skipping offset, by time (lines of the same
    // moment in a fixed order, so pages neither repeat nor skip lines).
    QVector<TAuditLine> ReadPage(int offset, int count) const;
    // The statement of a page, as ReadPage runs it.
    QString PageSql(int offset, int count) const;

    // Every user code, in code order.
    static QStringList UserCodes(THdbc& db);

private:
    THdbc& db_;
    const TSqlDialect& dialect_;
    QString user_;
};
