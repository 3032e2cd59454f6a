/*
 * Shows the outgoing-message queue in a grid, which reads the TOutMes data set through the OutMes
 * source. FirstShow fills the user combo with "*ALL USERS" followed by the queue's users, then
 * runs cbUsersChange. That handler closes the set, prepares it again for the chosen entry and
 * reopens it, so choosing the same entry again rereads the rows. On every resize the exit button
 * is moved back to a fixed distance from the window's right edge.
 */
#include "client/agentsetup/widgets/messview.h"

#include "client/agentsetup/messagequeue.h"
#include "framework/app/widgets/connectreporting.h"
#include "framework/login/logincontext.h"

namespace {

const char kAllUsers[] = "*ALL USERS";

}  // namespace

TfrmMessageView::TfrmMessageView(TLoginContext& context, TWindowHost* host, QWidget* parent)
    : TModuleWindow(context, host, parent), TOutMes(&context.Db()) {
    setupUi(this);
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
    ConnectReporting(cbUsers, qOverload<int>(&QComboBox::activated), this,
                     &TfrmMessageView::cbUsersChange);
    connect(sbExit, &QPushButton::clicked, this, &QWidget::close);
}

TfrmMessageView::~TfrmMessageView() { DeleteControls(); }

void TfrmMessageView::FirstShow() {
    cbUsers->clear();
    cbUsers->addItem(QLatin1String(kAllUsers));
    cbUsers->addItems(MessageQueueUsers(Context().Db()));
    cbUsers->setCurrentIndex(0);
    cbUsersChange();
}

void TfrmMessageView::cbUsersChange() {
    OutMes.Close();
    // Entry 0 is "*ALL USERS", and an empty combo gives -1. Both pass an empty user to
    // PrepareMessageQueue, which is the unfiltered read; any other entry passes its text as the
    // user.
    PrepareMessageQueue(TOutMes, cbUsers->currentIndex() <= 0 ? QString() : cbUsers->currentText());
    OutMes.Open();
}

void TfrmMessageView::resizeEvent(QResizeEvent* event) {
    TModuleWindow::resizeEvent(event);
    FormResize();
}

void TfrmMessageView::FormResize() {
    // The button sits on a panel inside the window's margins.
    const QPoint left = sbExit->parentWidget()->mapFrom(this, QPoint(width() - kExitFromRight, 0));
    sbExit->move(left.x(), sbExit->y());
}
