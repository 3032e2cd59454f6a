/*
 * Shows or runs the Close Call dialog for one call. It fills the dialog, reads the two
 * knowledge-base options from the settings row, and loads the call's options. It then either shows
 * the dialog modally or presses Close Call itself, with the prompt-mode boxes cleared.
 */
#include "framework/closecall.h"

#include <QCheckBox>
#include <QDateTime>
#include <stdexcept>

#include "framework/closecalldialog.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"

bool ShowCloseCallDialog(bool interactive, const QString& userCode, const QString& resolution,
                         double callNumber, const QDateTime& closeDateTime, THdbc& db,
                         const QString& databaseKind, QWidget* parent) {
    Q_UNUSED(databaseKind);
    if (interactive && db.InTransaction())
        throw std::logic_error(
            "The Close Call dialog cannot be shown inside a running transaction");

    TCloseCall dialog(db, parent);
    dialog.CallNumber = callNumber;
    dialog.UserCode = userCode;
    dialog.SetCloseDateTime(closeDateTime);
    dialog.SetResolution(resolution);
    {
        THstmt s(db);
        s.SetSQL(QStringLiteral("select calls_sprb, calls_srsl from qxcontrl"));
        s.Execute();
        // With no settings row both options stay empty, which the dialog's Option treats as "N".
        if (s.Fetch()) {
            dialog.ProblemOption = s.Column(0).toString().trimmed();
            dialog.ResolutionOption = s.Column(1).toString().trimmed();
        }
    }
    dialog.SetOptions();

    if (interactive) return dialog.exec() == QDialog::Accepted;

    // Nobody to ask: "prompt" adds nothing to the knowledge base.
    if (dialog.ProblemOption.toUpper() == QLatin1String("P")) dialog.cbKBAddProb->setChecked(false);
    if (dialog.ResolutionOption.toUpper() == QLatin1String("P"))
        dialog.cbKBAddResl->setChecked(false);
    // A refused input or a database error propagates to the caller; true is returned only when the
    // close finished.
    dialog.btCloseCallClick();
    return true;
}
