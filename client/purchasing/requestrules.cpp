#include "client/purchasing/requestrules.h"

#include "framework/sql/counters.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/exec.h"
#include "platform/odbc/field.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "platform/odbc/selectvalue.h"

namespace {

// Columns copied as they are from a request line to its order line.
const char* const kCopiedColumns[] = {"qty",        "itemcode",   "itemdesc", "unitcost",
                                      "callnumber", "manufact",   "comments", "cmnumber",
                                      "budgetcode", "costcentre", "restycode"};

}  // namespace

EApprovalLimit::EApprovalLimit()
    : std::runtime_error(
          "You cannot approve this purchase request because the total is greater than your "
          "maximum approval limit") {}

TMoney LinesTotal(THdbc& db, TLines lines, qint64 number) {
    const bool request = lines == TLines::Request;
    TOEDataSet rows(&db);
    rows.SetSQL(QStringLiteral("select unitcost, qty from %1 where %2 = :number")
                    .arg(request ? QStringLiteral("qxprdetl") : QStringLiteral("qxpodetl"),
                         request ? QStringLiteral("prnumber") : QStringLiteral("ponumber")));
    rows.ParamByName(QStringLiteral("number")) = number;
    rows.Open();
    TMoney total;
    for (rows.First(); !rows.Eof(); rows.Next())
        total += TMoney::Of(rows.Fields(0).Value()).Times(rows.Fields(1).Value());
    return total;
}

TMoney RequestTotal(TMoney lines, const QVariant& shipCost, const QVariant& tax) {
    return lines + TMoney::Of(shipCost) + TMoney::Of(tax);
}

TMoney ApprovalLimit(THdbc& db, const QString& userCode) {
    return TMoney::Of(SelectValue(db,
                                  QStringLiteral("select maxapp from qxusers where code = :user"),
                                  {{QStringLiteral("user"), userCode}}));
}

bool AnyRequestSubmittedTo(THdbc& db, const QString& userCode) {
    return SelectValue(db, QStringLiteral("select count(*) from qxprhead where reqto = :user"),
                       {{QStringLiteral("user"), userCode}})
               .toLongLong() > 0;
}

void StoreRequestTotal(THdbc& db, qint64 prNumber, TMoney total) {
    Exec(db, QStringLiteral("update qxprhead set totalcost = :total where prnumber = :pr"),
         {{QStringLiteral("total"), total.ToDouble()}, {QStringLiteral("pr"), prNumber}});
}

void CheckApprovalLimit(TMoney total, TMoney limit) {
    if (total > limit) throw EApprovalLimit();
}

qint64 GenerateOrder(THdbc& db, const TSqlDialect& dialect, const TOrderRequest& request) {
    TTransaction transaction(db, TTransaction::kJoinOpen);
    const qint64 po = TakeCounter(db, dialect, QStringLiteral("l_pono"));
    Exec(db,
         QStringLiteral("insert into qxpohead (ponumber, comments, podate, datereq, orderedby, "
                        "vendcode, totalcost, status, clipercode) values (:po, :comments, "
                        ":podate, :datereq, :orderedby, :vendcode, :total, 'O', '')"),
         {{QStringLiteral("po"), po},
          {QStringLiteral("comments"), request.AppComment},
          {QStringLiteral("podate"), request.PrDate},
          {QStringLiteral("datereq"), request.DateReq},
          {QStringLiteral("orderedby"), request.Req},
          {QStringLiteral("vendcode"), request.VendCode},
          {QStringLiteral("total"), request.Total.ToDouble()}});

    TOEDataSet lines(&db);
    lines.SetSQL(QStringLiteral("select * from qxprdetl where prnumber = :pr order by prlineno"));
    lines.ParamByName(QStringLiteral("pr")) = request.PrNumber;
    lines.Open();
    QStringList columns{QStringLiteral("ponumber"), QStringLiteral("polineno"),
                        QStringLiteral("resalloc")};
    QStringList markers{QStringLiteral(":ponumber"), QStringLiteral(":polineno"),
                        QStringLiteral("0")};
    for (const char* c : kCopiedColumns) {
        columns << QString::fromLatin1(c);
        markers << QLatin1Char(':') + QString::fromLatin1(c);
    }
    THstmt insert(db);
    insert.SetSQL(QStringLiteral("insert into qxpodetl (%1) values (%2)")
                      .arg(columns.join(QStringLiteral(", ")), markers.join(QStringLiteral(", "))));
    for (lines.First(); !lines.Eof(); lines.Next()) {
        insert.ParamByName(QStringLiteral("ponumber")) = po;
        insert.ParamByName(QStringLiteral("polineno")) =
            lines.FieldByName(QStringLiteral("prlineno")).Value();
        for (const char* c : kCopiedColumns) {
            const QString name = QString::fromLatin1(c);
            insert.ParamByName(name) = lines.FieldByName(name).Value();
        }
        insert.Execute();
    }
    transaction.Commit();
    return po;
}
