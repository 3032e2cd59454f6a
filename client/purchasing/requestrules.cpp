/*
 * Enforces the rules for purchase requests and orders. It refuses blank or negative quantities and
 * negative costs, and totals lines exactly with TMoney. It stores header totals only when they fit
 * the N(12,2) columns, and refuses a request that has already been decided. It checks a total
 * against the approver's limit. LinesTotal feeds StoredTotal, which adds a request's shipping and
 * tax, and StoreTotal writes the result. GenerateOrder copies a request and its lines into a new
 * order and stores the order's total before committing.
 */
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

// Whole digits of the totalcost columns (N(12,2)).
constexpr int kTotalDigits = 10;

QString HeaderTable(TLines lines) {
    return lines == TLines::Request ? QStringLiteral("qxprhead") : QStringLiteral("qxpohead");
}
QString KeyColumn(TLines lines) {
    return lines == TLines::Request ? QStringLiteral("prnumber") : QStringLiteral("ponumber");
}

void CheckNotNegative(TMoneyField field, const QVariant& value, const QString& prefix = {}) {
    if (!TMoney::Of(value).Negative()) return;
    const char* name = field == TMoneyField::UnitCost   ? "Unit Cost"
                       : field == TMoneyField::ShipCost ? "Shipping Cost"
                       : field == TMoneyField::Tax      ? "Tax"
                                                        : "Quantity";
    throw ELineRefused(field, prefix + QLatin1String(name) + QStringLiteral(" cannot be negative"));
}

void CheckLine(const QVariant& unitCost, const QVariant& quantity, const QString& prefix) {
    // The blank check must come first, because TMoney::Of reads blank text as 0 and would pass the
    // negative check.
    if (!quantity.isValid() || quantity.isNull() || quantity.toString().trimmed().isEmpty())
        throw ELineRefused(TMoneyField::Quantity,
                           prefix + QStringLiteral("Quantity cannot be left blank"));
    CheckNotNegative(TMoneyField::Quantity, quantity, prefix);
    CheckNotNegative(TMoneyField::UnitCost, unitCost, prefix);
}

}  // namespace

// The refused total appears in grouped form, for example "The total of 12,345,678,901.00 is more
// than can be stored".
ETotalTooLarge::ETotalTooLarge(TMoney total)
    : std::runtime_error(QStringLiteral("The total of %1 is more than can be stored - the largest "
                                        "total is 9,999,999,999.99")
                             .arg(total.Text())
                             .toStdString()) {}

ELineRefused::ELineRefused(TMoneyField field, const QString& text)
    : std::runtime_error(text.toStdString()), Field(field) {}

ERequestDecided::ERequestDecided(qint64 prNumber)
    : std::runtime_error(QStringLiteral("Purchase request %1 has been closed since it was shown - "
                                        "it cannot be changed")
                             .arg(prNumber)
                             .toStdString()) {}

EApprovalLimit::EApprovalLimit()
    : std::runtime_error(
          "You cannot approve this purchase request because the total is greater than your "
          "maximum approval limit") {}

// Each line's unitcost × qty is rounded to four decimals before it is added, so the total equals
// the sum of the rounded line amounts. No lines give 0.
TMoney LinesTotal(THdbc& db, TLines lines, qint64 number) {
    const bool request = lines == TLines::Request;
    TOEDataSet rows(&db);
    rows.SetSQL(QStringLiteral("select unitcost, qty from %1 where %2 = :number")
                    .arg(request ? QStringLiteral("qxprdetl") : QStringLiteral("qxpodetl"),
                         KeyColumn(lines)));
    rows.ParamByName(QStringLiteral("number")) = number;
    rows.Open();
    TMoney total;
    for (rows.First(); !rows.Eof(); rows.Next())
        total += TMoney::Of(rows.Fields(0).Value()).Times(rows.Fields(1).Value());
    return total;
}

TMoney RequestTotal(TMoney lines, const QVariant& shipCost, const QVariant& tax) {
    // A null ship cost or tax adds 0.
    return lines + TMoney::Of(shipCost) + TMoney::Of(tax);
}

TMoney ApprovalLimit(THdbc& db, const QString& userCode) {
    // A null maxapp reads as a limit of 0 through TMoney::Of.
    return TMoney::Of(SelectValue(db,
                                  QStringLiteral("select maxapp from qxusers where code = :user"),
                                  {{QStringLiteral("user"), userCode}}));
}

bool AnyRequestSubmittedTo(THdbc& db, const QString& userCode) {
    return SelectValue(db, QStringLiteral("select count(*) from qxprhead where reqto = :user"),
                       {{QStringLiteral("user"), userCode}})
               .toLongLong() > 0;
}

TMoney StoredTotal(THdbc& db, TLines lines, qint64 number) {
    const TMoney total = LinesTotal(db, lines, number);
    // An order's total is its lines alone. A request adds the shipcost and tax from its header,
    // and a request with no header row gets its lines' total.
    if (lines == TLines::Order) return total;
    THstmt s(db);
    s.SetSQL(QStringLiteral("select shipcost, tax from qxprhead where prnumber = :pr"));
    s.ParamByName(QStringLiteral("pr")) = number;
    s.Execute();
    if (!s.Fetch()) return total;
    return RequestTotal(total, s.Column(0), s.Column(1));
}

TMoney StoreTotal(THdbc& db, TLines lines, qint64 number) {
    const TMoney total = StoredTotal(db, lines, number);
    // The check happens before the update, so a total that is too large leaves the header
    // untouched.
    if (!total.FitsColumn(kTotalDigits)) throw ETotalTooLarge(total);
    Exec(db,
         QStringLiteral("update %1 set totalcost = :total where %2 = :number")
             .arg(HeaderTable(lines), KeyColumn(lines)),
         {{QStringLiteral("total"), total.ToDouble()}, {QStringLiteral("number"), number}});
    return total;
}

void CheckLineValues(const QVariant& unitCost, const QVariant& quantity) {
    CheckLine(unitCost, quantity, QString());
}

void LockUndecidedRequest(THdbc& db, qint64 prNumber) {
    THstmt s(db);
    // SQLite has no "for update" clause, so the row lock is asked for only on other databases.
    s.SetSQL(QStringLiteral("select appby, approved from qxprhead where prnumber = :pr%1")
                 .arg(db.IsSqlite() ? QString() : QStringLiteral(" for update")));
    s.ParamByName(QStringLiteral("pr")) = prNumber;
    s.Execute();
    // A missing request counts as decided, as does a non-blank appby or approved.
    if (!s.Fetch() || !s.Column(0).toString().trimmed().isEmpty() ||
        !s.Column(1).toString().trimmed().isEmpty())
        throw ERequestDecided(prNumber);
}

void CheckApprovalLimit(TMoney total, TMoney limit) {
    // A total exactly equal to the limit is allowed.
    if (total > limit) throw EApprovalLimit();
}

TMoney CheckApproval(THdbc& db, qint64 prNumber, const QVariant& shipCost, const QVariant& tax,
                     TMoney limit) {
    THstmt s(db);
    s.SetSQL(QStringLiteral(
        "select prlineno, unitcost, qty from qxprdetl where prnumber = :pr order by prlineno"));
    s.ParamByName(QStringLiteral("pr")) = prNumber;
    s.Execute();
    TMoney lines;
    // Lines are checked in line order, so the first bad line is the one reported.
    while (s.Fetch()) {
        const QVariant unitCost = s.Column(1);
        const QVariant quantity = s.Column(2);
        CheckLine(unitCost, quantity, QStringLiteral("Line %1: ").arg(s.Column(0).toLongLong()));
        lines += TMoney::Of(unitCost).Times(quantity);
    }
    // Shipping and tax are checked after the lines, and the limit is compared with the total that
    // includes them.
    CheckNotNegative(TMoneyField::ShipCost, shipCost);
    CheckNotNegative(TMoneyField::Tax, tax);
    const TMoney total = RequestTotal(lines, shipCost, tax);
    CheckApprovalLimit(total, limit);
    return total;
}

qint64 GenerateOrder(THdbc& db, const TSqlDialect& dialect, const TOrderRequest& request) {
    // Every write below belongs to this transaction, which is committed only after all the lines
    // and the total are stored.
    TTransaction transaction(db, TTransaction::kJoinOpen);
    // The new order number is taken from the "l_pono" counter.
    const qint64 po = TakeCounter(db, dialect, QStringLiteral("l_pono"));
    // The new header always starts with status 'O' and an empty clipercode; the other values come
    // from the request.
    Exec(db,
         QStringLiteral("insert into qxpohead (ponumber, comments, podate, datereq, orderedby, "
                        "vendcode, shipping, terms, shipcost, tax, status, clipercode) values "
                        "(:po, :comments, :podate, :datereq, :orderedby, :vendcode, :shipping, "
                        ":terms, :shipcost, :tax, 'O', '')"),
         {{QStringLiteral("po"), po},
          {QStringLiteral("comments"), request.AppComment},
          {QStringLiteral("podate"), request.PrDate},
          {QStringLiteral("datereq"), request.DateReq},
          {QStringLiteral("orderedby"), request.Req},
          {QStringLiteral("vendcode"), request.VendCode},
          {QStringLiteral("shipping"), request.Shipping},
          {QStringLiteral("terms"), request.Terms},
          {QStringLiteral("shipcost"), request.ShipCost},
          {QStringLiteral("tax"), request.Tax}});

    TOEDataSet lines(&db);
    lines.SetSQL(QStringLiteral("select * from qxprdetl where prnumber = :pr order by prlineno"));
    lines.ParamByName(QStringLiteral("pr")) = request.PrNumber;
    lines.Open();
    // The order number and line number are bound per line, and resalloc is always the literal 0.
    QStringList columns{QStringLiteral("ponumber"), QStringLiteral("polineno"),
                        QStringLiteral("resalloc")};
    QStringList markers{QStringLiteral(":ponumber"), QStringLiteral(":polineno"),
                        QStringLiteral("0")};
    for (const char* c : kCopiedColumns) {
        columns << QString::fromLatin1(c);
        markers << QLatin1Char(':') + QString::fromLatin1(c);
    }
    // One insert statement is prepared and reused for every line.
    THstmt insert(db);
    insert.SetSQL(QStringLiteral("insert into qxpodetl (%1) values (%2)")
                      .arg(columns.join(QStringLiteral(", ")), markers.join(QStringLiteral(", "))));
    for (lines.First(); !lines.Eof(); lines.Next()) {
        insert.ParamByName(QStringLiteral("ponumber")) = po;
        // Each order line keeps its request line's number.
        insert.ParamByName(QStringLiteral("polineno")) =
            lines.FieldByName(QStringLiteral("prlineno")).Value();
        for (const char* c : kCopiedColumns) {
            const QString name = QString::fromLatin1(c);
            insert.ParamByName(name) = lines.FieldByName(name).Value();
        }
        insert.Execute();
    }
    // An order total too large for its column throws ETotalTooLarge here, before Commit.
    StoreTotal(db, TLines::Order, po);
    transaction.Commit();
    return po;
}
