/*
 * Keeps the qxmailid table of messages the mail agent has read, keyed by e-mail system and message
 * id. EnsureMessageRecords adds the table and its dictionary rows to a data area that lacks it.
 * MessageIdFor gives the key a message is stored under, and the read functions look rows up.
 * CountFailedPass counts failed passes in its own transaction. RecordCall writes the call number
 * inside the caller's transaction and leans on the key to refuse a second call for one message.
 */
#include "agents/mail/messagerecords.h"

#include <QCryptographicHash>

#include "framework/schema/csvfile.h"
#include "framework/schema/dictionary.h"
#include "framework/schema/tablecreator.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "platform/odbc/schema.h"

namespace quenmail {

namespace {

constexpr int kIdWidth = 70;  // the uidl column; a unique id is at most 70 characters

// The kind, a blank, then 40 hex digits of SHA-1. "uidl-sha1 " gives 50 characters and
// "message-sha1 " gives 53, both within the 70-character column.
QString Digest(const char* kind, const QByteArray& data) {
    return QString::fromLatin1(kind) + QLatin1Char(' ') +
           QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex());
}

// The table's rows of the delivered dictionary (data/dictionary).
const char kTableRows[] =
    "code,tabldesc,type,isdetail,indtag1,uppop\n"
    "QXMAILID,Messages Read by the Email Agent,S,F,EMAIL_SYS+UIDL,N\n";
const char kFieldRows[] =
    "code,tbl,field_name,field_alas,alias_sql,field_real,field_type,field_len,field_dec,"
    "allowblank,isunique,allowquery,usedef,ref_table,ref_key,ref_field\n"
    "QXMAILIDEMAIL_SYS,QXMAILID,email_sys,Message Read Email System,\"\",R,C,10,0,F,F,F,F,"
    "QX_EMAIL,code,sysdesc\n"
    "QXMAILIDUIDL,QXMAILID,uidl,Message Read Unique Id,\"\",R,C,70,0,F,F,F,F,\"\",\"\",\"\"\n"
    "QXMAILIDCALLNUMBER,QXMAILID,callnumber,Message Read Call Number,\"\",R,N,10,0,T,F,F,F,"
    "\"\",\"\",\"\"\n"
    "QXMAILIDTRIES,QXMAILID,tries,Message Read Failed Passes,\"\",R,N,3,0,T,F,F,F,\"\",\"\","
    "\"\"\n";

// Runs one insert per CSV row, with parameters named after the header columns. field_len and
// field_dec are bound as integers (the text "10" becomes 10); every other column is bound as
// parsed.
void InsertRows(THdbc& db, const QString& table, const TCsvTable& csv) {
    QStringList names;
    for (const QString& column : csv.header) names << QLatin1Char(':') + column;
    for (const QVariantList& row : csv.rows) {
        THstmt s(db);
        s.SetSQL(QStringLiteral("insert into %1 (%2) values (%3)")
                     .arg(table, csv.header.join(QLatin1Char(',')), names.join(QLatin1Char(','))));
        for (int i = 0; i < csv.header.size(); ++i) {
            const QString& column = csv.header[i];
            const bool number =
                column == QLatin1String("field_len") || column == QLatin1String("field_dec");
            s.ParamByName(column) = number ? QVariant(row[i].toInt()) : row[i];
        }
        s.Execute();
    }
}

void BindKey(THstmt& s, const QString& system, const QString& id) {
    s.ParamByName(QStringLiteral("sys")) = system;
    s.ParamByName(QStringLiteral("id")) = id;
}

}  // namespace

void EnsureMessageRecords(THdbc& db, const TSqlDialect& dialect) {
    // The early return means the dictionary rows are inserted only when the table is absent.
    if (TOESchema(db).TableExists(QStringLiteral("qxmailid"))) return;
    const TCsvTable tables = ParseCsv(QString::fromLatin1(kTableRows));
    const TCsvTable fields = ParseCsv(QString::fromLatin1(kFieldRows));
    // The dictionary rows and the new table share one transaction, committed only after
    // CreateTable returns.
    TTransaction t(db);
    InsertRows(db, QStringLiteral("qxddtabl"), tables);
    InsertRows(db, QStringLiteral("qxddflds"), fields);
    CreateTable(db, TDictionary::FromCsv(tables, fields), QStringLiteral("QXMAILID"), dialect);
    t.Commit();
}

QString MessageIdFor(const QByteArray& uniqueId, const QByteArray& message) {
    // A 12-byte UIDL is kept as it is, while an 80-byte one becomes a digest. The size is counted
    // in bytes, matching the Latin-1 conversion below.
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
        r.found = true;
        // A null callnumber reads as 0, the struct's value for "no call made".
        r.callNumber = s.Column(0).isNull() ? 0 : s.Column(0).toLongLong();
        r.failedPasses = s.Column(1).isNull() ? 0 : s.Column(1).toInt();
    }
    return r;
}

QHash<QString, TMessageRecord> ReadMessageRecords(THdbc& db, const QString& system,
                                                  const QStringList& ids) {
    QHash<QString, TMessageRecord> out;
    if (ids.isEmpty()) return out;
    QStringList marks;
    // One placeholder per id: three ids give ":id0,:id1,:id2".
    for (qsizetype i = 0; i < ids.size(); ++i) marks << QStringLiteral(":id%1").arg(i);
    THstmt s(db);
    s.SetSQL(QStringLiteral("select uidl, callnumber, tries from qxmailid where email_sys = :sys "
                            "and uidl in (%1)")
                 .arg(marks.join(QLatin1Char(','))));
    s.ParamByName(QStringLiteral("sys")) = system;
    for (qsizetype i = 0; i < ids.size(); ++i)
        s.ParamByName(QStringLiteral("id%1").arg(i)) = ids[i];
    s.Execute();
    while (s.Fetch()) {
        TMessageRecord r;
        r.found = true;
        r.callNumber = s.Column(1).isNull() ? 0 : s.Column(1).toLongLong();
        r.failedPasses = s.Column(2).isNull() ? 0 : s.Column(2).toInt();
        // The uidl column is a fixed-width character column, so the value is trimmed before it is
        // used as the key matching the requested id.
        out.insert(s.Column(0).toString().trimmed(), r);
    }
    return out;
}

// The update touches only a row without a call. When it changes nothing, a row with one try is
// inserted instead, so a first failure counts 1.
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
    // Read back after the commit to return the stored count.
    return ReadMessageRecord(db, system, id).failedPasses;
}

namespace {

void InsertRecord(THdbc& db, const QString& system, const QString& id, qint64 callNumber) {
    THstmt insert(db);
    insert.SetSQL(QStringLiteral(
        "insert into qxmailid (email_sys, uidl, callnumber, tries) values (:sys, :id, :call, 0)"));
    insert.ParamByName(QStringLiteral("call")) = callNumber;
    BindKey(insert, system, id);
    insert.Execute();
}

}  // namespace

void RecordCall(THdbc& db, const QString& system, const QString& id, qint64 callNumber,
                bool rowFound) {
    // When the earlier read found no row, an insert is tried first. If another pass created the
    // row in between, the key refuses it and the update below decides.
    if (!rowFound) {
        try {
            InsertRecord(db, system, id, callNumber);
            return;
        } catch (const EOdbcError& e) {
            // A row made since it was read: the update below decides.
            if (!e.IsIntegrityViolation()) throw;
        }
    }
    THstmt s(db);
    s.SetSQL(
        QStringLiteral("update qxmailid set callnumber = :call where email_sys = :sys and "
                       "uidl = :id and callnumber is null"));
    s.ParamByName(QStringLiteral("call")) = callNumber;
    BindKey(s, system, id);
    s.Execute();
    // A row whose callnumber was null now has the call.
    if (s.RowCount() > 0) return;
    // Reached when the row already has a call (or no longer exists). The insert then hits the key
    // and the database error reaches the caller, or it creates the missing row.
    InsertRecord(db, system, id, callNumber);
}

}  // namespace quenmail
