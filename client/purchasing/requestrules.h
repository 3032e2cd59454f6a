// What a purchase request is decided by, without a window: the exact sum of
// a request's or an order's lines, the user's approval limit, whether any
// request is submitted to the user, and the order an approved request
// becomes.
//
//   TMoney total = RequestTotal(LinesTotal(db, TLines::Request, 5), shipcost, tax);
//   if (total > ApprovalLimit(db, "JANE")) refuse...
//   TTransaction t(db);
//   qint64 po = GenerateOrder(db, dialect, {5, comment, date, required, "JANE", "ACME", total});
#pragma once

#include <QString>
#include <QVariant>
#include <stdexcept>

#include "client/purchasing/money.h"

class THdbc;
class TSqlDialect;

enum class TLines { Request, Order };

// The sum of unitcost x qty over the lines of a request or order (NULLs and
// no lines count as 0).
TMoney LinesTotal(THdbc& db, TLines lines, qint64 number);
// A request's total: its lines plus shipping cost and tax (NULL as 0).
TMoney RequestTotal(TMoney lines, const QVariant& shipCost, const QVariant& tax);
// qxusers.maxapp of the user; 0 when the user is not found.
TMoney ApprovalLimit(THdbc& db, const QString& userCode);
// Any request at all names the user in reqto (decided ones too).
bool AnyRequestSubmittedTo(THdbc& db, const QString& userCode);
// Keeps the request's total in qxprhead.totalcost.
void StoreRequestTotal(THdbc& db, qint64 prNumber, TMoney total);

// The request's total is above the approver's limit.
class EApprovalLimit : public std::runtime_error {
public:
    EApprovalLimit();
};
// Raises EApprovalLimit when total > limit.
void CheckApprovalLimit(TMoney total, TMoney limit);

// The header values of the request an order is made from (as the request
// window holds them, edits included).
struct TOrderRequest {
    qint64 PrNumber = 0;
    QVariant AppComment;
    QVariant PrDate;
    QVariant DateReq;
    QVariant Req;
    QVariant VendCode;
    TMoney Total;
};

// Takes the next order number (l_pono) and writes the order header (status
// 'O') and a copy of every line of the request (resalloc 0), in the
// caller's transaction when one is open, else in its own. Returns the
// order number.
qint64 GenerateOrder(THdbc& db, const TSqlDialect& dialect, const TOrderRequest& request);
