/*
 * Lists the logged-in user's bookmarks. The grid reads OBookmarks through the Bookmarks source,
 * and the SQL comes from BookmarkListStatement. The set is opened once, on the first
 * non-spontaneous show, with the user code bound and an audit event written. The Open button or a
 * grid row activation hands the current row's call number to the host.
 */
#include "client/calls/bookmarklist.h"

#include <QPushButton>
#include <QShowEvent>

#include "client/calls/bookmarks.h"
#include "client/calls/callwindowhost.h"
#include "framework/login/logincontext.h"
#include "framework/widgets/datagrid.h"
#include "platform/odbc/exceptionmessage.h"
#include "platform/odbc/field.h"
#include "platform/ui/messages.h"
#include "ui_bookmarklist.h"

TfrmListBookMarks::TfrmListBookMarks(TLoginContext& context, TCallWindowHost& host, QWidget* parent)
    : QWidget(parent),
      OBookmarks(&context.Db()),
      form_(std::make_unique<Ui::TfrmListBookMarks>()),
      context_(context),
      host_(host) {
    form_->setupUi(this);
    // The widget pointers are copied out of the generated form so that they can be used as public
    // members.
    DBGrid1 = form_->DBGrid1;
    sbOpen = form_->sbOpen;
    SpeedButton4 = form_->SpeedButton4;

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
    connect(DBGrid1, &TDataGrid::RowActivated, this, &TfrmListBookMarks::sbOpenClick);
    connect(sbOpen, &QPushButton::clicked, this, &TfrmListBookMarks::sbOpenClick);
    connect(SpeedButton4, &QPushButton::clicked, this, &TfrmListBookMarks::SpeedButton4Click);
}

TfrmListBookMarks::~TfrmListBookMarks() {
    // The grid goes before the data set it shows.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

void TfrmListBookMarks::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Because of shown_, showing the window again does not rerun the query; show events sent by
    // the window system are also ignored.
    if (shown_ || event->spontaneous()) return;
    shown_ = true;
    FormShow();
}

void TfrmListBookMarks::FormShow() {
    try {
        OBookmarks.ParamByName(QStringLiteral("user")) = context_.UserCode;
        Bookmarks.Open();
        context_.AuditEvent(QStringLiteral("CABL"), QStringLiteral("User opened bookmarks"));
    } catch (const std::exception& e) {
        // A failure to open the set or to write the audit event is shown in a message box, and the
        // window stays open.
        ui::ShowError(ExceptionMessage(e), this);
    }
}

void TfrmListBookMarks::sbOpenClick() {
    // A closed or empty set, or a row with a null call number, opens nothing.
    if (!OBookmarks.Active() || OBookmarks.IsEmpty()) return;
    const TField& code = OBookmarks.FieldByName(QStringLiteral("code"));
    if (code.IsNull()) return;
    host_.OpenCall(code.AsFloat());
}

void TfrmListBookMarks::SpeedButton4Click() { close(); }
