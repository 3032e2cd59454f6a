/*
 * Writes call history and related rows: actions numbered per call, outgoing messages numbered
 * across their table, and SLA balance charges. Also rechecks a call's SLAs and detaches those that
 * no longer cover it. Numbered inserts go through InsertWithNextNumber, which takes a MAX query
 * and a writer that receives the number to use. Overloads without a clock share one system clock,
 * and dated rows are cut to the minute. MakeQueuedMessage only builds a message,
 * InsertQueuedMessage only stores one, and QueueOutgoingMessage chains the two.
 */
#include "framework/calls/callroutines.h"

#include <QDateTime>

#include "framework/app/clock.h"
#include "framework/calls/historyrows.h"
#include "framework/sql/counters.h"
#include "framework/sql/sqldialect.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "platform/odbc/selectvalue.h"

namespace {

// The system clock, for callers that bring none.
const TClock& SystemClock() {
    // A function-local static, built on first use and shared by every overload that has no clock.
    static const TClock clock;
    return clock;
}

// The current time as the system writes it: seconds are always 00.
QDateTime NowToTheMinute(const TClock& clock) { return ToTheMinute(clock.Now()); }

// Truncates toward zero, so 1000.9 gives 1000 and -1.5 gives -1.
qint64 Whole(double v) { return static_cast<qint64>(v); }

}  // namespace

void AddCallAction(const QString& actionCode, const QString& personCode, const QString& assignedTo,
                   double callNumber, const QString& comment, THdbc& db, TOEDataSet* refreshSet) {
    AddCallAction(actionCode, personCode, assignedTo, callNumber, comment, db, refreshSet,
                  SystemClock());
}

void AddCallAction(const QString& actionCode, const QString& personCode, const QString& assignedTo,
                   double callNumber, const QString& comment, THdbc& db, TOEDataSet* refreshSet,
                   const TClock& clock) {
    AddCallActionAt(actionCode, personCode, assignedTo, callNumber, comment, db,
                    NowToTheMinute(clock));
    // Reloads the data set after the insert: refreshed when active, opened otherwise, then moved
    // to its first record.
    if (refreshSet) {
        if (refreshSet->Active())
            refreshSet->Refresh();
        else
            refreshSet->Open();
        refreshSet->First();
    }
}

void AddCallActionAt(const QString& actionCode, const QString& personCode,
                     const QString& assignedTo, double callNumber, const QString& comment,
                     THdbc& db, const QDateTime& moment) {
    const qint64 call = Whole(callNumber);
    // The MAX query gives the call's highest action number. The writer receives the number to try
    // and inserts with it.
    InsertWithNextNumber(
        db,
        QStringLiteral(
            "SELECT MAX(ACTNUMBER) AS NEXT_ACTION FROM QXACTION WHERE CALLNUMBER = :call"),
        {{QStringLiteral("call"), call}}, [&](qint64 next) {
            THstmt s(db);
            s.SetSQL(QStringLiteral(
                "INSERT INTO QXACTION "
                "(CALLNUMBER,ACT_CO,PERSON_CO,ASSIGNED,ACT_COMENT,ACT_DATE,ACTNUMBER,COMPLETED) "
                "VALUES (:call, :code, :person, :assigned, :comment, :now, :next, :now)"));
            s.ParamByName(QStringLiteral("call")) = call;
            s.ParamByName(QStringLiteral("code")) = actionCode;
            s.ParamByName(QStringLiteral("person")) = personCode;
            s.ParamByName(QStringLiteral("assigned")) = assignedTo;
            // ACT_COMENT takes at most 80 characters.
            s.ParamByName(QStringLiteral("comment")) = comment.left(80);
            // The same moment fills ACT_DATE and COMPLETED.
            s.ParamByName(QStringLiteral("now")) = moment;
            s.ParamByName(QStringLiteral("next")) = next;
            s.Execute();
        });
}

double QueueOutgoingMessage(const QString& userCode, const QString& contactCode,
                            const QString& subject, const QString& messageText,
                            const QString& method, THdbc& db, const QString& clientCode) {
    return QueueOutgoingMessage(userCode, contactCode, subject, messageText, method, db, clientCode,
                                SystemClock());
}

double QueueOutgoingMessage(const QString& userCode, const QString& contactCode,
                            const QString& subject, const QString& messageText,
                            const QString& method, THdbc& db, const QString& clientCode,
                            const TClock& clock) {
    TQueuedMessage message;
    // A message that MakeQueuedMessage declines is not stored, and 0 is returned; otherwise the
    // new message number is returned as a double.
    if (!MakeQueuedMessage(userCode, contactCode, subject, messageText, method, db, clientCode,
                           clock, message))
        return 0;
    return static_cast<double>(InsertQueuedMessage(db, message));
}

bool MakeQueuedMessage(const QString& userCode, const QString& contactCode, const QString& subject,
                       const QString& messageText, const QString& method, THdbc& db,
                       const QString& clientCode, const TClock& clock, TQueuedMessage& message) {
    QString system, address;
    // Only method E looks up an e-mail system and address; P needs neither.
    if (method == QLatin1String("E")) {
        auto read = [&](const QString& sql, const QString& code) {
            THstmt s(db);
            s.SetSQL(sql);
            s.ParamByName(QStringLiteral("code")) = code;
            // Only the client-scoped contact query has a client parameter, so it is bound only
            // there.
            if (s.ParamNames().contains(QStringLiteral("client")))
                s.ParamByName(QStringLiteral("client")) = clientCode.trimmed();
            s.Execute();
            // A missing row clears both values, so nothing from an earlier lookup survives.
            if (s.Fetch()) {
                system = s.Column(0).toString().trimmed();
                address = s.Column(1).toString().trimmed();
            } else {
                system.clear();
                address.clear();
            }
        };
        if (!contactCode.isEmpty()) {
            read(clientCode.trimmed().isEmpty()
                     ? QStringLiteral(
                           "select email_sys, email from qxclicon where clpercode = :code")
                     : QStringLiteral("select email_sys, email from qxclicon where clpercode = "
                                      ":code and cl_code = :client"),
                 contactCode);
        }
        // Runs after the contact lookup and replaces its result. With both codes given, the user's
        // system and address are used, or none when the user has no row.
        if (!userCode.isEmpty())
            read(QStringLiteral("select email_sys, email from qxusers where code = :code"),
                 userCode);
    }
    // Methods other than P and E are refused. E is also refused when either the system or the
    // address is blank.
    if (method != QLatin1String("P") && method != QLatin1String("E")) return false;
    if (method == QLatin1String("E") && (system.isEmpty() || address.isEmpty())) return false;
    // The subject is cut to 40 characters, and the message is dated now by the clock, seconds
    // zeroed.
    message = {userCode, contactCode, subject.left(40), messageText,
               method,   system,      address,          NowToTheMinute(clock)};
    return true;
}

qint64 InsertQueuedMessage(THdbc& db, const TQueuedMessage& message) {
    qint64 number = 0;
    InsertWithNextNumber(
        db, QStringLiteral("SELECT MAX(MSGNUM) FROM QXOUTMES"), {}, [&](qint64 next) {
            THstmt s(db);
            // One positional placeholder per TQueuedMessage column, matched by index to
            // Values(next).
            s.SetSQL(QStringLiteral("INSERT INTO QXOUTMES (%1) VALUES (%2)")
                         .arg(TQueuedMessage::Columns().join(QLatin1Char(',')),
                              QStringList(TQueuedMessage::Columns().size(), QStringLiteral("?"))
                                  .join(QLatin1Char(','))));
            const QVariantList values = message.Values(next);
            for (int i = 0; i < values.size(); ++i) s.Param(i) = values[i];
            s.Execute();
            // Records the number this insert used, which the function returns.
            number = next;
        });
    return number;
}

void UpdateSlaBalance(const QString& operation, THdbc& db, double callNumber, double slaNumber) {
    const qint64 call = Whole(callNumber);
    const QVariant total = SelectValue(
        db, QStringLiteral("select sum(act_cost) totalcost from qxaction where callnumber = :call"),
        {{QStringLiteral("call"), call}});
    // A call with no actions, or only null costs, charges 0.
    const double cost = (total.isValid() && !total.isNull()) ? total.toDouble() : 0.0;
    // ADD subtracts: with a summed cost of 150, each SLA loses one incident and 150 of remaining
    // cost. Any other operation adds them instead.
    const double sign = operation == QLatin1String("ADD") ? -1.0 : 1.0;
    QList<qint64> slas;
    // SLA number 0 means both SLAs stored on the call. A missing call row leaves the list empty,
    // and nothing is charged.
    if (Whole(slaNumber) == 0) {
        THstmt s(db);
        s.SetSQL(
            QStringLiteral("select covintsla, covextsla from qxcalls where callnumber = :call"));
        s.ParamByName(QStringLiteral("call")) = call;
        s.Execute();
        if (s.Fetch()) slas << s.Column(0).toLongLong() << s.Column(1).toLongLong();
    } else {
        slas << Whole(slaNumber);
    }
    for (qint64 sla : slas) {
        // A zero entry is an SLA slot the call does not use.
        if (sla == 0) continue;
        THstmt u(db);
        u.SetSQL(
            QStringLiteral("update qxslahed set remincindt = COALESCE(remincindt, 0) + :incident, "
                           "remaincost = COALESCE(remaincost, 0) + :cost where slanumber = :sla"));
        u.ParamByName(QStringLiteral("incident")) = static_cast<qint64>(sign);
        u.ParamByName(QStringLiteral("cost")) = sign * cost;
        u.ParamByName(QStringLiteral("sla")) = sla;
        u.Execute();
    }
}

QString SlaCoversDayCondition(const TSqlDialect& dialect) {
    auto zeroIfNull = [&dialect](const char* column) {
        return dialect.IfNull(QString::fromLatin1(column), QStringLiteral("0"));
    };
    // The day must fall between datefrom and dateto plus gracedays. An incident or cost limit of 0
    // means no limit; otherwise the remaining balance plus grace must be above 0, with nulls read
    // as 0. Incidents 10, remincindt 0 and graceincdt 1 give 1 and pass; with graceincdt 0 the sum
    // is 0 and the SLA is excluded.
    return QStringLiteral(
               "(qxslahed.datefrom <= :day AND %1 >= :day) AND ((%2 = 0 or %3 + %4 > 0) AND "
               "(%5 = 0 or %6 + %7 > 0))")
        .arg(dialect.DatePlusDays(QStringLiteral("qxslahed.dateto"), zeroIfNull("gracedays")),
             zeroIfNull("incidents"), zeroIfNull("remincindt"), zeroIfNull("graceincdt"),
             zeroIfNull("slacost"), zeroIfNull("remaincost"), zeroIfNull("gracecost"));
}

QStringList RecheckCallSlas(TOEDataSet& call, THdbc& db, const TSqlDialect& dialect) {
    QStringList notices;
    // The call number comes from the data set, but the SLA numbers are read from the stored row
    // below.
    const qint64 number = call.FieldByName(QStringLiteral("callnumber")).AsInteger();
    qint64 internal = 0, external = 0;
    {
        THstmt s(db);
        s.SetSQL(
            QStringLiteral("select covintsla, covextsla from qxcalls where callnumber = :call"));
        s.ParamByName(QStringLiteral("call")) = number;
        s.Execute();
        // An unknown call, or one with neither SLA set, gives no notices and changes nothing.
        if (!s.Fetch()) return notices;
        internal = s.Column(0).toLongLong();
        external = s.Column(1).toLongLong();
    }
    if (internal == 0 && external == 0) return notices;
    const QDateTime opened = call.FieldByName(QStringLiteral("dateopen")).AsDateTime();
    // Coverage is judged on the call's open day, or on today when the open date is invalid.
    const QDateTime day =
        opened.isValid() ? opened.date().startOfDay() : QDate::currentDate().startOfDay();
    const QString typeMajor = call.FieldByName(QStringLiteral("typemajr")).AsString().trimmed();
    const QString typeMinor = call.FieldByName(QStringLiteral("typeminr")).AsString().trimmed();

    TOEDataSet slas(&db);
    // Only the call's SLAs that are still in force on that day come back. One that does not come
    // back is never kept, so it is dropped below.
    slas.SetSQL(
        QStringLiteral("SELECT qxslahed.slanumber, slatype, vendor, datefrom, dateto, cvallpt, "
                       "cvallres, defreshrs, defsitehrs, defslvvhrs FROM qxslahed WHERE "
                       "(slanumber = :internal OR slanumber = :external) AND %1")
            .arg(SlaCoversDayCondition(dialect)));
    slas.ParamByName(QStringLiteral("internal")) = internal;
    slas.ParamByName(QStringLiteral("external")) = external;
    slas.ParamByName(QStringLiteral("day")) = day;
    slas.Open();
    bool keepInternal = false, keepExternal = false;
    for (slas.First(); !slas.Eof(); slas.Next()) {
        const qint64 sla = slas.FieldByName(QStringLiteral("slanumber")).AsInteger();
        // Coverage is tried in order until one test holds. cvallpt T covers every type. Otherwise
        // a qxsladpt row must match the call's major and minor type. Otherwise cvallres T with any
        // qxcalres row for the call covers it. Last, a qxsladrs rescode must match one of the
        // call's qxcalres res_code values.
        bool covers = slas.FieldByName(QStringLiteral("cvallpt")).AsString() == QLatin1String("T");
        if (!covers) {
            covers = SelectValue(db,
                                 QStringLiteral("select count(*) from qxsladpt where slanumber = "
                                                ":sla and majcode = :maj and mincode = :min"),
                                 {{QStringLiteral("sla"), sla},
                                  {QStringLiteral("maj"), typeMajor},
                                  {QStringLiteral("min"), typeMinor}})
                         .toLongLong() > 0;
        }
        if (!covers &&
            slas.FieldByName(QStringLiteral("cvallres")).AsString() == QLatin1String("T")) {
            covers =
                SelectValue(
                    db, QStringLiteral("select count(*) from qxcalres where callnumber = :call"),
                    {{QStringLiteral("call"), number}})
                    .toLongLong() > 0;
        }
        if (!covers) {
            covers = SelectValue(
                         db,
                         QStringLiteral(
                             "select count(*) from qxsladrs where slanumber = :sla and rescode in "
                             "(select res_code from qxcalres where callnumber = :call)"),
                         {{QStringLiteral("sla"), sla}, {QStringLiteral("call"), number}})
                         .toLongLong() > 0;
        }
        if (!covers) continue;
        // Both checks run, so one number stored in both columns keeps both.
        if (sla == internal) keepInternal = true;
        if (sla == external) keepExternal = true;
    }
    auto drop = [&](qint64 sla, const char* column, const char* kind) {
        THstmt u(db);
        // Sets the call's internal or external SLA column to 0 and adds a notice naming the kind
        // and the number.
        u.SetSQL(QStringLiteral("UPDATE QXCALLS SET %1 = 0 WHERE CALLNUMBER = :call")
                     .arg(QLatin1String(column)));
        u.ParamByName(QStringLiteral("call")) = number;
        u.Execute();
        notices << QStringLiteral(
                       "The changes made to this call make flagged %1 SLA number %2 to longer "
                       "relevant to this call\rThis association has been removed and the SLA "
                       "balances have been amended accordingly")
                       .arg(QLatin1String(kind))
                       .arg(sla);
    };
    // A set SLA that was not kept is dropped. Internal is checked first, so its notice comes
    // first.
    if (internal != 0 && !keepInternal) drop(internal, "COVINTSLA", "internal");
    if (external != 0 && !keepExternal) drop(external, "COVEXTSLA", "external");
    return notices;
}
