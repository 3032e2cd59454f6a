// The rows the purchasing windows browse and edit, each set up on a data set
// before it is opened: purchase requests (qxprhead, newest first, all or
// those submitted to :user) with their lines (qxprdetl of :prnumber);
// purchase orders (qxpohead, newest first) with their lines (qxpodetl of
// :ponumber); vendors (qxvendor) with their contacts (qxvndcnt of
// :vndrcode, by surname); budgets and cost centres in code order. The lines
// come with their total (unitcost x qty as totalcost) and the names of
// their manufacturer, budget and cost centre, which are shown, not written
// (LineDisplayColumns).
//
//   TOEDataSet lines(&db);
//   PrepareRequestLines(lines);
//   lines.ParamByName("prnumber") = 5;
//   lines.Open();
#pragma once

#include <QStringList>

class TOEDataSet;

void PrepareRequests(TOEDataSet& rows);
// The requests submitted to :user for approval.
void PrepareRequestsSubmittedTo(TOEDataSet& rows);
void PrepareRequestLines(TOEDataSet& rows);
void PrepareOrders(TOEDataSet& rows);
void PrepareOrderLines(TOEDataSet& rows);
void PrepareVendors(TOEDataSet& rows);
void PrepareVendorContacts(TOEDataSet& rows);
void PrepareBudgets(TOEDataSet& rows);
void PrepareCostCentres(TOEDataSet& rows);
// The joined columns of request and order lines.
QStringList LineDisplayColumns();
