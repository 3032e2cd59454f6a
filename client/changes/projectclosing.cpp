/*
 * Closes a change project and, when the settings row's option asks for it, also closes the
 * project's open calls. ProjectCallOption reads that option and ClosingClosesCalls tests it.
 * OpenProjectCalls lists the calls still open under OpenCallCondition. CloseProject reads that
 * list first, then opens one transaction that writes the status and passes a close request for
 * every listed call to CloseCalls. It commits only after both.
 */
#include "client/changes/projectclosing.h"

#include "framework/calls/callsclosing.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/exec.h"
#include "platform/odbc/field.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/selectvalue.h"

QString ProjectCallOption(THdbc& db) {
    return SelectValue(db, QStringLiteral("select calls_cmop from qxcontrl"))
        .toString()
        .trimmed()
        .toUpper();
}

bool ClosingClosesCalls(const QString& option) {
    // The value is trimmed and upper-cased again, so a raw value works too: " c " gives "C" and
    // true, while "B" or "" gives false.
    const QString o = option.trimmed().toUpper();
    return o == QLatin1String("C") || o == QLatin1String("D") || o == QLatin1String("E");
}

bool ProjectClosable(const QString& status) {
    const QString s = status.trimmed();
    // For example, "" and " done " are not closable, and any other non-empty status is.
    return !s.isEmpty() && s.compare(QLatin1String("DONE"), Qt::CaseInsensitive) != 0;
}

QList<double> OpenProjectCalls(THdbc& db, double projectNumber) {
    TOEDataSet rows(&db);
    rows.SetSQL(QStringLiteral("select callnumber from qxcalls where cmnumber = :cmnumber and %1 "
                               "order by callnumber")
                    .arg(OpenCallCondition()));
    rows.ParamByName(QStringLiteral("cmnumber")) = projectNumber;
    rows.Open();
    QList<double> out;
    for (rows.First(); !rows.Eof(); rows.Next())
        out.append(rows.FieldByName(QStringLiteral("callnumber")).AsFloat());
    return out;
}

QList<double> CloseProject(THdbc& db, const TProjectClose& close) {
    // The list is read before the transaction opens. Under any other option the list is empty, so
    // no call is closed and an empty list is returned.
    const QList<double> calls = ClosingClosesCalls(ProjectCallOption(db))
                                    ? OpenProjectCalls(db, close.ProjectNumber)
                                    : QList<double>();
    TTransaction transaction(db);
    Exec(db, QStringLiteral("update qxcm set status = :status where cmnumber = :cmnumber"),
         {{QStringLiteral("status"), close.Status},
          {QStringLiteral("cmnumber"), close.ProjectNumber}});
    QList<TCloseCallRequest> requests;
    for (double call : calls) {
        TCloseCallRequest r;
        r.CallNumber = call;
        r.UserCode = close.UserCode;
        r.Resolution = QStringLiteral("Call Closed by CM Project Closure");
        r.DateClose = close.Moment;
        r.ActionMoment = close.Moment;
        requests << r;
    }
    // CloseCalls runs inside the same transaction, so a refused close also undoes the status
    // update above.
    CloseCalls(db, requests);
    transaction.Commit();
    return calls;
}
