/*
 * Shows the outgoing-message queue qxoutmes in a grid, through a data source bound to one data
 * set. On first show the user combo is filled with an all-users entry at index 0, followed by
 * every user code. Each choice in the combo closes the data set, sets SQL for either all rows or
 * one user's rows, and reopens it. On resize, the exit button is kept a fixed distance from the
 * window's right edge.
 */
#include "client/agentsetup/messview.h"

#include <QComboBox>
#include <QPushButton>
#include <QShowEvent>

#include "framework/app/widgets/handlererror.h"
#include "framework/login/logincontext.h"
#include "framework/widgets/datagrid.h"
#include "platform/odbc/field.h"
#include "ui_messview.h"

namespace {

// This is entry 0. cbUsersChange decides by the entry's index, not by this text.
const char kAllUsers[] = "*ALL USERS";

}  // namespace

TfrmMessageView::TfrmMessageView(TLoginContext& context, TCallWindowHost* host, QWidget* parent)
    : TReferenceWindow(parent, host), TOutMes(&context.Db()), context_(context) {
    setAttribute(Qt::WA_DeleteOnClose);
    Ui::TfrmMessageView form;
    form.setupUi(this);
    cbUsers = form.cbUsers;
    DBGrid1 = form.DBGrid1;
    sbExit = form.sbExit;
    OutMes.setObjectName(QStringLiteral("OutMes"));
    OutMes.SetDataSet(&TOutMes);
    DBGrid1->SetColumns(
        {{QStringLiteral("msgnum"), QStringLiteral("Message Number"), 115, TGridColumn::Number},
         {QStringLiteral("mesuser"), QStringLiteral("User"), 80},
         {QStringLiteral("clicon"), QStringLiteral("Client Contact Code"), 0},
         {QStringLiteral("esubject"), QStringLiteral("Subject"), 200},
         {QStringLiteral("outmess"), QStringLiteral("Message"), 260},
         {QStringLiteral("datequeued"), QStringLiteral("Date Queued"), 130, TGridColumn::DateTime},
         {QStringLiteral("datesent"), QStringLiteral("Date Sent"), 130, TGridColumn::DateTime},
         {QStringLiteral("method"), QStringLiteral("Send Method"), 90},
         {QStringLiteral("email_sys"), QStringLiteral("Email System Code"), 0},
         {QStringLiteral("email_adr"), QStringLiteral("Email Address"), 200}});
    DBGrid1->SetDataSource(&OutMes);
    // activated also fires when the entry already chosen is picked again, unlike
    // currentIndexChanged; that is how choosing an entry again rereads the queue.
    connect(cbUsers, qOverload<int>(&QComboBox::activated), this, &TfrmMessageView::cbUsersChange);
    connect(sbExit, &QPushButton::clicked, this, &QWidget::close);
}

TfrmMessageView::~TfrmMessageView() { DeleteControls(); }

void TfrmMessageView::showEvent(QShowEvent* event) {
    TReferenceWindow::showEvent(event);
    // shown_ stops the combo from being refilled when the window is shown again. FormShow checks
    // it too, because FormShow is public.
    if (shown_) return;
    ReportingErrors(this, [this] { FormShow(); });
}

void TfrmMessageView::FormShow() {
    if (shown_) return;
    shown_ = true;
    cbUsers->clear();
    cbUsers->addItem(QLatin1String(kAllUsers));
    TOEDataSet users(&context_.Db());
    users.SetSQL(QStringLiteral("select code from qxusers order by code"));
    users.Open();
    for (users.First(); !users.Eof(); users.Next())
        cbUsers->addItem(users.FieldByName(QStringLiteral("code")).AsString().trimmed());
    // setCurrentIndex does not emit activated, so cbUsersChange is called directly to open the
    // grid.
    cbUsers->setCurrentIndex(0);
    cbUsersChange();
}

void TfrmMessageView::cbUsersChange() {
    OutMes.Close();
    // An index of 0 or less covers both the all-users entry and -1 for an empty combo; both read
    // every row.
    if (cbUsers->currentIndex() <= 0) {
        TOutMes.SetSQL(QStringLiteral("select * from qxoutmes order by msgnum"));
    } else {
        TOutMes.SetSQL(
            QStringLiteral("select * from qxoutmes where mesuser = :code order by msgnum"));
        // The SQL and parameter are changed while the source is closed; Open runs the new query.
        TOutMes.ParamByName(QStringLiteral("code")) = cbUsers->currentText();
    }
    OutMes.Open();
}

void TfrmMessageView::resizeEvent(QResizeEvent* event) {
    TReferenceWindow::resizeEvent(event);
    FormResize();
}

void TfrmMessageView::FormResize() {
    // The button sits on a panel inside the window's margins.
    const QPoint left = sbExit->parentWidget()->mapFrom(this, QPoint(width() - kExitFromRight, 0));
    sbExit->move(left.x(), sbExit->y());
}
