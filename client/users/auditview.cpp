/*
 * The viewer shows the system log in a grid through TAuditLogModel, with a list of users that
 * starts with "*ALL USERS". On the first show it fills the list and loads every user's lines.
 * Picking another entry reloads the model for that user and scrolls to the top. Read errors are
 * shown in a message box.
 */
#include "client/users/auditview.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>

#include "client/users/auditlogmodel.h"
#include "client/users/modulewindow.h"
#include "framework/login/logincontext.h"
#include "platform/odbc/exceptionmessage.h"
#include "platform/ui/messages.h"
#include "ui_auditview.h"

namespace {
const QString kAllUsers = QStringLiteral("*ALL USERS");
}

TfrmAuditView::TfrmAuditView(TLoginContext& context, QWidget* parent)
    : QWidget(parent), context_(context) {
    setAttribute(Qt::WA_DeleteOnClose);
    Ui::TfrmAuditView form;
    form.setupUi(this);
    sbExit = form.sbExit;
    cbUsers = form.cbUsers;
    DBGrid1 = form.DBGrid1;
    // The model is a child of the window and is destroyed with it.
    TAudit = new TAuditLogModel(context_.Db(), context_.Dialect(), TAuditLogModel::kDefaultPageSize,
                                this);
    TAudit->setObjectName(QStringLiteral("TAudit"));
    // This reports pages that fail to load later, while the grid scrolls.
    TAudit->OnError = [this](const QString& message) { ui::ShowError(message, this); };
    DBGrid1->setModel(TAudit);
    // At least wide enough for a whole date and time.
    DBGrid1->setColumnWidth(
        0,
        qMax(114,
             DBGrid1->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000 00:00:00")) + 12));
    DBGrid1->setColumnWidth(1, 80);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    // Rows are the font's height plus 6 pixels.
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 6);
    DBGrid1->verticalHeader()->hide();
    connect(sbExit, &QPushButton::clicked, this, &TfrmAuditView::sbExitClick);
}

TfrmAuditView::~TfrmAuditView() = default;

void TfrmAuditView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The setup runs once, so later shows keep the chosen user and the lines already read.
    if (shown_) return;
    shown_ = true;
    FormShow();
}

void TfrmAuditView::FormShow() {
    QStringList entries{kAllUsers};
    try {
        // If the codes cannot be read, the list holds only the all-users entry.
        entries += TAuditLog::UserCodes(context_.Db());
    } catch (const std::exception& e) {
        ui::ShowError(ExceptionMessage(e), this);
    }
    // The list is disconnected while it is refilled, because clear and addItems change the current
    // index and would reload the model several times. It is reconnected afterwards and loaded once
    // explicitly.
    disconnect(cbUsers, nullptr, this, nullptr);
    cbUsers->clear();
    cbUsers->addItems(entries);
    cbUsers->setCurrentIndex(0);
    connect(cbUsers, &QComboBox::currentIndexChanged, this, &TfrmAuditView::cbUsersChange);
    cbUsersChange(0);
}

void TfrmAuditView::sbExitClick() { close(); }

void TfrmAuditView::cbUsersChange(int index) {
    // Index 0 is the all-users entry and -1 means no entry; both become an empty code, which means
    // every user.
    TAudit->SetUser(index <= 0 ? QString() : cbUsers->itemText(index));
    DBGrid1->scrollToTop();
}
