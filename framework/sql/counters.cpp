/*
 * Hands out settings-row counters and line numbers inside documents. TakeCounter runs the
 * dialect's increment on a qxcontrl column and reads the new value in one transaction.
 * InsertWithNextNumber takes MAX + 1 and runs the caller's insert again only while a duplicate key
 * shows that another writer took the number.
 */
#include "framework/sql/counters.h"

#include <QRegularExpression>

#include "framework/sql/sqldialect.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "platform/odbc/selectvalue.h"

qint64 TakeCounter(THdbc& db, const TSqlDialect& dialect, const QString& column) {
    // The column name is written into the statement text, so only plain identifiers pass.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!plain.match(column).hasMatch())
        throw EDatabaseUsage(QStringLiteral("Invalid counter name"));
    const TSqlDialect::CounterSql sql = dialect.TakeCounter(QStringLiteral("qxcontrl"), column);
    TTransaction transaction(db, TTransaction::kJoinOpen);
    THstmt st(db);
    st.SetSQL(sql.update);
    st.Execute();
    // Zero rows updated means qxcontrl has no row, so there is no counter to take.
    if (st.RowCount() == 0) throw EOdbcError(QStringLiteral("The settings row is missing"));
    // An empty read means the update itself returns the new value, which the fetch below reads;
    // otherwise the statement is closed and reused for the separate select.
    if (!sql.read.isEmpty()) {
        st.Close();
        st.SetSQL(sql.read);
        st.Execute();
    }
    if (!st.Fetch()) throw EOdbcError(QStringLiteral("The settings row is missing"));
    const qint64 value = st.Column(0).toLongLong();
    st.Close();
    transaction.Commit();
    return value;
}

void InsertWithNextNumber(THdbc& db, const QString& maxSql, const QVariantMap& params,
                          const std::function<void(qint64)>& insert) {
    constexpr int kTries = 20;
    auto nextNumber = [&] {
        const QVariant last = SelectValue(db, maxSql, params);
        // Example: a maximum of 41 gives 42; an empty set gives null, and so 1.
        return (last.isValid() && !last.isNull()) ? last.toLongLong() + 1 : 1;
    };
    qint64 next = nextNumber();
    for (int attempt = 0;; ++attempt) {
        try {
            insert(next);
            return;
        } catch (const EOdbcError& e) {
            if (!e.IsDuplicateKey() || attempt + 1 >= kTries) throw;
            // Only a number another writer took meanwhile is tried again; a
            // number still free failed on another unique key, which a new
            // number would not mend.
            const qint64 after = nextNumber();
            // Example: inserting 42 fails; if MAX now reads 42, 43 is tried next; if it still
            // reads 41, after is 42, which is not above next, so the error passes out.
            if (after <= next) throw;
            next = after;
        }
    }
}
