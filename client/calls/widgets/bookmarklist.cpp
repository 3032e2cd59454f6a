/*
 * The constructor binds the bookmark query to the login's connection, lays out the grid, and sends
 * both a row activation and Open to sbOpenClick. FirstShow binds the user and opens the query, and
 * sbOpenClick hands the chosen call number to the host.
 */
#include "client/calls/widgets/bookmarklist.h"

#include "client/calls/bookmarks.h"
#include "framework/app/widgets/connectreporting.h"
#include "framework/forms/windowhost.h"
#include "framework/login/logincontext.h"
#include "platform/odbc/field.h"

TfrmListBookMarks::TfrmListBookMarks(TLoginContext& context, TWindowHost* host, QWidget* parent)
    : TModuleWindow(context, host, parent), OBookmarks(&context.Db()) {
    setupUi(this);
    SetLoadsLayout(false);

    OBookmarks.SetSQL(BookmarkListStatement());
    Bookmarks.setObjectName(QStringLiteral("Bookmarks"));
    Bookmarks.SetDataSet(&OBookmarks);
    DBGrid1->SetColumns({
        {QStringLiteral("code"), QStringLiteral("Call Number"), 80, TGridColumn::Number},
        {QStringLiteral("bkmkdesc"), QStringLiteral("Bookmark"), 170},
        {QStringLiteral("probdesc"), QStringLiteral("Problem Description"), 170},
        {QStringLiteral("clname"), QStringLiteral("Client"), 120},
        {QStringLiteral("currasgn"), QStringLiteral("Assigned"), 0},
        {QStringLiteral("dateopen"), QStringLiteral("Date Open"), 120, TGridColumn::DateTime},
        {QStringLiteral("dateclose"), QStringLiteral("Date Closed"), 120, TGridColumn::DateTime},
    });
    DBGrid1->SetDataSource(&Bookmarks);
    ConnectReporting(DBGrid1, &TDataGrid::RowActivated, this, &TfrmListBookMarks::sbOpenClick);
    ConnectReporting(sbOpen, &QPushButton::clicked, this, &TfrmListBookMarks::sbOpenClick);
    connect(SpeedButton4, &QPushButton::clicked, this, &TfrmListBookMarks::SpeedButton4Click);
}

TfrmListBookMarks::~TfrmListBookMarks() { DeleteControls(); }

void TfrmListBookMarks::FirstShow() {
    // :user must be bound before Open, so the list holds only the logged-in user's bookmarks; the
    // audit event is recorded when the window is first shown.
    OBookmarks.ParamByName(QStringLiteral("user")) = Context().UserCode;
    Bookmarks.Open();
    Context().AuditEvent(QStringLiteral("CABL"), QStringLiteral("User opened bookmarks"));
}

void TfrmListBookMarks::sbOpenClick() {
    // Does nothing on a closed or empty list, a null call number or a missing host.
    if (!OBookmarks.Active() || OBookmarks.IsEmpty()) return;
    const TField& code = OBookmarks.FieldByName(QStringLiteral("code"));
    if (code.IsNull() || !Host()) return;
    // The call number is passed as a double, the type OpenCall takes.
    Host()->OpenCall(code.AsFloat());
}

void TfrmListBookMarks::SpeedButton4Click() { close(); }
