/*
 * Builds the shutdown window, reads the stored availability to decide what the switch offers, and
 * fills the logged-in grid. FormCreate runs from the constructor after the buttons are connected,
 * and it calls BtnRefreshClick itself. The switch button writes the availability with an audit
 * line and closes the window. makeAvailable_ carries the state read at creation through to the
 * switch click.
 */
#include "client/users/sysshut.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QTableWidget>

#include "client/users/availability.h"
#include "client/users/modulewindow.h"
#include "framework/databinding/widgets/memolimit.h"
#include "framework/login/logincontext.h"
#include "platform/odbc/exceptionmessage.h"
#include "platform/ui/messages.h"
#include "ui_sysshut.h"

namespace {
constexpr int kMessageLength = 80;  // sysavailms
}

TSystemShutdown::TSystemShutdown(TLoginContext& context, QWidget* parent)
    : QWidget(parent), context_(context) {
    setAttribute(Qt::WA_DeleteOnClose);
    Ui::TSystemShutdown form;
    form.setupUi(this);
    sbClose = form.sbClose;
    sbSwitch = form.sbSwitch;
    memShutDownMessage = form.memShutDownMessage;
    shutdownminutes = form.shutdownminutes;
    sgUsersLoggedIn = form.sgUsersLoggedIn;
    BtnRefresh = form.BtnRefresh;
    sbStatus = form.sbStatus;
    LimitMemoLength(memShutDownMessage, kMessageLength);
    // The box takes up to three digits or nothing, so the minutes range from 0 to 999 and no sign
    // can be typed.
    shutdownminutes->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,3}")), shutdownminutes));
    sgUsersLoggedIn->setColumnCount(2);
    sgUsersLoggedIn->setColumnWidth(0, 94);
    sgUsersLoggedIn->setColumnWidth(1, 258);
    sgUsersLoggedIn->verticalHeader()->hide();
    sgUsersLoggedIn->horizontalHeader()->setStretchLastSection(true);
    // The minimum width fits both fixed columns, the frame on each side and 20 more pixels.
    sgUsersLoggedIn->setMinimumWidth(94 + 258 + 2 * sgUsersLoggedIn->frameWidth() + 20);
    connect(sbClose, &QPushButton::clicked, this, &TSystemShutdown::sbCloseClick);
    connect(BtnRefresh, &QPushButton::clicked, this, &TSystemShutdown::BtnRefreshClick);
    connect(sbSwitch, &QPushButton::clicked, this, &TSystemShutdown::sbSwitchClick);
    FormCreate();
}

TSystemShutdown::~TSystemShutdown() = default;

void TSystemShutdown::FormCreate() {
    sgUsersLoggedIn->setHorizontalHeaderLabels(
        {QStringLiteral("User ID"), QStringLiteral("User Name")});
    const TSystemAvailability a = ReadSystemAvailability(context_.Db());
    // The switch offers the opposite of the stored state: when the system is read as available,
    // makeAvailable_ is false and a click stores it as down.
    makeAvailable_ = !a.available;
    if (makeAvailable_) {
        sbSwitch->setText(QStringLiteral("Make system available and allow logins"));
        sbStatus->setText(QStringLiteral("System is currently down, only user ADMIN can login"));
    } else {
        sbSwitch->setText(QStringLiteral("Deny Logins and Eject all currently logged in users"));
        sbStatus->setText(QStringLiteral("System is currently operational"));
    }
    memShutDownMessage->setPlainText(a.message);
    shutdownminutes->setText(QString::number(a.minutes));
    // The grid is filled once at creation; after that, only the Refresh button updates it.
    BtnRefreshClick();
}

void TSystemShutdown::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shown_) return;
    shown_ = true;
    FixModuleWindowFrame(this);
}

void TSystemShutdown::sbCloseClick() { close(); }

void TSystemShutdown::BtnRefreshClick() {
    QVector<TLoggedInUser> users;
    try {
        users = LoggedInUsers(context_.Db(), context_.Dialect());
    } catch (const std::exception& e) {
        // On a read error the message is shown, and the grid below is still cleared, leaving one
        // empty row.
        ui::ShowError(ExceptionMessage(e), this);
    }
    sgUsersLoggedIn->clearContents();
    // At least one row is kept, so an empty list shows a single blank row.
    sgUsersLoggedIn->setRowCount(qMax(1, static_cast<int>(users.size())));
    for (int row = 0; row < users.size(); ++row) {
        sgUsersLoggedIn->setItem(row, 0, new QTableWidgetItem(users.at(row).code));
        sgUsersLoggedIn->setItem(row, 1, new QTableWidgetItem(users.at(row).name));
    }
}

void TSystemShutdown::sbSwitchClick() {
    TSystemAvailability a;
    a.available = makeAvailable_;
    a.message = memShutDownMessage->toPlainText();
    a.minutes = shutdownminutes->text().trimmed().toInt();  // blank: 0
    try {
        StoreSystemAvailability(context_.Db(), a);
        // The same event and text are audited whichever way the switch goes.
        context_.AuditEvent(QStringLiteral("ADSS"),
                            QStringLiteral("User initiated system shutdown"));
    } catch (const std::exception& e) {
        // A failed write keeps the window open, with the message and minutes as typed.
        ui::ShowError(ExceptionMessage(e), this);
        return;
    }
    close();
}
