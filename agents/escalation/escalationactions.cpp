/*
 * Carries out the current condition's action rows on the batch's current call. doactions walks
 * TActions and dispatches on the action type. A notification fills the placeholders in its subject
 * and text from TDDFields2 and queues a message. Closing, priority and field changes go through
 * the batch, which decides whether a write is kept for the batch or made at once. Anything that
 * reads or changes the call in the database calls BeginDirectWork first, so the call's savepoint
 * exists before that statement runs.
 */
#include "agents/escalation/escalationactions.h"

#include <QDateTime>
#include <QHash>
#include <algorithm>
#include <cmath>

#include "agents/escalation/agentclose.h"
#include "agents/escalation/escalationbatch.h"
#include "agents/escalation/escalationdata.h"
#include "agents/escalation/valuetext.h"
#include "framework/app/clock.h"
#include "framework/calls/callroutines.h"
#include "framework/calls/historyrows.h"
#include "framework/login/loginstate.h"
#include "framework/sql/hkw_lib.h"
#include "framework/sql/sqlidentifier.h"
#include "platform/odbc/exec.h"
#include "platform/odbc/selectvalue.h"

namespace qxescal {

namespace {
// True only for T in either case, with surrounding spaces ignored; an empty value or any other
// value is false.
bool Switch(const QString& value) { return value.trimmed().toUpper() == QLatin1String("T"); }
}  // namespace

// log_ forwards to the batch's Log, so the batch must outlive this object; the lines wait in the
// batch until its commit.
TEscalationActions::TEscalationActions(Tdata& data, const TClock& clock, TEscalationBatch& batch)
    : data_(data),
      clock_(clock),
      batch_(batch),
      log_([&batch](const QString& line) { batch.Log(line); }) {}

qint64 TEscalationActions::CallNumber() { return batch_.Call().Number(); }

QString TEscalationActions::CallText(const QString& column) {
    return batch_.Call().Value(column).toString().trimmed();
}

QString TEscalationActions::Param(const QString& name) {
    return data_.TActions.FieldByName(name).AsString();
}

void TEscalationActions::AddAction(const QString& comment) {
    batch_.AddAction(QStringLiteral("EACTION"), comment);
}

// Actions run in TActions order; an inactive set does nothing and an unknown type is skipped. A
// notify action can send up to four messages, in this order: the user in open_by, the user in
// currasgn, the contact in clper_co, then the user code in param3.
void TEscalationActions::doactions(TActionTally& tally) {
    TOEDataSet& actions = data_.TActions;
    if (!actions.Active()) return;
    for (actions.First(); !actions.Eof(); actions.Next()) {
        const QString type = Param(QStringLiteral("acttype")).trimmed().toUpper();
        if (type == QLatin1String("N")) {
            if (Switch(Param(QStringLiteral("paraml2"))))
                sendmess(QStringLiteral("U"), CallText(QStringLiteral("open_by")), tally);
            if (Switch(Param(QStringLiteral("paraml1"))))
                sendmess(QStringLiteral("U"), CallText(QStringLiteral("currasgn")), tally);
            if (Switch(Param(QStringLiteral("paraml3"))))
                sendmess(QStringLiteral("C"), CallText(QStringLiteral("clper_co")), tally);
            const QString extra = Param(QStringLiteral("param3")).trimmed();
            if (!extra.isEmpty()) sendmess(QStringLiteral("U"), extra, tally);
        } else if (type == QLatin1String("D")) {
            CloseCall(tally);
        } else if (type == QLatin1String("B")) {
            BumpCall(tally);
        } else if (type == QLatin1String("C")) {
            ChangeCall(tally);
        }
    }
}

// Kind U addresses a user code and any other kind a contact code; the subject comes from param2
// and the text from param4.
void TEscalationActions::sendmess(const QString& kind, const QString& code, TActionTally& tally) {
    QString comment = QStringLiteral("Escalation Agent generated alarm email to ");
    QString user, contact;
    if (kind == QLatin1String("U")) {
        user = code;
        comment += QStringLiteral("user ") + code;
    } else {
        contact = code;
        comment += QStringLiteral("Client Contact");
    }
    QString subject = Param(QStringLiteral("param2"));
    QString text = Param(QStringLiteral("param4"));
    TOEDataSet& fields = data_.TDDFields2;
    // Each dictionary field whose alias appears as &alias& is replaced throughout the subject and
    // text; its value is fetched only when the placeholder occurs, and once per field.
    for (fields.First(); !fields.Eof(); fields.Next()) {
        const QString placeholder =
            QLatin1Char('&') +
            fields.FieldByName(QStringLiteral("field_alas")).AsString().trimmed() +
            QLatin1Char('&');
        const bool inSubject = subject.contains(placeholder);
        const bool inText = text.contains(placeholder);
        if (!inSubject && !inText) continue;
        const QString value = PlaceholderValue();
        if (inSubject) subject = StrRpl(subject, placeholder, value);
        if (inText) text = StrRpl(text, placeholder, value);
    }
    TQueuedMessage message;
    // The message is queued only when MakeQueuedMessage returns true, and it is written together
    // with the batch's rows.
    if (MakeQueuedMessage(user, contact, subject, text, Param(QStringLiteral("param5")).trimmed(),
                          data_.Hdbc1, CallText(QStringLiteral("client_co")), clock_, message))
        batch_.Queue(message);
    AddAction(comment);
    ++tally.outMail;
}

// Works on the row TDDFields2 stands on: R reads the stored column from the batch's copy of the
// call, C evaluates the per-kind expression against the stored row, and any other value goes
// through lookupval.
QString TEscalationActions::PlaceholderValue() {
    TOEDataSet& field = data_.TDDFields2;
    const QString real = field.FieldByName(QStringLiteral("field_real")).AsString().trimmed();
    const QString name = field.FieldByName(QStringLiteral("field_name")).AsString();
    if (real == QLatin1String("R")) return ValueText(batch_.Call().Value(CheckedSimpleName(name)));
    if (real == QLatin1String("C")) {
        // A calculated field: its expression's value for this call as
        // stored, with what is kept for it written first.
        batch_.BeginDirectWork();
        return ValueText(SelectValue(data_.Hdbc1,
                                     QStringLiteral("select ") +
                                         PickFromFieldList(name, data_.DatabaseKind()) +
                                         QStringLiteral(" from qxcalls where callnumber = :call"),
                                     {{QStringLiteral("call"), CallNumber()}}));
    }
    return lookupval();
}

// The call's column named in lookup supplies the key, and a null or blank key returns an empty
// string without running a query. Otherwise the ref_table row whose ref_key matches the key is
// read, and its ref_field is shown. Table and column names pass CheckedSimpleName, while the key
// travels as a parameter.
QString TEscalationActions::lookupval() {
    TOEDataSet& field = data_.TDDFields2;
    const QVariant key = batch_.Call().Value(
        CheckedSimpleName(field.FieldByName(QStringLiteral("lookup")).AsString()));
    if (key.isNull() || ValueText(key).trimmed().isEmpty()) return QString();
    TOEDataSet& lookup = data_.TLookup;
    lookup.Close();
    lookup.SetSQL(
        QStringLiteral("select * from %1 where %2 = :value")
            .arg(CheckedSimpleName(field.FieldByName(QStringLiteral("ref_table")).AsString()),
                 CheckedSimpleName(field.FieldByName(QStringLiteral("ref_key")).AsString())));
    lookup.ParamByName(QStringLiteral("value")) = key;
    lookup.Open();
    if (lookup.IsEmpty()) return QString();
    return ValueText(lookup
                         .FieldByName(CheckedSimpleName(
                             field.FieldByName(QStringLiteral("ref_field")).AsString()))
                         .Value());
}

// BeginDirectWork runs first so the savepoint exists and any kept priority is written before the
// close. CallClosed then reads the call again, and later writes in this pass skip the open-status
// check.
void TEscalationActions::CloseCall(TActionTally& tally) {
    batch_.BeginDirectWork();
    CloseCallByAgent(data_.Hdbc1, CallNumber(), Param(QStringLiteral("param2")), clock_.Now(),
                     data_.Login().UserCode);
    batch_.CallClosed();
    ++tally.closed;
}

void TEscalationActions::BumpCall(TActionTally& tally) {
    const QString direction = Param(QStringLiteral("param1")).trimmed().toUpper();
    if (direction != QLatin1String("I") && direction != QLatin1String("D")) {
        log_(QStringLiteral("Escalation Agent: action %1 has no priority direction, call %2 "
                            "unchanged")
                 .arg(Param(QStringLiteral("actcode")).trimmed())
                 .arg(CallNumber()));
        return;
    }
    const double points = data_.TActions.FieldByName(QStringLiteral("paramn1")).AsFloat();
    const double priority = batch_.Call().Value(QStringLiteral("priority")).toDouble();
    double result;
    QString word;
    if (direction == QLatin1String("I")) {
        // For example, 98 plus 4.6 gives 102.6, which the rounding and clamp below turn into 100.
        result = priority + points;
        word = QStringLiteral("Increased");
    } else {
        result = priority - points;
        // A decrease that lands below 1 becomes 0; for example, priority 3 less 2.5 gives 0.5,
        // which is stored as 0.
        if (result < 1) result = 0;
        word = QStringLiteral("Decreased");
    }
    // Priorities are whole points.
    result = std::clamp(std::round(result), 0.0, 100.0);
    // SetPriority also updates the batch's copy of the call, so a later bump on the same call
    // starts from the new value.
    batch_.SetPriority(result);
    ++tally.priority;
    AddAction(QStringLiteral("Escalation Agent automatically ") + word +
              QStringLiteral(" priority level by ") + ValueText(points) +
              QStringLiteral(" point(s)"));
}

void TEscalationActions::ChangeCall(TActionTally& tally) {
    // param1 is a dictionary field code. Its QXCALLS row gives the column's name, its type and
    // whether it is stored; when there is no row, the name and type stay empty, so nothing
    // changes.
    const QString code = Param(QStringLiteral("param1")).trimmed();
    TOEDataSet& field = data_.OChkTable;
    field.Close();
    field.SetSQL(
        QStringLiteral("select field_name, field_alas, field_type, field_real from qxddflds "
                       "where code = :code and tbl = 'QXCALLS'"));
    field.ParamByName(QStringLiteral("code")) = code;
    field.Open();
    const QString name = field.IsEmpty()
                             ? QString()
                             : field.FieldByName(QStringLiteral("field_name")).AsString().trimmed();
    const QString type = field.IsEmpty()
                             ? QString()
                             : field.FieldByName(QStringLiteral("field_type")).AsString().trimmed();
    const bool stored =
        !field.IsEmpty() &&
        field.FieldByName(QStringLiteral("field_real")).AsString().trimmed() == QLatin1String("R");
    // Only stored fields change here: never the call's number (its actions
    // hang on it) nor its status (closing has its own road).
    const bool changeable =
        stored && IsPlainIdentifier(name) && !name.contains(QLatin1Char('.')) &&
        name.compare(QLatin1String("callnumber"), Qt::CaseInsensitive) != 0 &&
        name.compare(QLatin1String("stat"), Qt::CaseInsensitive) != 0 &&
        (type == QLatin1String("C") || type == QLatin1String("N") || type == QLatin1String("D"));
    // Type C takes the text of param3, N the number in paramn1 and D the date in paramd1; the
    // action comment is cut to 80 characters.
    if (changeable) {
        QVariant value;
        QString shown;
        if (type == QLatin1String("C")) {
            value = Param(QStringLiteral("param3"));
            shown = value.toString();
        } else {
            value = data_.TActions
                        .FieldByName(type == QLatin1String("N") ? QStringLiteral("paramn1")
                                                                : QStringLiteral("paramd1"))
                        .Value();
            shown = ValueText(value);
        }
        batch_.SetColumn(name, value);
        AddAction((QStringLiteral("Escalation Agent changed ") +
                   field.FieldByName(QStringLiteral("field_alas")).AsString().trimmed() +
                   QStringLiteral(" to ") + shown)
                      .left(80));
        ++tally.dataChanges;
    } else {
        log_(QStringLiteral("Escalation Agent cannot change field %1 of call %2")
                 .arg(code.isEmpty() ? QStringLiteral("(none)") : code)
                 .arg(CallNumber()));
    }
    // The call as stored, for the SLA check.
    batch_.BeginDirectWork();
    data_.ReadCall(CallNumber());
    // This runs whether or not a field changed, so the SLAs are checked against the call as this
    // pass has left it.
    RecheckCallSlas(data_.TCalls, data_.Hdbc1, data_.Dialect());
}

}  // namespace qxescal
