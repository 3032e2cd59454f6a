#include "agents/mail/messagerecords.h"

#include <QCryptographicHash>

#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"

namespace quenmail {

namespace {

constexpr int kIdWidth = 70;  // the uidl column; a unique id is at most 70 characters

QString Digest(const char* kind, const QByteArray& data) {
    return QString::fromLatin1(kind) + QLatin1Char(' ') +
           QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex());
}

void BindKey(THstmt& s, const QString& system, const QString& id) {
    s.ParamByName(QStringLiteral("sys")) = system;
    s.ParamByName(QStringLiteral("id")) = id;
}

}  // namespace

QString MessageIdFor(const QByteArray& uniqueId, const QByteArray& message) {
    if (uniqueId.isEmpty()) return Digest("message-sha1", message);
    if (uniqueId.size() > kIdWidth) return Digest("uidl-sha1", uniqueId);
    return QString::fromLatin1(uniqueId);
}

TMessageRecord ReadMessageRecord(THdbc& db, const QString& system, const QString& id) {
    THstmt s(db);
    s.SetSQL(QStringLiteral(
        "select callnumber, tries from qxmailid where email_sys = :sys and uidl = :id"));
    BindKey(s, system, id);
    s.Execute();
    TMessageRecord r;
    if (s.Fetch()) {
        r.callNumber = s.Column(0).isNull() ? 0 : s.Column(0).toLongLong();
        r.failedPasses = s.Column(1).isNull() ? 0 : s.Column(1).toInt();
    }
    return r;
}

int CountFailedPass(THdbc& db, const QString& system, const QString& id) {
    TTransaction t(db);
    THstmt s(db);
    s.SetSQL(
        QStringLiteral("update qxmailid set tries = coalesce(tries, 0) + 1 where email_sys = :sys "
                       "and uidl = :id and callnumber is null"));
    BindKey(s, system, id);
    s.Execute();
    if (s.RowCount() == 0) {
        THstmt insert(db);
        insert.SetSQL(
            QStringLiteral("insert into qxmailid (email_sys, uidl, callnumber, tries) values "
                           "(:sys, :id, NULL, 1)"));
        BindKey(insert, system, id);
        insert.Execute();
    }
    t.Commit();
    return ReadMessageRecord(db, system, id).failedPasses;
}

void RecordCall(THdbc& db, const QString& system, const QString& id, qint64 callNumber) {
    THstmt s(db);
    s.SetSQL(
        QStringLiteral("update qxmailid set callnumber = :call where email_sys = :sys and "
                       "uidl = :id and callnumber is null"));
    s.ParamByName(QStringLiteral("call")) = callNumber;
    BindKey(s, system, id);
    s.Execute();
    if (s.RowCount() > 0) return;
    THstmt insert(db);
    insert.SetSQL(QStringLiteral(
        "insert into qxmailid (email_sys, uidl, callnumber, tries) values (:sys, :id, :call, 0)"));
    insert.ParamByName(QStringLiteral("call")) = callNumber;
    BindKey(insert, system, id);
    insert.Execute();
}

}  // namespace quenmail
