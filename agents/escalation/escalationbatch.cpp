/*
 * Runs the current condition's actions over one batch of calls inside a transaction and then
 * reports the outcome. Run first tries a pass that keeps priority moves and history rows in memory
 * and writes them as sets at the end. If that pass's own statements fail, the calls it tried are
 * done again in a direct pass. Per-call state (direct_, savepoint_, closedHere_, callLines_) is
 * reset for each call, and every write made through the batch depends on it.
 */
#include "agents/escalation/escalationbatch.h"

#include <QElapsedTimer>

#include "agents/escalation/agentclose.h"
#include "agents/escalation/escalationdata.h"
#include "agents/escalation/escalationreport.h"
#include "framework/calls/callhistorybatch.h"
#include "framework/login/loginstate.h"
#include "framework/sql/sqlidentifier.h"
#include "platform/odbc/exceptionmessage.h"
#include "platform/odbc/exec.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"

namespace qxescal {

namespace {
const QString kErrorPrefix = QStringLiteral("Escl Agent Error - ");

// Gives the placeholder list for an IN clause; for example, 3 gives "?,?,?".
QString Marks(qsizetype n) { return QStringList(n, QStringLiteral("?")).join(QLatin1Char(',')); }
}  // namespace

TEscalationBatch::TEscalationBatch(Tdata& data, const TClock& clock, TEscalationReport& report,
                                   THistoryInserts* inserts)
    : data_(data), clock_(clock), report_(report), inserts_(inserts) {}

TEscalationBatch::~TEscalationBatch() = default;

// For example, with 2500 calls and at 0, the pass takes calls 0 to 999; if the lock time runs out
// after 340 calls, at becomes 340. A failed set pass that tried no calls is redone over the whole
// batch. Log lines and counts reach the report only here, after the pass ends.
bool TEscalationBatch::Run(const QVector<qint64>& calls, int& at) {
    const QVector<qint64> batch = calls.mid(at, kCalls);
    TPass pass = Pass(batch, false);
    if (!pass.written) pass = Pass(batch.mid(0, pass.tried ? pass.tried : batch.size()), true);
    at += pass.tried;
    for (const QString& line : pass.lines) report_.Log(line);
    for (int i = 0; i < pass.errors; ++i) report_.CountError();
    const TActionTally& tally = pass.tally;
    if (tally.outMail) report_.CountOutMail(tally.outMail);
    if (tally.closed) report_.CountCallsClosed(tally.closed);
    if (tally.priority) report_.CountPriorityChanges(tally.priority);
    if (tally.dataChanges) report_.CountDataChanges(tally.dataChanges);
    return !pass.failed;
}

TEscalationBatch::TPass TEscalationBatch::Pass(const QVector<qint64>& calls, bool direct) {
    TPass pass;
    THdbc& db = data_.Hdbc1;
    try {
        TTransaction transaction(db);
        QElapsedTimer held;
        held.start();
        calls_.Read(db, calls);
        history_ = std::make_unique<TCallHistoryBatch>(db, calls, inserts_);
        history_->SetDirect(direct);
        priorities_.clear();
        for (qint64 number : calls) {
            // The time limit applies only after at least one call, so each pass moves at least one
            // call forward; a direct pass never stops early.
            if (!direct && pass.tried > 0 && held.elapsed() >= kLockMs) break;
            ++pass.tried;
            // A call that is missing or not open still counts as tried, so at moves past it.
            if (!calls_.Select(number) ||
                calls_.Value(QStringLiteral("stat")).toString().trimmed() != QLatin1String("O")) {
                pass.lines << ECallNotOpen::ForCall(number).Message();
                continue;
            }
            direct_ = direct;
            ApplyToCurrentCall(pass);
            // The calls handled before the failing one are still written and committed; the
            // failing call has already been undone.
            if (pass.failed) break;
        }
        WritePriorities();
        history_->Write();
        transaction.Commit();
        pass.written = true;
    } catch (const std::exception&) {
        // The batch's own reads or writes failed; done again call by call.
        if (direct) throw;
    }
    return pass;
}

void TEscalationBatch::ApplyToCurrentCall(TPass& pass) {
    // Only a successful call adds its tallies and lines to the pass. ECallNotOpen is logged
    // without counting an error; any other failure counts an error and ends the pass.
    const TCallHistoryBatch::TMark mark = history_->Mark();
    savepoint_ = false;
    closedHere_ = false;
    callLines_.clear();
    try {
        if (direct_) BeginDirectWork();
        TActionTally tally;
        TEscalationActions(data_, clock_, *this).doactions(tally);
        if (savepoint_) data_.Hdbc1.ExecSQL(QStringLiteral("release savepoint qxcall"));
        pass.tally.outMail += tally.outMail;
        pass.tally.closed += tally.closed;
        pass.tally.priority += tally.priority;
        pass.tally.dataChanges += tally.dataChanges;
        pass.lines += callLines_;
        return;
    } catch (const ECallNotOpen& e) {
        UndoCall();
        history_->BackTo(mark);
        pass.lines << e.Message();
    } catch (const std::exception& e) {
        const QString message = ExceptionMessage(e);
        UndoCall();
        history_->BackTo(mark);
        pass.lines << kErrorPrefix + message;
        ++pass.errors;
        pass.failed = true;
    }
}

void TEscalationBatch::UndoCall() {
    // Priorities kept in memory are simply dropped; database writes exist to undo only once a
    // savepoint was taken.
    priorities_.remove(calls_.Number());
    if (!savepoint_) return;
    data_.Hdbc1.ExecSQL(QStringLiteral("rollback to savepoint qxcall"));
    data_.Hdbc1.ExecSQL(QStringLiteral("release savepoint qxcall"));
}

// The savepoint is taken once per call. From here on, direct_ makes SetPriority write at once, and
// a kept priority is flushed first so the database matches the batch's copy.
void TEscalationBatch::BeginDirectWork() {
    if (!savepoint_) {
        data_.Hdbc1.ExecSQL(QStringLiteral("savepoint qxcall"));
        savepoint_ = true;
    }
    direct_ = true;
    const qint64 call = calls_.Number();
    const auto kept = priorities_.find(call);
    if (kept != priorities_.end()) {
        UpdateCall(QStringLiteral("priority"), kept.value());
        priorities_.erase(kept);
    }
    history_->WriteCall(call);
}

// Until the agent closes the call, the update requires an open status. Any row count other than 1
// means the call has left that state, and it is reported as ECallNotOpen.
void TEscalationBatch::UpdateCall(const QString& column, const QVariant& value) {
    const qint64 call = calls_.Number();
    const long changed =
        Exec(data_.Hdbc1,
             QStringLiteral("update qxcalls set %1 = :value where callnumber = :call%2")
                 .arg(CheckedSimpleName(column),
                      closedHere_ ? QString() : QStringLiteral(" and rtrim(stat) = 'O'")),
             {{QStringLiteral("value"), value}, {QStringLiteral("call"), call}});
    if (changed != 1) throw ECallNotOpen::ForCall(call);
}

void TEscalationBatch::SetPriority(double priority) {
    if (direct_)
        UpdateCall(QStringLiteral("priority"), priority);
    else
        priorities_.insert(calls_.Number(), priority);
    calls_.SetValue(QStringLiteral("priority"), priority);
}

void TEscalationBatch::SetColumn(const QString& column, const QVariant& value) {
    BeginDirectWork();
    UpdateCall(column, value);
    calls_.ReadAgain(data_.Hdbc1);
}

void TEscalationBatch::AddAction(const QString& code, const QString& comment) {
    const QString user = data_.Login().UserCode;
    history_->AddAction(CallActionRow(code, user, user, calls_.Number(), comment, clock_));
}

void TEscalationBatch::Queue(const TQueuedMessage& message) { history_->Queue(message); }

void TEscalationBatch::CallClosed() {
    closedHere_ = true;
    calls_.ReadAgain(data_.Hdbc1);
}

// The batch's priority moves, one statement per new priority (whole points
// 0..100, so a few statements for a batch). A call closed since the batch
// read it makes the count fall short: the batch is done again call by call,
// where that call is skipped.
void TEscalationBatch::WritePriorities() {
    // For example, calls 10 and 12 moving to 5 and call 11 moving to 7 give two statements; the
    // first binds 5, 10, 12.
    QMap<double, QVector<qint64>> byPriority;
    for (auto it = priorities_.cbegin(); it != priorities_.cend(); ++it)
        byPriority[it.value()] << it.key();
    long changed = 0;
    for (auto it = byPriority.cbegin(); it != byPriority.cend(); ++it) {
        THstmt s(data_.Hdbc1);
        s.SetSQL(QStringLiteral("update qxcalls set priority = ? where callnumber in (%1) and "
                                "rtrim(stat) = 'O'")
                     .arg(Marks(it.value().size())));
        s.Param(0) = it.key();
        for (int i = 0; i < it.value().size(); ++i) s.Param(i + 1) = it.value()[i];
        s.Execute();
        changed += s.RowCount();
    }
    if (changed != priorities_.size())
        throw std::runtime_error("a call of the batch is no longer open");
    priorities_.clear();
}

}  // namespace qxescal
