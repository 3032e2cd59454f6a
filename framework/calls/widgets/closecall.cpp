/*
 * Closes a call in one of two ways. Interactively, it shows the modal Close Call dialog. Otherwise
 * it builds the same TCloseCallRequest from the call's stored closure facts and the knowledge-base
 * options and hands it straight to CloseCall. Both paths read the options first, and only the
 * interactive path builds a widget.
 */
#include "framework/calls/widgets/closecall.h"

#include <QDateTime>
#include <stdexcept>

#include "framework/calls/callclosing.h"
#include "framework/calls/closurefacts.h"
#include "framework/calls/widgets/closecalldialog.h"
#include "framework/sql/hkw_lib.h"
#include "platform/odbc/hdbc.h"

bool ShowCloseCallDialog(bool interactive, const QString& userCode, const QString& resolution,
                         double callNumber, const QDateTime& closeDateTime, THdbc& db,
                         const QString& databaseKind, QWidget* parent) {
    Q_UNUSED(databaseKind);
    // Checked before anything is read, so a refused call touches nothing. The non-interactive path
    // may run inside an open transaction.
    if (interactive && db.InTransaction())
        throw std::logic_error(
            "The Close Call dialog cannot be shown inside a running transaction");
    const TKnowledgeBaseOptions options = ReadKnowledgeBaseOptions(db);
    if (!interactive) {
        // Nobody to ask: "prompt" adds nothing to the knowledge base, and an
        // operator's choice of the closure mail is not made.
        const TCallClosureFacts facts = ReadCallClosureFacts(db, callNumber);
        TCloseCallRequest r;
        r.CallNumber = callNumber;
        r.UserCode = userCode;
        r.Resolution = resolution;
        // A missing or zero close time leaves DateClose unset in the request.
        if (closeDateTime.isValid() && !IsZeroDateTime(closeDateTime)) r.DateClose = closeDateTime;
        r.QueueClosureMail = facts.EmailOption == QLatin1String("A");
        r.ClosureMailText = facts.ClosureText;
        // An option of "A" both adds the entry and has its code drawn, as nobody can type one. Any
        // other value, "P" included, leaves Add and DrawCode false.
        r.Problem.Add = r.Problem.DrawCode = options.Problem == QLatin1String("A");
        r.Problem.Description = facts.ProblemDescription;
        r.KnownResolution.Add = r.KnownResolution.DrawCode =
            options.Resolution == QLatin1String("A");
        r.KnownResolution.Description = resolution;
        CloseCall(db, r);
        return true;
    }
    TCloseCall dialog(db, parent);
    dialog.CallNumber = callNumber;
    dialog.UserCode = userCode;
    dialog.SetCloseDateTime(closeDateTime);
    dialog.SetResolution(resolution);
    dialog.ProblemOption = options.Problem;
    dialog.ResolutionOption = options.Resolution;
    dialog.SetOptions();
    return dialog.exec() == QDialog::Accepted;
}
