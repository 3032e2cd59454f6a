/*
 * Implements the dialog that forwards a call to another support user. On its first non-spontaneous
 * show it reads the forward settings and builds the candidates source. It then takes the call's
 * minor type and current assignee from the call window's OCalls, hides columns and sizes the
 * dialog by the settings, and fills the table. The user-group radio buttons refill the table.
 * Forward, or a double-click on a row, asks for confirmation, warns about the chosen user's
 * absence on the call's open date, and saves the new assignee with a FORWARD action through the
 * call window's SaveChange. The dialog is accepted only if that save succeeds.
 */
#include "client/calls/widgets/forwardcall.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTableWidget>

#include "client/calls/callwindowhost.h"
#include "client/calls/widgets/callentry.h"
#include "framework/app/widgets/connectreporting.h"
#include "framework/calls/callroutines.h"
#include "framework/login/logincontext.h"
#include "framework/widgets/centre.h"
#include "platform/odbc/field.h"
#include "platform/ui/messages.h"

namespace {

// Surname, first name and skill comment; the other columns fit their titles.
const int kSurnameWidth = 110;
const int kFirstnameWidth = 90;
const int kCommentWidth = 160;

// Storing the value under DisplayRole keeps its type; a null QVariant gives an empty cell.
QTableWidgetItem* Cell(const QVariant& value) {
    auto* item = new QTableWidgetItem;
    item->setData(Qt::DisplayRole, value);  // numbers sort as numbers
    return item;
}

}  // namespace

TForwardCall::TForwardCall(TLoginContext& context, TCallEntry& call, TCallWindowHost* host,
                           QWidget* parent)
    : QDialog(parent), context_(context), call_(call), host_(host) {
    // Leaves the title bar without close, minimise or maximise buttons, so the dialog ends through
    // Forward or Cancel.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setupUi(this);
    // Sizes OpenCalls, OpenCallsOfType, LoggedIn and SkillRating to their header text plus 18
    // pixels; this relies on the enum order matching the designed columns.
    for (int c = OpenCalls; c < SkillComment; ++c)
        DBGrid1->setColumnWidth(c, DBGrid1->horizontalHeader()->fontMetrics().horizontalAdvance(
                                       DBGrid1->horizontalHeaderItem(c)->text()) +
                                       18);
    DBGrid1->setColumnWidth(Surname, kSurnameWidth);
    DBGrid1->setColumnWidth(Firstname, kFirstnameWidth);
    DBGrid1->setColumnWidth(SkillComment, kCommentWidth);
    // Clickable headers let the user sort once sorting is enabled in PopMemTable.
    DBGrid1->horizontalHeader()->setSectionsClickable(true);

    // Checking one radio button unchecks the other, so toggled fires for both; UsersChoiceToggled
    // acts only on the one turned on.
    ConnectReporting(rbAllUsers, &QRadioButton::toggled, this, &TForwardCall::UsersChoiceToggled);
    ConnectReporting(rbSkilledUsers, &QRadioButton::toggled, this,
                     &TForwardCall::UsersChoiceToggled);
    ConnectReporting(sbForward, &QPushButton::clicked, this, &TForwardCall::sbForwardClick);
    connect(sbCancel, &QPushButton::clicked, this, &TForwardCall::sbCancelClick);
    // A double-click on any cell goes straight to the forward confirmation.
    ConnectReporting(DBGrid1, &QTableWidget::cellDoubleClicked, this,
                     &TForwardCall::sbForwardClick);
}

TForwardCall::~TForwardCall() = default;

void TForwardCall::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example on restore; only the first
    // show the program itself causes loads the data.
    if (shown_ || event->spontaneous()) return;
    shown_ = true;
    ReportingErrors(this, [this] { FormShow(); });
    CentreOnScreen(this);
}

void TForwardCall::FormShow() {
    settings_ = TForwardCandidates::ReadSettings(context_.Db());
    candidates_ =
        std::make_unique<TForwardCandidates>(context_.Db(), context_.Dialect(), settings_);
    TOEDataSet& calls = call_.OCalls;
    // Read from OCalls' current row: the minor type drives the skill match and the assignee is
    // passed to List.
    minorType_ = calls.FieldByName(QStringLiteral("typeminr")).AsString().trimmed();
    assignee_ = calls.FieldByName(QStringLiteral("currasgn")).AsString().trimmed();

    // Columns and size by the settings; with every column shown the dialog
    // keeps its designed size.
    int width = 0;
    // Load shown but no skills: width 420, and the names share what the grid width less 4 and the
    // three load and presence columns leave. For example, with those three at 70, 90 and 60, rest
    // is 250 and each name gets 125; an odd rest of 251 gives 125 and 126, and neither name goes
    // below 50.
    if (!settings_.ShowSkills && settings_.LoadAnalysis) {
        width = 420;
        // The names share what the load columns leave.
        const int rest = width - 16 - 4 - DBGrid1->columnWidth(OpenCalls) -
                         DBGrid1->columnWidth(OpenCallsOfType) - DBGrid1->columnWidth(LoggedIn);
        DBGrid1->setColumnWidth(Surname, qMax(50, rest / 2));
        DBGrid1->setColumnWidth(Firstname, qMax(50, rest - rest / 2));
    } else if (!settings_.ShowSkills) {
        DBGrid1->setColumnHidden(OpenCalls, true);
        DBGrid1->setColumnHidden(OpenCallsOfType, true);
        DBGrid1->setColumnWidth(Surname, 169);
        DBGrid1->setColumnWidth(Firstname, 169);
        width = 420;
    } else if (!settings_.LoadAnalysis) {
        DBGrid1->setColumnHidden(OpenCalls, true);
        DBGrid1->setColumnHidden(OpenCallsOfType, true);
        width = 422;
    }
    if (!settings_.ShowSkills) {
        DBGrid1->setColumnHidden(SkillRating, true);
        DBGrid1->setColumnHidden(SkillComment, true);
    }
    // width stays 0 only when skills and load are both shown. Otherwise the grid and the group box
    // are 16 narrower than the dialog, and the buttons move to fit the narrower width.
    if (width > 0) {
        setFixedSize(width, height());
        DBGrid1->resize(width - 16, DBGrid1->height());
        rgUsers->resize(width - 16, rgUsers->height());
        sbForward->move(214, sbForward->y());
        sbCancel->move(298, sbCancel->y());
    } else {
        setFixedSize(size());
    }
    // Only skilled users: no choice.
    rgUsers->setVisible(!settings_.SkilledOnly);
    // setChecked emits toggled only on a change, so PopMemTable is called explicitly to make sure
    // the table is filled.
    rbAllUsers->setChecked(true);
    PopMemTable();
}

void TForwardCall::rgUsersClick() {
    // Toggles that arrive before FormShow has created candidates_ are ignored.
    if (candidates_) PopMemTable();
}

void TForwardCall::UsersChoiceToggled(bool on) {
    if (on) rgUsersClick();
}

void TForwardCall::PopMemTable() {
    // A hidden group, as with the SkilledOnly setting, always means skilled users only;
    // isVisibleTo works even before the dialog is on screen.
    const bool skilledOnly = !rgUsers->isVisibleTo(this) || rbSkilledUsers->isChecked();
    const QList<TForwardUser> users = candidates_->List(minorType_, assignee_, skilledOnly);
    // Sorting is off while filling, so rows do not reorder under the items being set.
    DBGrid1->setSortingEnabled(false);
    DBGrid1->clearContents();
    DBGrid1->setRowCount(int(users.size()));
    for (int r = 0; r < users.size(); ++r) {
        const TForwardUser& u = users[r];
        auto* surname = Cell(u.Surname);
        // The user's code rides in the surname cell's UserRole; SelectedUser reads it back from
        // there.
        surname->setData(Qt::UserRole, u.Code);
        DBGrid1->setItem(r, Surname, surname);
        DBGrid1->setItem(r, Firstname, Cell(u.Firstname));
        // Without load analysis the load cells are left empty.
        if (settings_.LoadAnalysis) {
            DBGrid1->setItem(r, OpenCalls, Cell(u.OpenCalls));
            DBGrid1->setItem(r, OpenCallsOfType, Cell(u.OpenCallsOfType));
        }
        DBGrid1->setItem(r, LoggedIn,
                         Cell(u.LoggedIn ? QStringLiteral("Yes") : QStringLiteral("No")));
        DBGrid1->setItem(
            r, SkillRating,
            Cell(u.SkillRating.isNull() ? QVariant() : QVariant(u.SkillRating.toInt())));
        DBGrid1->setItem(r, SkillComment, Cell(u.SkillComment));
    }
    // The statement's order until the user sorts by a title.
    DBGrid1->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    DBGrid1->setSortingEnabled(true);
    // The first row starts selected, so Forward has a target whenever the list is not empty.
    if (DBGrid1->rowCount() > 0) DBGrid1->selectRow(0);
}

QString TForwardCall::SelectedUser() const {
    const int row = DBGrid1->currentRow();
    // With no current row, or no surname item in it, the result is empty and sbForwardClick
    // rejects.
    const QTableWidgetItem* item = row >= 0 ? DBGrid1->item(row, Surname) : nullptr;
    return item ? item->data(Qt::UserRole).toString() : QString();
}

void TForwardCall::sbForwardClick() {
    // Declining closes the whole dialog as rejected rather than returning to the list.
    if (!ui::ConfirmOkCancel(QStringLiteral("Forward Call to selected user?"), this)) {
        reject();
        return;
    }
    const QString target = SelectedUser();
    if (target.isEmpty()) {
        reject();
        return;
    }
    if (host_) host_->SetForwardToUser(target);
    TOEDataSet& calls = call_.OCalls;
    // Absence is checked on the call's open date; no value means the user is not away then.
    const std::optional<TAbsence> away =
        candidates_->AbsenceOn(target, calls.FieldByName(QStringLiteral("dateopen")).AsDateTime());
    if (away && !ui::ConfirmOkCancel(AwayQuestion(*away), this)) {
        reject();
        return;
    }
    // Read before SaveChange because its first callback overwrites currasgn; old becomes part of
    // the forward comment.
    const double number = calls.FieldByName(QStringLiteral("callnumber")).AsFloat();
    const QString old = calls.FieldByName(QStringLiteral("currasgn")).AsString().trimmed();
    const QString user = context_.UserCode;
    THdbc& db = context_.Db();
    // The first callback sets the new assignee on the call row, and the second adds the FORWARD
    // action by the logged-in user. SaveChange's result decides between accept and reject.
    const bool forwarded = call_.SaveChange(
        [&](TOEDataSet& call) { call.FieldByName(QStringLiteral("currasgn")).SetAsString(target); },
        [&] {
            AddCallAction(QStringLiteral("FORWARD"), user, user, number,
                          ForwardComment(old, target), db);
        });
    if (forwarded)
        accept();
    else
        reject();
}

void TForwardCall::sbCancelClick() { reject(); }
