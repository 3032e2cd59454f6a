// The task bar's rows: the user's open work in four folders (own open calls,
// open actions assigned on open calls, projects not signed off, purchase
// requests awaiting the user's approval), and reading an item's number back
// from its caption. Each folder's rows come oldest first, so a bar that
// inserts every item at the top lists the newest first.
#pragma once

#include <QList>
#include <QString>

class THdbc;

enum class TTaskbarKind { Calls, CallActions, Projects, PurchaseRequests };

struct TTaskbarFolder {
    TTaskbarKind Kind;
    QString Caption;
    int Icon;
    QStringList Items;  // "number : text", in the order read
};

// The folders that have rows, in the bar's order.
QList<TTaskbarFolder> ReadTaskbar(THdbc& db, const QString& userCode);
// The folder caption's kind; false for a caption that is none of the four.
bool TaskbarKindOf(const QString& folderCaption, TTaskbarKind& kind);
// The number before " :" of an item caption; throws std::runtime_error when
// the caption has none or it is not a whole number.
double TaskbarItemNumber(const QString& itemCaption);
