/*
 * Holds the rights checks, audit texts and writes for linking calls to change projects. Each
 * command needs both the window right "CMPJDT" and its own work right. The texts show numbers
 * through WholeNumber. Links are written straight into qxcalls.cmnumber. LinkCallFromCall adds the
 * close under option "B" in one transaction, and CheckProjectDeletable refuses a project that any
 * call still points to.
 */
#include "client/changes/projectlinks.h"

#include <cmath>

#include "client/changes/projectclosing.h"
#include "framework/calls/callclosing.h"
#include "framework/calls/callsclosing.h"
#include "framework/login/logincontext.h"
#include "platform/odbc/exec.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/selectvalue.h"

bool CallProjectCommandAllowed(const TLoginContext& context, TCallProjectCommand command) {
    // Promote needs "CMPJDTAD" and Link needs "CMPJCCAD"; every other command, which is Unlink,
    // needs "CMPJCCDL".
    const char* work = command == TCallProjectCommand::Promote ? "CMPJDTAD"
                       : command == TCallProjectCommand::Link  ? "CMPJCCAD"
                                                               : "CMPJCCDL";
    return context.HasRight(QStringLiteral("CMPJDT")) &&
           context.HasRight(QString::fromLatin1(work));
}

// llround rounds half away from zero, so 12.4 shows as "12" and 12.5 as "13".
QString WholeNumber(double number) { return QString::number(qint64(std::llround(number))); }

QString LinkQuestion(double projectNumber) {
    return QStringLiteral("Link Call to Change Management Project %1?")
        .arg(WholeNumber(projectNumber));
}

QString ActionAddedText(const QString& actionType, double projectNumber) {
    return QStringLiteral("Action %1 added for CM Project %2")
        .arg(actionType.trimmed(), WholeNumber(projectNumber));
}

QString ActionEditedText(const QString& actionType, double projectNumber) {
    return QStringLiteral("Edited action %1 for CM Project %2")
        .arg(actionType.trimmed(), WholeNumber(projectNumber));
}

QString CallLinkedText(double callNumber, double projectNumber) {
    return QStringLiteral("Call %1 Linked to CM Project %2")
        .arg(WholeNumber(callNumber), WholeNumber(projectNumber));
}

void LinkCall(THdbc& db, double callNumber, double projectNumber) {
    Exec(db, QStringLiteral("update qxcalls set cmnumber = :cmnumber where callnumber = :call"),
         {{QStringLiteral("cmnumber"), projectNumber}, {QStringLiteral("call"), callNumber}});
}

double CallProject(THdbc& db, double callNumber) {
    // coalesce turns a call whose cmnumber is null into 0, the same value an unlinked call has.
    return SelectValue(db,
                       QStringLiteral("select coalesce(cmnumber, 0) from qxcalls where "
                                      "callnumber = :call"),
                       {{QStringLiteral("call"), callNumber}})
        .toDouble();
}

// Writes 0, which CallProject and PrepareUnlinkedCalls both read as no project.
void UnlinkCall(THdbc& db, double callNumber) { LinkCall(db, callNumber, 0); }

TCallLinkOutcome LinkCallFromCall(THdbc& db, const TCallLink& link) {
    TCallLinkOutcome outcome;
    TTransaction transaction(db);
    // The link is written inside the transaction, before the open check and the close, so a
    // refused close undoes the link as well.
    LinkCall(db, link.CallNumber, link.ProjectNumber);
    const bool open =
        SelectValue(db,
                    QStringLiteral("select count(*) from qxcalls where callnumber = :call and %1")
                        .arg(OpenCallCondition()),
                    {{QStringLiteral("call"), link.CallNumber}})
            .toInt() > 0;
    // ProjectCallOption is already trimmed and upper-cased, so a stored " b" matches. A call that
    // is already closed is linked without a close, and Closed stays false.
    if (open && ProjectCallOption(db) == QLatin1String("B")) {
        TCloseCallRequest r;
        r.CallNumber = link.CallNumber;
        r.UserCode = link.UserCode;
        r.Resolution = QStringLiteral("Call Linked to CM Project");
        r.DateClose = link.Moment;
        r.ActionMoment = link.Moment;
        CloseCall(db, r);
        outcome.Closed = true;
    }
    transaction.Commit();
    return outcome;
}

// With 3 calls the message reads "3 calls are linked to this project - remove the links first".
EProjectLinked::EProjectLinked(int calls)
    : std::runtime_error(
          QStringLiteral("%1 calls are linked to this project - remove the links first")
              .arg(calls)
              .toStdString()) {}

int LinkedCallCount(THdbc& db, double projectNumber) {
    // Counts every linked call, open or closed, so a project whose calls are all closed still
    // counts them.
    return SelectValue(db,
                       QStringLiteral("select count(*) from qxcalls where cmnumber = :cmnumber"),
                       {{QStringLiteral("cmnumber"), projectNumber}})
        .toInt();
}

void CheckProjectDeletable(THdbc& db, double projectNumber) {
    const int calls = LinkedCallCount(db, projectNumber);
    if (calls > 0) throw EProjectLinked(calls);
}
