// What a purchase request is decided by, without a window: the exact sum of
// a request's or an order's lines, the values a line may hold, the user's
// approval limit checked against the stored lines, whether any request is
// submitted to the user, the request that stays undecided while it is
// written, and the order an approved request becomes.
//
//   TTransaction t(db);
//   LockUndecidedRequest(db, 5);                  // ERequestDecided
//   TMoney total = CheckApproval(db, 5, shipcost, tax, ApprovalLimit(db, "JANE"));
//   qint64 po = GenerateOrder(db, dialect, {5, comment, date, required, "JANE", "ACME", ...});
//   StoreTotal(db, TLines::Request, 5);
//   t.Commit();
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
// The total as stored values make it: a request's lines with its shipping
// cost and tax, an order's lines alone.
TMoney StoredTotal(THdbc& db, TLines lines, qint64 number);
// Writes StoredTotal into the request's or order's totalcost and returns
// it; ETotalTooLarge when the column cannot hold it.
TMoney StoreTotal(THdbc& db, TLines lines, qint64 number);

// A total beyond what totalcost holds.
class ETotalTooLarge : public std::runtime_error {
public:
    explicit ETotalTooLarge(TMoney total);
};

// The value of a line, or of a request's header, that cannot be taken.
enum class TMoneyField { Quantity, UnitCost, ShipCost, Tax };
class ELineRefused : public std::runtime_error {
public:
    ELineRefused(TMoneyField field, const QString& text);
    TMoneyField Field;
};
// A line needs a quantity that is not negative; its unit cost, when given,
// is not negative either. Raises ELineRefused naming the field.
void CheckLineValues(const QVariant& unitCost, const QVariant& quantity);
// qxusers.maxapp of the user; 0 when the user is not found.
TMoney ApprovalLimit(THdbc& db, const QString& userCode);
// Any request at all names the user in reqto (decided ones too).
bool AnyRequestSubmittedTo(THdbc& db, const QString& userCode);

// The stored request was decided (or is gone) since the window read it.
class ERequestDecided : public std::runtime_error {
public:
    explicit ERequestDecided(qint64 prNumber);
};
// Holds the stored request for the caller's transaction (on PostgreSQL the
// row stays locked until it ends; SQLite's transaction holds the write lock)
// and raises ERequestDecided unless it is still undecided: no APPBY and no
// APPROVED.
void LockUndecidedRequest(THdbc& db, qint64 prNumber);

// The request's total is above the approver's limit.
class EApprovalLimit : public std::runtime_error {
public:
    EApprovalLimit();
};
// Raises EApprovalLimit when total > limit.
void CheckApprovalLimit(TMoney total, TMoney limit);
// The approval of a request as stored: every stored line passes
// CheckLineValues (ELineRefused says which line), the shipping cost and tax
// given (the header about to be written) are not negative, and the total
// they make with the stored lines is within the limit. Returns the total.
TMoney CheckApproval(THdbc& db, qint64 prNumber, const QVariant& shipCost, const QVariant& tax,
                     TMoney limit);

// The header values of the request an order is made from (as the request
// window holds them, edits included).
struct TOrderRequest {
    qint64 PrNumber = 0;
    QVariant AppComment;
    QVariant PrDate;
    QVariant DateReq;
    QVariant Req;
    QVariant VendCode;
    QVariant ShipCost;
    QVariant Tax;
    QVariant Shipping;
    QVariant Terms;
};

// Takes the next order number (l_pono) and writes the order header (status
// 'O', the request's shipping, terms, shipping cost and tax, and the total of
// its lines as the order window shows it) and a copy of every line of the
// request (resalloc 0), in the caller's transaction when one is open, else
// in its own. Returns the order number.
qint64 GenerateOrder(THdbc& db, const TSqlDialect& dialect, const TOrderRequest& request);
