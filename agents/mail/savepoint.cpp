#include "agents/mail/savepoint.h"

#include "platform/odbc/hdbc.h"

namespace quenmail {

namespace {
// One name serves: a rollback goes back to the latest savepoint of the name.
const QString kName = QStringLiteral("quenmail_item");
}  // namespace

TSavepoint::TSavepoint(THdbc& db) : db_(db) { db_.ExecSQL(QStringLiteral("SAVEPOINT ") + kName); }

TSavepoint::~TSavepoint() {
    if (done_) return;
    try {
        Rollback();
    } catch (...) {
    }
}

void TSavepoint::Rollback() {
    done_ = true;
    // The savepoint stays, emptied; the next of the same name hides it.
    db_.ExecSQL(QStringLiteral("ROLLBACK TO SAVEPOINT ") + kName);
}

}  // namespace quenmail
