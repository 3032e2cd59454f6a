/*
 * Sets the select statement and the update target (table and key columns) on data sets for
 * purchase requests, orders, their lines, vendors, vendor contacts, budgets and cost centres.
 * Callers bind the named parameters and open the set afterwards.
 */
#include "client/purchasing/purchaserows.h"

#include "platform/odbc/dataset.h"

namespace {

// The lines of one request or order with their total and joined names.
QString LinesStatement(const char* table, const char* key, const char* lineNo) {
    // The left joins keep a line whose manufacturer, budget or cost centre has no match, with null
    // names. For example, qxprdetl, prnumber and prlineno give "where d.prnumber = :prnumber order
    // by d.prlineno".
    return QStringLiteral(
               "select d.*, d.unitcost * d.qty as totalcost, m.name, b.budgetdesc, c.ccdesc "
               "from %1 d left join qxmanfct m on m.code = d.manufact "
               "left join qxbudget b on b.code = d.budgetcode "
               "left join qxccent c on c.code = d.costcentre "
               "where d.%2 = :%2 order by d.%3")
        .arg(QLatin1String(table), QLatin1String(key), QLatin1String(lineNo));
}

void PrepareCodeTable(TOEDataSet& rows, const QString& table) {
    rows.SetSQL(QStringLiteral("select * from %1 order by code").arg(table));
    // Code tables are written back by their code column alone.
    rows.SetUpdateTarget(table, {QStringLiteral("code")});
}

}  // namespace

void PrepareRequests(TOEDataSet& rows) {
    rows.SetSQL(QStringLiteral("select * from qxprhead order by prnumber desc"));
    rows.SetUpdateTarget(QStringLiteral("qxprhead"), {QStringLiteral("prnumber")});
}

void PrepareRequestsSubmittedTo(TOEDataSet& rows) {
    rows.SetSQL(
        QStringLiteral("select * from qxprhead where reqto = :user order by prnumber desc"));
    rows.SetUpdateTarget(QStringLiteral("qxprhead"), {QStringLiteral("prnumber")});
}

void PrepareRequestLines(TOEDataSet& rows) {
    rows.SetSQL(LinesStatement("qxprdetl", "prnumber", "prlineno"));
    // A line is identified by its header number together with its line number.
    rows.SetUpdateTarget(QStringLiteral("qxprdetl"),
                         {QStringLiteral("prnumber"), QStringLiteral("prlineno")});
}

void PrepareOrders(TOEDataSet& rows) {
    rows.SetSQL(QStringLiteral("select * from qxpohead order by ponumber desc"));
    rows.SetUpdateTarget(QStringLiteral("qxpohead"), {QStringLiteral("ponumber")});
}

void PrepareOrderLines(TOEDataSet& rows) {
    rows.SetSQL(LinesStatement("qxpodetl", "ponumber", "polineno"));
    rows.SetUpdateTarget(QStringLiteral("qxpodetl"),
                         {QStringLiteral("ponumber"), QStringLiteral("polineno")});
}

void PrepareVendors(TOEDataSet& rows) { PrepareCodeTable(rows, QStringLiteral("qxvendor")); }

void PrepareVendorContacts(TOEDataSet& rows) {
    rows.SetSQL(QStringLiteral(
        "select * from qxvndcnt where vndrcode = :vndrcode order by surname, firstname, code"));
    // A contact's key pairs its own code with its vendor's code.
    rows.SetUpdateTarget(QStringLiteral("qxvndcnt"),
                         {QStringLiteral("code"), QStringLiteral("vndrcode")});
}

void PrepareBudgets(TOEDataSet& rows) { PrepareCodeTable(rows, QStringLiteral("qxbudget")); }

void PrepareCostCentres(TOEDataSet& rows) { PrepareCodeTable(rows, QStringLiteral("qxccent")); }

// These names must stay in step with the aliases and joined columns LinesStatement selects.
QStringList LineDisplayColumns() {
    return {QStringLiteral("totalcost"), QStringLiteral("name"), QStringLiteral("budgetdesc"),
            QStringLiteral("ccdesc")};
}
