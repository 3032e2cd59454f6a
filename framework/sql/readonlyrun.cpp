/*
 * Runs a callback under the dialect's read-only setting and turns the guard's refusal of a
 * statement into EStoredQuery. ReadOnlyGuard opens a transaction when the dialect asks for one and
 * runs the begin statement when it is constructed; Finish undoes both. RunReadOnly calls Finish
 * itself after the work succeeds, so an error in taking the guard down reaches the caller; when
 * the work throws, the destructor runs Finish and discards any error from it.
 */
#include "framework/sql/readonlyrun.h"

#include "framework/sql/sqldialect.h"
#include "framework/sql/storedqueryerror.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/hdbc.h"

namespace {

// Sets the guard up in its constructor and takes it down in Finish() or,
// after an error, in its destructor.
class ReadOnlyGuard {
public:
    ReadOnlyGuard(THdbc& db, const TSqlDialect::ReadOnlySql& sql)
        : db_(db), sql_(sql), stayed_(db.ReadsStayHere) {
        // The transaction is opened first, so the begin statement runs inside it.
        if (sql_.inTransaction) db_.StartTransact();
        // A data set would otherwise read on the connection's streaming
        // twin, which the guard does not hold.
        db_.ReadsStayHere = true;
        try {
            if (!sql_.begin.isEmpty()) db_.ExecSQL(sql_.begin);
        } catch (...) {
            // A constructor that throws gets no destructor call, so it undoes its own steps here.
            if (sql_.inTransaction) db_.Rollback();
            db_.ReadsStayHere = stayed_;
            throw;
        }
    }
    ~ReadOnlyGuard() {
        if (finished_) return;
        try {
            // Runs while the work's exception is unwinding; an exception escaping here would end
            // the program.
            Finish();
        } catch (...) {
        }
    }
    void Finish() {
        // Set before anything can throw, so a Finish that fails is not repeated by the destructor.
        finished_ = true;
        db_.ReadsStayHere = stayed_;
        if (sql_.inTransaction) db_.Rollback();
        if (!sql_.end.isEmpty()) db_.ExecSQL(sql_.end);
    }

private:
    THdbc& db_;
    const TSqlDialect::ReadOnlySql& sql_;
    const bool stayed_;
    bool finished_ = false;
};

bool StoppedByGuard(const EOdbcError& e, const TSqlDialect::ReadOnlySql& sql) {
    // A dialect that names an SQLSTATE is matched on that alone; otherwise on the native code,
    // where 0 means none is known.
    if (!sql.refusedState.isEmpty()) return e.SqlState() == sql.refusedState;
    return sql.refusedNative != 0 && e.NativeError() == sql.refusedNative;
}

}  // namespace

void RunReadOnly(THdbc& db, const TSqlDialect& dialect, const std::function<void()>& work) {
    if (db.InTransaction())
        throw EDatabaseUsage(QStringLiteral("A saved query does not run inside a transaction"));
    const TSqlDialect::ReadOnlySql sql = dialect.ReadOnly();
    db.Connect();
    ReadOnlyGuard guard(db, sql);
    try {
        work();
    } catch (const EOdbcError& e) {
        if (!StoppedByGuard(e, sql)) throw;
        throw EStoredQuery(
            QStringLiteral("The query tried to change data; a saved query may only read.\n%1")
                .arg(e.Message()));
    }
    guard.Finish();
}
