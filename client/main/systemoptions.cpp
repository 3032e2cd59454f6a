/*
 * Wraps a private single-row data set over qxcontrl that stays in edit. Open reads it and starts
 * editing; Save posts, audits and reads it again; Drop cancels and reads it again. Each re-read
 * puts the row back into edit, so the window can go on typing.
 */
#include "client/main/systemoptions.h"

#include "framework/login/logincontext.h"

TSystemOptions::TSystemOptions(const TLoginContext& context)
    : Settings(&context.Db()), context_(context) {
    Settings.SetSQL(QStringLiteral("select * from qxcontrl"));
    Settings.SetSingleRowTarget(QStringLiteral("qxcontrl"));
}

void TSystemOptions::Open() {
    Settings.Close();
    Settings.Open();
    Settings.Edit();
}

// Outside edit nothing can be unsaved, so the answer is false.
bool TSystemOptions::Modified() const { return Settings.Editing() && Settings.Modified(); }

void TSystemOptions::Save() {
    Settings.Post();
    context_.AuditEvent(QStringLiteral("ADSY"), QStringLiteral("User saved global system options"));
    ReadAgain();
}

void TSystemOptions::Drop() {
    Settings.Cancel();
    ReadAgain();
}

void TSystemOptions::ReadAgain() {
    Settings.Refresh();
    Settings.Edit();
}

void PrepareInventoryReports(TOEDataSet& rows) {
    rows.SetSQL(QStringLiteral("select * from qxinvrep order by code"));
    rows.SetUpdateTarget(QStringLiteral("qxinvrep"), {QStringLiteral("code")});
}
