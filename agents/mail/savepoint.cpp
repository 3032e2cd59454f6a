#include "agents/mail/savepoint.h"

#include "platform/odbc/hdbc.h"

namespace quenmail {

namespace {
// One name serves: savepoints of this kind are never nested.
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

void TSavepoint::Release() {
    done_ = true;
    db_.ExecSQL(QStringLiteral("RELEASE SAVEPOINT ") + kName);
}

void TSavepoint::Rollback() {
    done_ = true;
    db_.ExecSQL(QStringLiteral("ROLLBACK TO SAVEPOINT ") + kName);
    db_.ExecSQL(QStringLiteral("RELEASE SAVEPOINT ") + kName);
}

}  // namespace quenmail
