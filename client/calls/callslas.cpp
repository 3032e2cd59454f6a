/*
 * Finds the SLAs that could cover a call and sets or clears the SLA a call applies.
 * FindCallSlaRows reads the call, then the SLA headers for its client or with a vendor set that
 * meet the day condition, plus the SLAs the call already names. It expands each one into rows for
 * call types and resources, with hours taken from the line or, where that is null, from the
 * header's defaults. CoverOf turns a chosen row back into the flag and resource code that
 * ApplyCallSla writes. ApplyCallSla and RemoveCallSla each run in one transaction and, for a
 * closed call, move its SLA balance through UpdateSlaBalance.
 */
#include "client/calls/callslas.h"

#include <QDateTime>
#include <QVariant>

#include "framework/calls/callroutines.h"
#include "framework/sql/fullname.h"
#include "framework/sql/sqldialect.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/exec.h"
#include "platform/odbc/field.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/selectrows.h"
#include "platform/odbc/selectvalue.h"

namespace {

// Begins the WhatCovered text of a resource row; CoverOf strips it to get the resource code back,
// so both sides must use this constant.
const QString kResourcePrefix = QStringLiteral("Resource : ");

QString Trimmed(TOEDataSet& d, const char* field) {
    return d.FieldByName(QString::fromLatin1(field)).AsString().trimmed();
}

// A null line value falls back to the header's default column; for example, a null respnd_hrs with
// defreshrs 4 gives 4. A line value of 0 is not null and is kept.
double NonNullValue(TOEDataSet& line, const char* lineField, TOEDataSet& header,
                    const char* defaultField) {
    const TField& f = line.FieldByName(QString::fromLatin1(lineField));
    return f.IsNull() ? header.FieldByName(QString::fromLatin1(defaultField)).AsFloat()
                      : f.AsFloat();
}

// The status is trimmed and upper-cased, so "c " counts as closed.
bool CallIsClosed(THdbc& db, qint64 call) {
    return SelectValue(db, QStringLiteral("select stat from qxcalls where callnumber = :call"),
                       {{QStringLiteral("call"), call}})
               .toString()
               .trimmed()
               .toUpper() == QLatin1String("C");
}

// The columns of the internal or external SLA of a call.
struct TSlaColumns {
    const char* sla;
    const char* flag;
    const char* resource;
};
// These names go into SQL text, so they come only from these fixed literals, internal and
// external.
TSlaColumns ColumnsOf(bool internal) {
    return internal ? TSlaColumns{"covintsla", "icovcalltp", "icovresour"}
                    : TSlaColumns{"covextsla", "ecovcalltp", "ecovresour"};
}

// One update writes the number, cover flag and resource of one side; the other side's columns are
// left as they are.
void SetCallSla(THdbc& db, qint64 call, bool internal, qint64 sla, const QString& flag,
                const QString& resource) {
    const TSlaColumns c = ColumnsOf(internal);
    Exec(db,
         QStringLiteral("update qxcalls set %1 = :sla, %2 = :flag, %3 = :resource "
                        "where callnumber = :call")
             .arg(QLatin1String(c.sla), QLatin1String(c.flag), QLatin1String(c.resource)),
         {{QStringLiteral("sla"), sla},
          {QStringLiteral("flag"), flag},
          {QStringLiteral("resource"), resource},
          {QStringLiteral("call"), call}});
}

}  // namespace

QList<TCallSlaRow> FindCallSlaRows(THdbc& db, const TSqlDialect& dialect, qint64 callNumber) {
    QList<TCallSlaRow> rows;
    TOEDataSet call(&db);
    call.SetSQL(
        QStringLiteral("select covintsla, covextsla, dateopen, client_co, typemajr, typeminr "
                       "from qxcalls where callnumber = :call"));
    call.ParamByName(QStringLiteral("call")) = callNumber;
    call.Open();
    // A call number with no row gives an empty list.
    if (call.IsEmpty()) return rows;
    const qint64 internal = call.FieldByName(QStringLiteral("covintsla")).AsInteger();
    const qint64 external = call.FieldByName(QStringLiteral("covextsla")).AsInteger();
    const QDateTime opened = call.FieldByName(QStringLiteral("dateopen")).AsDateTime();
    // Without an open date, today is used; either way the time is dropped, so the day parameter is
    // always midnight.
    const QDateTime day =
        opened.isValid() ? opened.date().startOfDay() : QDate::currentDate().startOfDay();

    TOEDataSet slas(&db);
    // The first branch takes SLAs for the call's client, or with any vendor, that meet the day
    // condition. The second adds the call's own SLAs even when they no longer cover the day, so
    // they still show. slanumber <> 0 keeps an unset side (0) from matching.
    slas.SetSQL(
        QStringLiteral("select slanumber, slatype, vendor, datefrom, dateto, cvallpt, cvallres, "
                       "defreshrs, defsitehrs, defslvvhrs from qxslahed where "
                       "(%1 and (client = :client or %2 <> '')) "
                       "or (slanumber <> 0 and (slanumber = :internal or slanumber = :external)) "
                       "order by slanumber")
            .arg(SlaCoversDayCondition(dialect),
                 dialect.IfNull(QStringLiteral("vendor"), QStringLiteral("''"))));
    slas.ParamByName(QStringLiteral("day")) = day;
    slas.ParamByName(QStringLiteral("client")) = Trimmed(call, "client_co");
    slas.ParamByName(QStringLiteral("internal")) = internal;
    slas.ParamByName(QStringLiteral("external")) = external;
    slas.Open();

    TOEDataSet types(&db);
    types.SetSQL(QStringLiteral(
        "select respnd_hrs, onsite_hrs, resolv_hrs from qxsladpt where slanumber = :sla "
        "and majcode = :major and mincode = :minor order by slalineno"));
    TOEDataSet resources(&db);
    resources.SetSQL(QStringLiteral(
        "select rescode, respnd_hrs, onsite_hrs, resolv_hrs from qxsladrs where slanumber = :sla "
        "and rescode in (select res_code from qxcalres where callnumber = :call) "
        "order by slalineno"));
    // Counted once before the loop; it decides whether an all-resources SLA gives a row.
    const bool callHasResources =
        SelectValue(db, QStringLiteral("select count(*) from qxcalres where callnumber = :call"),
                    {{QStringLiteral("call"), callNumber}})
            .toLongLong() > 0;

    for (slas.First(); !slas.Eof(); slas.Next()) {
        TCallSlaRow base;
        base.SlaNumber = slas.FieldByName(QStringLiteral("slanumber")).AsInteger();
        // Applied marks an SLA that one side of the call already names.
        base.Applied = base.SlaNumber == internal || base.SlaNumber == external;
        // slatype "C" marks an internal SLA; any other value counts as external.
        base.Internal = Trimmed(slas, "slatype") == QLatin1String("C");
        base.Vendor = Trimmed(slas, "vendor");
        // Adds one row with the header's default hours only.
        auto defaults = [&](const QString& what) {
            TCallSlaRow r = base;
            r.WhatCovered = what;
            r.RespondHours = slas.FieldByName(QStringLiteral("defreshrs")).AsFloat();
            r.VisitHours = slas.FieldByName(QStringLiteral("defsitehrs")).AsFloat();
            r.ResolveHours = slas.FieldByName(QStringLiteral("defslvvhrs")).AsFloat();
            rows << r;
        };
        // Adds one row per line, each hour falling back to the header's default when null.
        auto fromLine = [&](TOEDataSet& line, const QString& what) {
            TCallSlaRow r = base;
            r.WhatCovered = what;
            r.RespondHours = NonNullValue(line, "respnd_hrs", slas, "defreshrs");
            r.VisitHours = NonNullValue(line, "onsite_hrs", slas, "defsitehrs");
            r.ResolveHours = NonNullValue(line, "resolv_hrs", slas, "defslvvhrs");
            rows << r;
        };
        // An all-types SLA gives one "All Call Types" row; otherwise there is one row per qxsladpt
        // line matching the call's major and minor type, and none if no line matches.
        if (Trimmed(slas, "cvallpt") == QLatin1String("T")) {
            defaults(QStringLiteral("All Call Types"));
        } else {
            // Closing first lets the statement run again with this SLA's parameters.
            types.Close();
            types.ParamByName(QStringLiteral("sla")) = base.SlaNumber;
            types.ParamByName(QStringLiteral("major")) = Trimmed(call, "typemajr");
            types.ParamByName(QStringLiteral("minor")) = Trimmed(call, "typeminr");
            types.Open();
            for (types.First(); !types.Eof(); types.Next())
                fromLine(types, QStringLiteral("Call Type"));
        }
        // An all-resources SLA gives a row only when the call has resources; otherwise there is
        // one row per SLA resource line whose code is among the call's. An SLA may thus give no
        // rows, or rows of both kinds.
        if (Trimmed(slas, "cvallres") == QLatin1String("T")) {
            if (callHasResources) defaults(QStringLiteral("All Resources"));
        } else {
            resources.Close();
            resources.ParamByName(QStringLiteral("sla")) = base.SlaNumber;
            resources.ParamByName(QStringLiteral("call")) = callNumber;
            resources.Open();
            for (resources.First(); !resources.Eof(); resources.Next())
                fromLine(resources, kResourcePrefix + Trimmed(resources, "rescode"));
        }
    }
    return rows;
}

// The left joins keep a resource with no current contact in the list, with null contact and client
// columns.
QString CallResourcesStatement(const TSqlDialect& dialect) {
    return QStringLiteral(
               "select t.rtypedesc, cr.res_code, r.resdesc, cr.comments, c.clname, "
               "%1 fullname, r.manufact, r.purchased, r.serial "
               "from qxcalres cr join qxresour r on r.code = cr.res_code "
               "join qxrestyp t on t.code = r.restycode "
               "left join qxclicon p on p.clpercode = r.curclper and p.cl_code = r.curcl "
               "left join qxclient c on c.code = p.cl_code "
               "where cr.callnumber = :call order by cr.res_code")
        .arg(FullNameExpression(dialect, QStringLiteral("p"), QStringLiteral("surname")));
}

TRows ReadCallResources(THdbc& db, const TSqlDialect& dialect, qint64 callNumber) {
    return SelectRows(db, CallResourcesStatement(dialect), {{QStringLiteral("call"), callNumber}});
}

// Example: "Resource : PC01" gives flag "F" and code "PC01"; "Call Type" gives "T" with no code;
// "All Call Types" and "All Resources" give "F" with no code.
TCallSlaCover CoverOf(const TCallSlaRow& row) {
    TCallSlaCover cover;
    cover.Internal = row.Internal;
    cover.CoverFlag =
        row.WhatCovered == QLatin1String("Call Type") ? QStringLiteral("T") : QStringLiteral("F");
    if (row.WhatCovered.startsWith(kResourcePrefix))
        cover.ResourceCode = row.WhatCovered.mid(kResourcePrefix.size()).trimmed();
    return cover;
}

// A null column reads as 0, which the callers take as no SLA applied.
qint64 AppliedCallSla(THdbc& db, qint64 callNumber, bool internal) {
    return SelectValue(db,
                       QStringLiteral("select %1 from qxcalls where callnumber = :call")
                           .arg(QLatin1String(ColumnsOf(internal).sla)),
                       {{QStringLiteral("call"), callNumber}})
        .toLongLong();
}

// For a closed call, the old SLA's balance is removed before the new one's is added, both inside
// the transaction. Reapplying the same SLA removes and re-adds it; for an open call, only the
// columns change.
void ApplyCallSla(THdbc& db, qint64 callNumber, qint64 slaNumber, const TCallSlaCover& cover) {
    TTransaction transaction(db);
    const bool closed = CallIsClosed(db, callNumber);
    const qint64 old = AppliedCallSla(db, callNumber, cover.Internal);
    if (closed && old != 0) UpdateSlaBalance(QStringLiteral("REMOVE"), db, callNumber, old);
    SetCallSla(db, callNumber, cover.Internal, slaNumber, cover.CoverFlag, cover.ResourceCode);
    if (closed) UpdateSlaBalance(QStringLiteral("ADD"), db, callNumber, slaNumber);
    transaction.Commit();
}

// The number becomes 0 and the flag and resource empty; a balance is removed only when a closed
// call had an SLA.
void RemoveCallSla(THdbc& db, qint64 callNumber, bool internal) {
    TTransaction transaction(db);
    const qint64 old = AppliedCallSla(db, callNumber, internal);
    if (old != 0 && CallIsClosed(db, callNumber))
        UpdateSlaBalance(QStringLiteral("REMOVE"), db, callNumber, old);
    SetCallSla(db, callNumber, internal, 0, QString(), QString());
    transaction.Commit();
}
