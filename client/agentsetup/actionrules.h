// Escalation actions (qx_act rows): the rows the window edits, the save
// checks, run in order (the first failure refuses the save), the call
// fields a "change call data" action may change, and the placeholder text
// that stands for a call field in a notification's subject or text.
//
//   TActionEntry a{.Code = "NOTE", .ActDesc = "Tell the owner", .ActType = "N", ...};
//   if (auto p = CheckAction(db, a)) ...   // p->Message, p->Page, p->Control
#pragma once

#include <QStringList>
#include <QVariant>

#include "client/agentsetup/saveproblem.h"

class TOEDataSet;

struct TActionEntry {
    QString Code;
    QString ActDesc;
    QString ActType;  // "N" notify, "C" change call data, "B" priority, "D" close
    // Notify.
    bool NotifyAssignee = false;  // paraml1
    bool NotifyOpener = false;    // paraml2
    bool NotifyContact = false;   // paraml3
    QString NotifyVia;            // param5: "E" e-mail, "P" pager
    QString ExtraUser;            // param3
    QString Subject;              // param2
    QString Message;              // param4
    // Change call data.
    QString Field;  // param1
    // Change priority: "I" increase or "D" decrease (param1), and the
    // number of places (paramn1), null when blank.
    QString PriorityBy;
    QVariant Places;
    // Close.
    QString Resolution;  // param2
};

// Tab pages of the window by action type, by object name.
inline constexpr const char* kNotifyPage = "tsNotify";
inline constexpr const char* kChangeDataPage = "tsChangeData";
inline constexpr const char* kPriorityPage = "tsPriority";
inline constexpr const char* kClosePage = "tsClose";

// The page that edits an action type ("N", "C", "B", "D"; the notify page
// for anything else).
QString ActionTypePage(const QString& type);

TSaveCheckResult CheckAction(THdbc& db, const TActionEntry& entry);

// Sets the window's data set up on qx_act, by code.
void PrepareActions(TOEDataSet& rows);
// Sets a data set up on the dictionary entry (qxddflds) whose code is the
// parameter `code`: the call field an action changes.
void PrepareCallField(TOEDataSet& field);
// The row condition on qxddflds of the call fields an action may change:
// stored ones of a type it can set, but neither the call's number nor its
// status.
QString ChangeableCallFields();

// The aliases of the calls table's dictionary fields, in order: what a
// placeholder may name.
QStringList CallFieldAliases(THdbc& db);

// " &alias& ": what the escalation agent replaces with the call's value.
QString FieldPlaceholder(const QString& alias);
