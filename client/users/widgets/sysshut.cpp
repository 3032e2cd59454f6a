/*
 * Reads the system availability record during construction and shows its message and minutes. It
 * sets the switch's caption from that state and fills a table of logged-in users, which can be
 * refreshed on demand. The switch stores the offered state with the edited message and minutes,
 * writes audit event ADSS and closes the window. makeAvailable_ is set only in FormCreate, which
 * runs once from the constructor.
 */
#include "client/users/widgets/sysshut.h"

#include <QHeaderView>
#include <QRegularExpressionValidator>

#include "client/users/availability.h"
#include "framework/app/widgets/connectreporting.h"
#include "framework/databinding/widgets/memolimit.h"
#include "framework/login/logincontext.h"
#include "platform/odbc/exceptionmessage.h"
#include "platform/ui/messages.h"

namespace {
// This is the largest number of characters memShutDownMessage accepts.
constexpr int kMessageLength = 80;  // sysavailms
}

TSystemShutdown::TSystemShutdown(TLoginContext& context, QWidget* parent)
    : TModuleWindow(context, nullptr, parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setupUi(this);
    SetFixedFrame(true);
    LimitMemoLength(memShutDownMessage, kMessageLength);
    // The validator allows only zero to three digits, so the minutes are blank or between 0 and
    // 999.
    shutdownminutes->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,3}")), shutdownminutes));
    sgUsersLoggedIn->setColumnCount(2);
    sgUsersLoggedIn->setColumnWidth(0, 94);
    sgUsersLoggedIn->setColumnWidth(1, 258);
    sgUsersLoggedIn->verticalHeader()->hide();
    sgUsersLoggedIn->horizontalHeader()->setStretchLastSection(true);
    // The minimum width fits both fixed columns (94 + 258 = 352) plus two frame edges and 20
    // pixels; with a frame width of 1 that gives 374.
    sgUsersLoggedIn->setMinimumWidth(94 + 258 + 2 * sgUsersLoggedIn->frameWidth() + 20);
    connect(sbClose, &QPushButton::clicked, this, &TSystemShutdown::sbCloseClick);
    connect(BtnRefresh, &QPushButton::clicked, this, &TSystemShutdown::BtnRefreshClick);
    ConnectReporting(sbSwitch, &QPushButton::clicked, this, &TSystemShutdown::sbSwitchClick);
    FormCreate();
}

TSystemShutdown::~TSystemShutdown() { DeleteControls(); }

void TSystemShutdown::FormCreate() {
    sgUsersLoggedIn->setHorizontalHeaderLabels(
        {QStringLiteral("User ID"), QStringLiteral("User Name")});
    const TSystemAvailability a = ReadSystemAvailability(Context().Db());
    // The switch offers the opposite of the stored state: down offers available, and available
    // offers down.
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
    BtnRefreshClick();
}

void TSystemShutdown::sbCloseClick() { close(); }

void TSystemShutdown::BtnRefreshClick() {
    QVector<TLoggedInUser> users;
    try {
        users = LoggedInUsers(Context().Db(), Context().Dialect());
    } catch (const std::exception& e) {
        ui::ShowError(ExceptionMessage(e), this);
    }
    sgUsersLoggedIn->clearContents();
    // There is always at least one row, so an empty list or a failed read shows a single blank
    // row; clearContents has already removed the old items.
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
    StoreSystemAvailability(Context().Db(), a);
    // The same event code and text are audited whichever way the switch goes.
    Context().AuditEvent(QStringLiteral("ADSS"), QStringLiteral("User initiated system shutdown"));
    close();
}
