/*
 * Shows the audit log in a grid through a TAuditLogModel that reads pages of kDefaultPageSize
 * rows, filtered by the user chosen in a combo box. The combo is filled in FormShow on first show,
 * with "*ALL USERS" first, meaning no filter, followed by the user codes read from the database.
 * Every combo change passes the new user to the model and scrolls the grid back to the top. Model
 * errors are reported through OnError as message boxes on this window.
 */
#include "client/users/widgets/auditview.h"

#include <QHeaderView>

#include "client/users/auditlogmodel.h"
#include "framework/login/logincontext.h"
#include "platform/odbc/exceptionmessage.h"
#include "platform/ui/messages.h"

namespace {
const QString kAllUsers = QStringLiteral("*ALL USERS");
}

TfrmAuditView::TfrmAuditView(TLoginContext& context, QWidget* parent)
    : TModuleWindow(context, nullptr, parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setupUi(this);
    TAudit = new TAuditLogModel(Context().Db(), Context().Dialect(),
                                TAuditLogModel::kDefaultPageSize, this);
    TAudit->setObjectName(QStringLiteral("TAudit"));
    TAudit->OnError = [this](const QString& message) { ui::ShowError(message, this); };
    DBGrid1->setModel(TAudit);
    // At least wide enough for a whole date and time.
    DBGrid1->setColumnWidth(
        0,
        qMax(114,
             DBGrid1->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000 00:00:00")) + 12));
    // Column 1 has a fixed 80 pixels, and the last column stretches over whatever width is left.
    DBGrid1->setColumnWidth(1, 80);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    // Row height is the font height plus 6 pixels of padding.
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 6);
    DBGrid1->verticalHeader()->hide();
    connect(sbExit, &QPushButton::clicked, this, &TfrmAuditView::sbExitClick);
}

TfrmAuditView::~TfrmAuditView() { DeleteControls(); }

void TfrmAuditView::FormShow() {
    QStringList entries{kAllUsers};
    // If the codes cannot be read, the error is shown and the combo still offers "*ALL USERS", so
    // the unfiltered log stays viewable.
    try {
        entries += TAuditLog::UserCodes(Context().Db());
    } catch (const std::exception& e) {
        ui::ShowError(ExceptionMessage(e), this);
    }
    // Disconnecting first means the index changes caused by clear and addItems never reach
    // cbUsersChange. It also stops a repeated FormShow from adding a second connection.
    disconnect(cbUsers, nullptr, this, nullptr);
    cbUsers->clear();
    cbUsers->addItems(entries);
    cbUsers->setCurrentIndex(0);
    connect(cbUsers, &QComboBox::currentIndexChanged, this, &TfrmAuditView::cbUsersChange);
    // The filter is applied once by hand for the selected first entry.
    cbUsersChange(0);
}

void TfrmAuditView::sbExitClick() { close(); }

void TfrmAuditView::cbUsersChange(int index) {
    // Index 0 ("*ALL USERS") and -1 (an empty combo) both pass an empty user, meaning no filter;
    // any other index passes that entry's text.
    TAudit->SetUser(index <= 0 ? QString() : cbUsers->itemText(index));
    DBGrid1->scrollToTop();
}
