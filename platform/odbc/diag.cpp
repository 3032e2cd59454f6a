/*
 * Turns the ODBC diagnostics of a handle into exceptions and text. Throw joins the messages of up
 * to eight diagnostic records into one EOdbcError and keeps the first record's SQLSTATE and native
 * error. For SQLite it turns a constraint failure into an SQLSTATE of class 23, so callers can
 * test IsIntegrityViolation or IsDuplicateKey with either driver. Check lets success, info and
 * no-data through and hands every other code to Throw. Messages reads every record, and reads a
 * record again when its text was cut short.
 */
#include "platform/odbc/diag.h"

#include "platform/odbc/errors.h"

namespace odbcdiag {

void Throw(SQLSMALLINT handleType, SQLHANDLE handle, const char* what) {
    QString message;
    QString firstState;
    int firstNative = 0;
    // The loop stops at the first record SQLGetDiagRec cannot give, which is normally the one past
    // the last.
    for (SQLSMALLINT rec = 1; rec <= 8; ++rec) {
        SQLCHAR state[6] = {0};
        SQLCHAR text[1024] = {0};
        SQLINTEGER native = 0;
        SQLSMALLINT len = 0;
        SQLRETURN rc =
            SQLGetDiagRec(handleType, handle, rec, state, &native, text, sizeof text, &len);
        if (!SQL_SUCCEEDED(rc)) break;
        QString line = QString::fromUtf8(reinterpret_cast<const char*>(text)).trimmed();
        // Only the first record's state and native code are kept, since they classify the failure
        // itself.
        if (rec == 1) {
            firstState = QString::fromLatin1(reinterpret_cast<const char*>(state));
            firstNative = native;
        }
        // A line already contained in the message is skipped, so a driver that repeats its text
        // does not show it twice.
        if (!line.isEmpty() && !message.contains(line)) {
            if (!message.isEmpty()) message += QLatin1Char('\n');
            message += line;
        }
    }
    // With no record text the caller's name stands alone, e.g. "SQLExecute failed".
    if (message.isEmpty()) message = QStringLiteral("%1 failed").arg(QLatin1String(what));
    // The SQLite driver reports every engine error as HY000 with the engine's
    // result code as the native error; 19 is a constraint violation, whose
    // kind only the engine's text names.
    if (firstState == QLatin1String("HY000") && firstNative == 19 &&
        message.startsWith(QLatin1String("[SQLite]"))) {
        static const struct {
            const char* text;
            const char* state;
        } kKinds[] = {{"[SQLite]UNIQUE constraint failed", "23505"},
                      {"[SQLite]NOT NULL constraint failed", "23502"},
                      {"[SQLite]FOREIGN KEY constraint failed", "23503"},
                      {"[SQLite]CHECK constraint failed", "23514"}};
        // A constraint kind not in the table keeps the general 23000. The prefixes differ, so at
        // most one entry matches.
        firstState = QStringLiteral("23000");
        for (const auto& kind : kKinds)
            if (message.startsWith(QLatin1String(kind.text)))
                firstState = QLatin1String(kind.state);
    }
    throw EOdbcError(message, firstState, firstNative);
}

void Check(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle, const char* what) {
    // SQL_NO_DATA counts as success, so a fetch past the last row or an update that touches no
    // rows does not throw.
    if (rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO || rc == SQL_NO_DATA) return;
    // An invalid handle has no diagnostics to read, so the message is built from the caller's name
    // alone, with no SQLSTATE.
    if (rc == SQL_INVALID_HANDLE)
        throw EOdbcError(QStringLiteral("%1: invalid handle").arg(QLatin1String(what)));
    Throw(handleType, handle, what);
}

QStringList Messages(SQLSMALLINT handleType, SQLHANDLE handle) {
    QStringList out;
    if (handle == SQL_NULL_HANDLE) return out;
    for (SQLSMALLINT rec = 1;; ++rec) {
        SQLCHAR state[6] = {0};
        SQLINTEGER native = 0;
        SQLSMALLINT len = 0;
        QByteArray text(512, '\0');
        SQLRETURN rc =
            SQLGetDiagRec(handleType, handle, rec, state, &native,
                          reinterpret_cast<SQLCHAR*>(text.data()), SQLSMALLINT(text.size()), &len);
        if (!SQL_SUCCEEDED(rc)) break;
        // len is the full length of the text. A 700-character message gives len 700, which is at
        // least 512, so the buffer grows to 701 and the record is read again.
        if (len >= text.size()) {  // cut short: read the record again whole
            text = QByteArray(len + 1, '\0');
            SQLGetDiagRec(handleType, handle, rec, state, &native,
                          reinterpret_cast<SQLCHAR*>(text.data()), SQLSMALLINT(text.size()), &len);
        }
        const QString line =
            QString::fromUtf8(text.constData(), qMin<int>(len, text.size())).trimmed();
        if (!line.isEmpty()) out << line;
    }
    return out;
}

}  // namespace odbcdiag
