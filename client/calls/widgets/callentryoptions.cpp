// What the call window shows and allows as its call changes: the number
// display, totals, the commands (by rights, status and change-project link),
// the main window's call menu items, focus on a new call, and the contact's
// birthday notice.
#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QLCDNumber>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include "client/calls/callqueries.h"
#include "client/calls/widgets/callentry.h"
#include "framework/forms/formregistry.h"
#include "framework/login/logincontext.h"
#include "framework/lookup/widgets/codelookup.h"
#include "framework/navigator/widgets/navbutton.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "framework/sql/hkw_lib.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/field.h"
#include "platform/ui/messages.h"

namespace {

// Two decimals in the English locale, with group separators. For example, 1234.5 becomes
// "1,234.50" whatever the user's locale is.
QString Money(double value) { return QLocale(QLocale::English).toString(value, 'f', 2); }

// The conversion to qlonglong truncates toward zero, so 42.9 is shown as "42".
QString Whole(double value) { return QString::number(qlonglong(value)); }

// The result is an empty string when the dataset is inactive or has no such column. Surrounding
// spaces are removed, so blank values compare equal to empty.
QString Text(TOEDataSet& d, const char* name) {
    const TField* f = d.Active() ? d.FindField(QLatin1String(name)) : nullptr;
    return f ? f->AsString().trimmed() : QString();
}

// A call is linked to a change project when cmnumber holds a number other
// than 0.
bool Linked(TOEDataSet& d) {
    const TField* f =
        d.Active() && !d.IsEmpty() ? d.FindField(QStringLiteral("cmnumber")) : nullptr;
    return f && !f->IsNull() && f->AsFloat() != 0;
}

}  // namespace

double TCallEntry::CallNumber() const {
    // The result is 0 when the dataset is inactive or empty, the column is missing or the value is
    // null. Callers use 0 to mean "no call".
    auto& d = const_cast<TOEDataSet&>(OCalls);
    if (!d.Active() || d.IsEmpty()) return 0;
    const TField* f = d.FindField(QStringLiteral("callnumber"));
    return f && !f->IsNull() ? f->AsFloat() : 0;
}

void TCallEntry::CallsStateChange() {
    // An inactive dataset is mapped to dsInactive, so lastState_ always holds a comparable state.
    const int state = Calls.Active() ? int(OCalls.GetState()) : int(TOEDataSet::dsInactive);
    // The previous state is kept so that the insert and edit handlers run once per transition, not
    // on every repeated state notice.
    const int before = lastState_;
    lastState_ = state;
    const bool editing = state == TOEDataSet::dsEdit || state == TOEDataSet::dsInsert;
    // The assignee is given when the call is logged; later it is forwarded.
    CallAssignedTo->SetReadOnly(state != TOEDataSet::dsInsert);
    CallAssignedTo->EditingChange();
    // Every page but the first is disabled while editing, so the first page is made current.
    for (int page = 1; page < OvcNotebook1->count(); ++page)
        OvcNotebook1->setTabEnabled(page, !editing);
    if (editing) OvcNotebook1->setCurrentIndex(0);
    // The resolution and close date are captured only when an edit begins. Values typed later
    // therefore never replace them. AskToClose compares the edited fields with these snapshots.
    if (editing && before != state) {
        // What the call had before this edit (a new call has nothing).
        const bool inserting = state == TOEDataSet::dsInsert;
        storedResolution_ =
            inserting ? QVariant() : OCalls.FieldByName(QStringLiteral("probresl")).Value();
        storedCloseDate_ =
            inserting ? QVariant() : OCalls.FieldByName(QStringLiteral("dateclose")).Value();
    }
    // Leaving edit or insert drops a deferred birthday check. The queued call in ContactLeft then
    // does nothing.
    if (!editing) birthdayPending_ = false;
    // TCallsAfterInsert and OCallsAfterEdit call UpdateOptions themselves. Only the remaining
    // cases call it here.
    if (state == TOEDataSet::dsInsert && before != TOEDataSet::dsInsert)
        TCallsAfterInsert();
    else if (state == TOEDataSet::dsEdit && before != TOEDataSet::dsEdit)
        OCallsAfterEdit();
    else
        UpdateOptions();
}

void TCallEntry::TCallsAfterInsert() {
    // These columns are cleared only where the dataset has them; FindField returns null for absent
    // ones.
    for (const char* column : {"openbyfullname", "clname", "depname", "cliconfullname", "descmajr",
                               "descminr", "descript", "assignedtofullname"})
        if (TField* f = OCalls.FindField(QLatin1String(column))) f->SetAsString(QString());
    if (!settings_.DefaultClient.isEmpty())
        OCalls.FieldByName(QStringLiteral("client_co")).SetAsString(settings_.DefaultClient);
    // Clearing shownContact_ makes the first contact entered count as a change in CallsDataChange,
    // which can trigger the birthday check.
    shownContact_.clear();
    FocusFirstField();
    UpdateOptions();
}

void TCallEntry::OCallsAfterEdit() {
    // An edit starts with the current contact counted as already shown. The birthday notice
    // therefore appears only if the contact is changed.
    shownContact_ = Text(OCalls, "clper_co");
    UpdateOptions();
    FocusFirstField();
}

void TCallEntry::FocusFirstField() {
    // Focus goes to the client box only when no default client is preset and the box is visible.
    // Otherwise it goes to the department.
    if (settings_.DefaultClient.isEmpty() && !CallClient->isHidden())
        CallClient->setFocus();
    else
        CallDepartment->setFocus();
}

void TCallEntry::CallsDataChange() {
    const double number = CallNumber();
    // The totals and commands are recomputed only when the row's call number changes, for example
    // when moving between calls, not on every field change.
    if (number != shownNumber_) {
        shownNumber_ = number;
        LedCallNo->display(Whole(number));
        if (Calls.Active()) {
            RecalcTotal();
            UpdateOptions();
        }
    }
    const bool browsing = Calls.Active() && OCalls.GetState() == TOEDataSet::dsBrowse;
    // The change-project link button works only on a linked call that is being browsed.
    sbCMLink->setEnabled(Linked(OCalls) && browsing);
    const QString contact = Text(OCalls, "clper_co");
    sbRemote->setEnabled(!contact.isEmpty());
    // The client info and solver buttons appear only when their form classes are registered and
    // the call has the needed value.
    sbClientInfo->setVisible(!contact.isEmpty() &&
                             static_cast<bool>(FindFormClass(QStringLiteral("TfrmClientInfo"))));
    sbSolver->setVisible(!Text(OCalls, "typeminr").isEmpty() &&
                         static_cast<bool>(FindFormClass(QStringLiteral("TfrmSolver"))));
    if (Calls.Editing()) {
        // The birthday check runs only when the contact code differs from the one last seen during
        // this edit.
        if (contact != shownContact_) {
            shownContact_ = contact;
            // While the user types the code the notice waits until the box
            // is left, so that it never interrupts the typing.
            if (settings_.BirthdayNotice && !contact.isEmpty()) {
                if (CallContact->CodeBox()->hasFocus())
                    birthdayPending_ = true;
                else
                    CheckBirthday();
            }
        }
    } else {
        // Outside an edit the contact is tracked silently, so the next edit compares against the
        // row's real contact.
        shownContact_ = contact;
    }
}

void TCallEntry::CheckBirthday() {
    QVariant born;
    try {
        born =
            ContactBirthDate(Context().Db(), Text(OCalls, "clper_co"), Text(OCalls, "client_co"));
    } catch (const EOdbcError& e) {
        ui::ShowError(e.Message(), this);
        return;
    }
    const QDate day = born.toDateTime().date();
    // No date of birth (or the zero date) never matches.
    if (!day.isValid() || day.year() == 1899) return;
    const QDate today = QDate::currentDate();
    // Only the month and day are compared. A birthday on 29 February therefore matches only in
    // leap years.
    if (day.month() == today.month() && day.day() == today.day())
        ui::ShowInformation(QStringLiteral("Today is the Client Contact's birthday!"), this);
}

void TCallEntry::ContactLeft() {
    // There is nothing to do unless CallsDataChange deferred a check while the contact box had
    // focus.
    if (!birthdayPending_) return;
    // Shown once the focus has moved on, and left where the user moved it.
    QTimer::singleShot(0, this, [this] {
        if (!birthdayPending_ || !Calls.Editing()) return;
        birthdayPending_ = false;
        const QPointer<QWidget> next = QApplication::focusWidget();
        CheckBirthday();
        if (next && next->isVisible()) next->setFocus(Qt::OtherFocusReason);
    });
}

void TCallEntry::RecalcTotal() {
    // While a call is being inserted, the total boxes keep whatever text they had.
    if (OCalls.GetState() == TOEDataSet::dsInsert) return;
    TCallTotals totals;
    const double number = CallNumber();
    // With no call number, or when reading fails, the boxes show the values of a
    // default-constructed TCallTotals.
    if (number != 0) {
        try {
            totals = ReadCallTotals(Context().Db(), qlonglong(number));
        } catch (const EOdbcError& e) {
            ui::ShowError(e.Message(), this);
        }
    }
    edTotalCallCost->setText(Money(totals.Cost));
    edTotalCallDuration->setText(Money(totals.Duration));
}

void TCallEntry::UpdateOptions() {
    const bool active = Calls.Active();
    const bool hasRow = active && !OCalls.IsEmpty();
    const auto state = active ? OCalls.GetState() : TOEDataSet::dsInactive;
    // Browsing also requires that no file link is being edited.
    const bool browsing = state == TOEDataSet::dsBrowse && !CallFiles.Editing();
    const double number = CallNumber();
    const bool linked = Linked(OCalls);
    const QString option = settings_.ChangeOption;
    // With ChangeOption "E" a linked call cannot be edited or forwarded. With "D" or "E" it cannot
    // be closed. For example, option "D" on a linked call disables Close Call, and Forward too,
    // because Forward follows the close button.
    const bool editAllowedByLink = option != QLatin1String("E") || !linked;
    const bool closeAllowedByLink =
        (option != QLatin1String("D") && option != QLatin1String("E")) || !linked;
    // A call is open when it has a row whose stat column is not "C", compared case-insensitively.
    const bool open = hasRow && Text(OCalls, "stat").toUpper() != QLatin1String("C");

    const bool actionsEnabled = open && CanAddActions;
    navActions->setEnabled(actionsEnabled);
    swDBNavigator->Button(snbEdit)->setEnabled(browsing && CallEditable());
    BtnCloseCall->setEnabled(actionsEnabled && browsing && number != 0 && closeAllowedByLink);
    // Forwarding depends on the close button's state, so it must be set after BtnCloseCall.
    BtnForwardCall->setEnabled(BtnCloseCall->isEnabled() && editAllowedByLink);
    UpdateMainMenu();
    // The SLA and resource pages query the database by call number, so they are reloaded only
    // outside edit and insert. LoadCallResources reads BtnCloseCall, which is already set at this
    // point.
    if (state != TOEDataSet::dsEdit && state != TOEDataSet::dsInsert) {
        FindCallSLAs();
        LoadCallResources();
        UpdateTabs();
    }
}

bool TCallEntry::CallEditable() {
    // A call is editable only when it is stored, not closed and not locked by its change-project
    // link, and the user holds both rights.
    if (!Calls.Active() || OCalls.IsEmpty() || CallNumber() == 0) return false;
    if (Text(OCalls, "stat").toUpper() == QLatin1String("C")) return false;
    const bool lockedByLink = settings_.ChangeOption == QLatin1String("E") && Linked(OCalls);
    return CanAddActions && CanEditCalls && !lockedByLink;
}

void TCallEntry::UpdateMainMenu() {
    // Only the active window fills the main menu's call items. FormDeactivate replaces them with
    // empty commands.
    if (!active_) return;
    const auto state = Calls.Active() ? OCalls.GetState() : TOEDataSet::dsInactive;
    const bool inserting = state == TOEDataSet::dsInsert;
    const bool editing = state == TOEDataSet::dsEdit;
    const QString number = Whole(CallNumber());
    TCallCommands commands;
    commands.BookmarkShown = !inserting;
    commands.BookmarkText = QStringLiteral("Bookmark Call ") + number;
    // During edit or insert, the change-project items are hidden.
    const bool shown = !editing && !inserting;
    commands.PromoteShown = commands.LinkShown = shown;
    // An unlinked call gets the promote and link texts. A linked call gets only the unlink text,
    // for example "&UnLink Call 1234 from Change Management Project 56".
    if (shown && !Linked(OCalls)) {
        commands.PromoteText =
            QStringLiteral("&Open New Change Management Project from Call ") + number;
        commands.LinkText = QStringLiteral("&Link Call ") + number +
                            QStringLiteral(" to an existing Change Management Project");
    } else if (shown) {
        commands.LinkText = QStringLiteral("&UnLink Call ") + number +
                            QStringLiteral(" from Change Management Project ") +
                            Whole(OCalls.FieldByName(QStringLiteral("cmnumber")).AsFloat());
    }
    host_.ShowCallCommands(commands);
}

void TCallEntry::UpdateTabs() {
    // The SLA page is the tab holding SLAGrid's parent. If it is not found, nothing is coloured.
    const int page = OvcNotebook1->indexOf(SLAGrid->parentWidget());
    if (page < 0) return;
    const QTableWidgetItem* first = SLAGrid->rowCount() > 0 ? SLAGrid->item(0, 0) : nullptr;
    // The tab is blue when the first cell holds an SLA number. FindCallSLAs leaves one empty row
    // when there are none, so that case shows black.
    const bool covered = first && !first->text().trimmed().isEmpty();
    OvcNotebook1->tabBar()->setTabTextColor(page, covered ? QColor(Qt::blue) : QColor(Qt::black));
}

void TCallEntry::ActionsChanged() {
    // The totals wait until an action edit has ended.
    if (!CallActions.Editing()) RecalcTotal();
}

void TCallEntry::FilesStateChange() {
    // The call stays where it is while one of its file links is edited.
    swDBNavigator->setEnabled(!CallFiles.Editing());
    UpdateOptions();
}

void TCallEntry::FormDeactivate() {
    active_ = false;
    // An empty TCallCommands takes this window's call items off the main menu.
    host_.ShowCallCommands(TCallCommands());
}
