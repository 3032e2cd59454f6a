/*
 * Turns a row or column of buttons into commands on a TDataSource: moving between records, insert,
 * edit, post, cancel, delete, refresh and search. Each button click goes through ClickButton, and
 * UpdateButtons enables the buttons from the data set's state each time the source reports a
 * change. Before each database action, SyncRules copies the navigator's public settings into
 * rules_, which does the locking, writing, auditing and deleting. Loaded must run once the window
 * is built: it reads the serial bounds and the user's rights, hooks the owner form for the close
 * question and its keys, and connects the master source. In serial-driven mode, moving reopens the
 * data set with its first parameter set to a call number instead of scrolling.
 */
#include "framework/navigator/widgets/swdbnavigator.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTabWidget>
#include <cmath>

#include "framework/databinding/datasource.h"
#include "framework/databinding/widgets/fieldbinding.h"
#include "framework/navigator/recordruleerror.h"
#include "framework/navigator/widgets/navbutton.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/exceptionmessage.h"
#include "platform/odbc/field.h"
#include "platform/ui/messages.h"

namespace {

// Size of one button of a new navigator, and the limits of the layout.
constexpr int kButtonSize = 24;
// kMinButton is the lower bound for both the thickness and the length of a button; kMaxThickness
// caps the thickness and also sets how far outside the panel hidden buttons are parked.
constexpr int kMinButton = 18;
constexpr int kMaxThickness = 75;

// A function-local static, so one hook is shared by every navigator and is built on first use; it
// stays empty until SetDefaultSearch is called, and ClickButton tests it before calling it.
Tswdbnavigator::TSearchHook& DefaultSearch() {
    static Tswdbnavigator::TSearchHook hook;
    return hook;
}

}  // namespace

// Sets the search that any navigator runs from its Search button when it has no OnSearch of its
// own.
void Tswdbnavigator::SetDefaultSearch(TSearchHook search) { DefaultSearch() = std::move(search); }

Tswdbnavigator::Tswdbnavigator(QWidget* parent) : TswCustomPanel(parent) {
    setFrameStyle(QFrame::NoFrame);
    setFocusPolicy(Qt::TabFocus);
    // The button's array index equals its TswEventButton value, so buttons_[b] is the widget for
    // button b everywhere in this file.
    for (int i = 0; i < kNavButtonCount; ++i) {
        const auto index = static_cast<TswEventButton>(i);
        auto* b = new TswNavButton(index, this);
        buttons_[i] = b;
        // Order on a click: mark the button as focused, take keyboard focus only if the panel
        // accepts it and is shown, then run the action.
        connect(b, &QToolButton::clicked, this, [this, index] {
            SetFocusedButton(index);
            if (focusPolicy() != Qt::NoFocus && isVisible()) setFocus(Qt::MouseFocusReason);
            ClickButton(index);
        });
    }
    // From here on, any change to the visible set lays the buttons out again through
    // ApplyVisibility.
    visible_.SetOwnerNotify([this] { ApplyVisibility(); });
    // Starting size is one square per shown button; for example, 8 shown buttons give 192 by 24.
    int shown = 0;
    for (int i = 0; i < kNavButtonCount; ++i) shown += visible_[i] ? 1 : 0;
    resize(kButtonSize * shown, kButtonSize);
    RememberUndockedSize();
    ApplyVisibility();
    UpdateButtons();
}

// Exceptions must not leave a destructor, so any failure to unlock is swallowed here.
Tswdbnavigator::~Tswdbnavigator() {
    // A record still being edited keeps no lock behind.
    if (rules_.HoldsLock()) {
        try {
            rules_.UnlockCurrentRecord();
        } catch (...) {
        }
    }
}

// --- properties ---

void Tswdbnavigator::SetDataSource(TDataSource* source) {
    // Returning early keeps the same source from getting each connection a second time.
    if (source_ == source) return;
    if (source_) disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    if (source_) {
        connect(source_, &TDataSource::activeChanged, this, &Tswdbnavigator::UpdateButtons);
        connect(source_, &TDataSource::stateChanged, this, &Tswdbnavigator::UpdateButtons);
        connect(source_, &TDataSource::dataChanged, this, &Tswdbnavigator::UpdateButtons);
        // Queued, so UpdateButtons runs later from the event loop, after the destruction has
        // finished, and not from inside it.
        connect(source_, &QObject::destroyed, this, &Tswdbnavigator::UpdateButtons,
                Qt::QueuedConnection);
    }
    // The rules follow the new data set at once, even before the next SyncRules.
    rules_.SetDataSet(Data());
    UpdateButtons();
}

TDataSource* Tswdbnavigator::DataSource() const { return source_; }

void Tswdbnavigator::SetMasterDataSource(TDataSource* master) {
    if (master_ == master) return;
    if (master_) disconnect(master_, nullptr, this, nullptr);
    master_ = master;
    // Before Loaded, only the pointer is stored and Loaded makes the connections. UniqueConnection
    // keeps a source that is connected on both paths from calling MasterChanged twice.
    if (loaded_ && master_) {
        connect(master_, &TDataSource::scrolled, this, &Tswdbnavigator::MasterChanged,
                Qt::UniqueConnection);
        connect(master_, &TDataSource::cancelled, this, &Tswdbnavigator::MasterChanged,
                Qt::UniqueConnection);
    }
}

TDataSource* Tswdbnavigator::MasterDataSource() const { return master_; }

void Tswdbnavigator::SetHints(const QStringList& hints) {
    hints_ = hints;
    for (int i = 0; i < kNavButtonCount; ++i) {
        // value(i) gives an empty string past the end of the list, so a short list or an empty
        // entry falls back to the default hint.
        const QString h = hints_.value(i);
        buttons_[i]->setToolTip(h.isEmpty() ? DefaultButtonHint(TswEventButton(i)) : h);
    }
}

void Tswdbnavigator::SetOrientation(TswOrientation orientation) {
    if (orientation == orientation_) return;
    orientation_ = orientation;
    // Swapping width and height turns a row into a column with the same button sizes, because
    // LayoutButtons picks row or column from the shape alone.
    resize(height(), width());
    RememberUndockedSize();
    LayoutButtons();  // a hidden navigator gets its resize event only when shown
    // The thickness stays fixed and only the length may grow or shrink in a layout.
    setSizePolicy(orientation_ == snboHorizontal
                      ? QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed)
                      : QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred));
    updateGeometry();
}

TswOrientation Tswdbnavigator::Orientation() const { return orientation_; }

void Tswdbnavigator::SetFlat(bool flat) {
    flat_ = flat;
    for (TswNavButton* b : buttons_) b->setAutoRaise(flat);
}

QWidget* Tswdbnavigator::OwnerForm() const {
    if (ownerForm_) return ownerForm_;
    QWidget* w = const_cast<Tswdbnavigator*>(this);
    // Without an explicit ownerForm_, the walk goes up the parents and stops at a window, or at a
    // widget whose parent is an MDI sub-window. A navigator with no parent returns itself, and
    // Loaded checks for that.
    while (w->parentWidget() && !w->isWindow() && !qobject_cast<QMdiSubWindow*>(w->parentWidget()))
        w = w->parentWidget();
    return w;
}

TNavigatorRecordRules& Tswdbnavigator::Rules() {
    // Settings are synced first, so a caller of Rules works with the current values.
    SyncRules();
    return rules_;
}

TswNavButton* Tswdbnavigator::Button(TswEventButton button) const {
    // An out-of-range value gives nullptr rather than reading past the array.
    return button >= 0 && button < kNavButtonCount ? buttons_[button] : nullptr;
}

// --- layout ---

QSize Tswdbnavigator::sizeHint() const {
    int shown = 0;
    for (int i = 0; i < kNavButtonCount; ++i) shown += visible_[i] ? 1 : 0;
    // qMax keeps a navigator with every button hidden at 24 by 24 rather than zero length.
    const int length = kButtonSize * qMax(shown, 1);
    return orientation_ == snboHorizontal ? QSize(length, kButtonSize) : QSize(kButtonSize, length);
}

void Tswdbnavigator::resizeEvent(QResizeEvent* event) {
    TswCustomPanel::resizeEvent(event);
    LayoutButtons();
}

void Tswdbnavigator::ApplyVisibility() {
    for (int i = 0; i < kNavButtonCount; ++i) buttons_[i]->setVisible(visible_[i]);
    // When the focused button has just been hidden, focus moves to the first visible one. If none
    // is visible, focused_ is left as it is.
    if (!visible_[focused_]) {
        for (int i = 0; i < kNavButtonCount; ++i)
            if (visible_[i]) {
                SetFocusedButton(TswEventButton(i));
                break;
            }
    }
    LayoutButtons();
    updateGeometry();
}

void Tswdbnavigator::LayoutButtons() {
    QList<TswNavButton*> shown;
    for (int i = 0; i < kNavButtonCount; ++i) {
        // Hidden buttons are moved outside the panel, to (-85, -85), as well as being made
        // invisible.
        if (visible_[i])
            shown << buttons_[i];
        else
            buttons_[i]->setGeometry(-kMaxThickness - 10, -kMaxThickness - 10, kMinButton,
                                     kMinButton);
    }
    if (shown.isEmpty()) return;
    // The shape decides: a row when lower than wide, else a column.
    const bool row = height() < width();
    const int length = row ? width() : height();
    // The thickness is clamped to 18..75, so a row 100 pixels high still gets 75-pixel-high
    // buttons.
    const int thickness = qBound(kMinButton, row ? height() : width(), kMaxThickness);
    const int n = int(shown.size());
    // Pixels left over by the division go one each to the first buttons. For example, width 247
    // with 10 buttons gives each = 24 and spare = 7: seven buttons of 25 and three of 24, which
    // adds up to 247. When the 18-pixel minimum wins, spare is 0 and the buttons run past the far
    // edge.
    const int each = qMax(kMinButton, length / n);
    const int spare = qMax(0, length - each * n);
    int pos = 0;
    for (int k = 0; k < n; ++k) {
        const int size = each + (k < spare ? 1 : 0);
        if (row)
            shown[k]->setGeometry(pos, 0, size, thickness);
        else
            shown[k]->setGeometry(0, pos, thickness, size);
        pos += size;
    }
}

// --- state ---

TOEDataSet* Tswdbnavigator::Data() const { return source_ ? source_->DataSet() : nullptr; }

// Without a source this is false, so the button logic treats the panel as browsing.
bool Tswdbnavigator::Editing() const { return source_ && source_->Editing(); }

void Tswdbnavigator::SyncRules() {
    // Every public setting is copied on each call, so changes made to them after construction take
    // effect at the next action.
    rules_.SetDataSet(Data());
    rules_.EventKey = EventKey;
    rules_.AuditEvents = AuditEvents;
    rules_.VirtualLocks = VirtualLocks;
    rules_.DoRefCheckOnDelete = DoRefCheckOnDelete;
    rules_.ValidateForm = ValidateForm;
    rules_.SerialFieldName = SerialFieldName;
    rules_.SerialControlTableName = SerialControlTableName;
    rules_.SerialControlFieldName = SerialControlFieldName;
    rules_.SequenceField = SequenceField;
    rules_.MasterField = MasterField;
    rules_.DisplayColumns = DisplayColumns;
    if (master_ && !MasterDataSourceKey.isEmpty()) {
        // The lambda keeps a QPointer and reads the key field each time it is called, not now. A
        // deleted or closed master, or a missing key field, yields an empty QVariant.
        QPointer<TDataSource> master = master_;
        const QString key = MasterDataSourceKey;
        rules_.MasterKeyValue = [master, key]() -> QVariant {
            if (!master || !master->Active()) return QVariant();
            const TField* f = master->DataSet()->FindField(key);
            return f ? f->Value() : QVariant();
        };
    } else {
        rules_.MasterKeyValue = nullptr;
    }
}

void Tswdbnavigator::UpdateButtons() {
    // With OverrideSetButtons set, the window decides on enabled states and this method changes
    // nothing, the tab colour included.
    if (OverrideSetButtons) return;
    TOEDataSet* d = Data();
    const bool active = isEnabled() && source_ && source_->Active() && d;
    if (!active) {
        for (TswNavButton* b : buttons_) b->setEnabled(false);
        UpdateTab();
        return;
    }
    const bool editing = Editing();
    const bool browse = !editing;
    const bool empty = d->IsEmpty();
    // Only a data set with an update table can be changed, so Insert, Delete, Edit, Post, Cancel
    // and Refresh all depend on it.
    const bool canModify = !d->UpdateTable().isEmpty();
    auto set = [this](TswEventButton b, bool on) { buttons_[b]->setEnabled(on); };

    // Moving while a record is being edited would leave the edit behind.
    if (SerialDriven) {
        set(snbFirst, browse && serialMoves_[0]);
        set(snbPrior, browse && serialMoves_[1]);
        set(snbNext, browse && serialMoves_[2]);
        set(snbLast, browse && serialMoves_[3]);
        set(snbPageUp, browse);
        set(snbPageDn, browse);
    } else if (UpDateScrollButtons) {
        // RecNo counts from zero. With 5 records, RecNo 0 disables First, Prior and PageUp, and
        // RecNo 4 disables PageDn, Next and Last. A negative RecNo disables all six.
        const bool up = d->RecNo() > 0;
        const bool down = d->RecNo() >= 0 && d->RecNo() < d->RecordCount() - 1;
        set(snbFirst, browse && up);
        set(snbPrior, browse && up);
        set(snbPageUp, browse && up);
        set(snbPageDn, browse && down);
        set(snbNext, browse && down);
        set(snbLast, browse && down);
    } else {
        for (TswEventButton b : {snbFirst, snbPrior, snbPageUp, snbPageDn, snbNext, snbLast})
            set(b, browse);
    }
    set(snbInsert, canModify && browse);
    set(snbDelete, canModify && browse && !empty);
    // With OverrideBtEditUpdate, the Edit button keeps whatever state the window gave it.
    if (!OverrideBtEditUpdate) set(snbEdit, canModify && browse && !empty);
    set(snbPost, canModify && editing);
    set(snbCancel, canModify && editing);
    set(snbRefresh, canModify && browse);
    set(snbSearch, browse);
    UpdateTab();
}

void Tswdbnavigator::UpdateTab() {
    // A missing tab widget or an out-of-range tab index leaves the tabs untouched.
    if (!TabSheet || TabNumber < 0 || TabNumber >= TabSheet->count()) return;
    TOEDataSet* d = Data();
    const bool rows = d && d->Active() && !d->IsEmpty();
    // The tab text is blue while the data set is open and has rows, and black otherwise.
    TabSheet->tabBar()->setTabTextColor(TabNumber, rows ? QColor(Qt::blue) : QColor(Qt::black));
}

void Tswdbnavigator::ApplyRights(bool canInsert, bool canEdit, bool canDelete) {
    // The Updating object is held for the whole body, around every Set call.
    TVisibleButtons::Updating updating(visible_);
    visible_.Set(snbInsert, canInsert);
    visible_.Set(snbEdit, canEdit);
    visible_.Set(snbDelete, canDelete);
    // Post is hidden only when both insert and edit are denied, and Cancel always follows Post.
    // With insert allowed and edit denied, Post and Cancel keep their earlier state.
    if (!canInsert && !canEdit) visible_.Set(snbPost, false);
    visible_.Set(snbCancel, visible_[snbPost]);
}

// --- set-up ---

void Tswdbnavigator::Loaded() {
    TswCustomPanel::Loaded();
    LayoutButtons();
    SetHints(hints_);
    UpdateButtons();
    SyncRules();
    // Nothing is read from the database without a connection, and the rights then stay as they
    // are.
    if (rules_.HasConnection()) {
        try {
            if (SerialDriven) {
                FirstSerial = GetFirstSerialNumber();
                LastSerial = GetLastSerialNumber();
            }
            rules_.ReadAuditSwitches();
            // Rights are looked up as EventKey followed by "AD", "ED" and "DL" for insert, edit
            // and delete; an administrator skips the check and keeps every button.
            if (CheckUserRights && !rules_.UserIsAdmin())
                ApplyRights(rules_.UserHasRight(EventKey + QStringLiteral("AD")),
                            rules_.UserHasRight(EventKey + QStringLiteral("ED")),
                            rules_.UserHasRight(EventKey + QStringLiteral("DL")));
        } catch (const std::exception& e) {
            // Rights that cannot be read grant nothing.
            if (CheckUserRights) ApplyRights(false, false, false);
            ShowProblem(ExceptionMessage(e));
        }
    }
    QWidget* form = OwnerForm();
    // hookedForm_ makes the hooks happen only once. The application-wide filter sees keys sent to
    // any widget, and eventFilter keeps only those sent inside this form.
    if (form && form != this && !hookedForm_ && (ConfirmChangesOnFormExit || ProcessFormKeys)) {
        hookedForm_ = form;
        form->installEventFilter(this);                       // the close question
        if (ProcessFormKeys) qApp->installEventFilter(this);  // keys of any control on it
    }
    // loaded_ is set before the connections below, so a later SetMasterDataSource connects
    // directly.
    loaded_ = true;
    if (master_) {
        connect(master_, &TDataSource::scrolled, this, &Tswdbnavigator::MasterChanged,
                Qt::UniqueConnection);
        connect(master_, &TDataSource::cancelled, this, &Tswdbnavigator::MasterChanged,
                Qt::UniqueConnection);
    }
}

// --- buttons ---

void Tswdbnavigator::ClickButton(TswEventButton button) {
    // OverrideSetButtons skips the test for an enabled source, but a data set is still needed
    // further down.
    if (!OverrideSetButtons && (!source_ || !source_->Enabled() || !Data())) return;
    if (OnClick) {
        bool go = true;
        // OnClick can stop the action by setting go to false.
        OnClick(*this, button, go);
        if (!go) return;
    }
    TOEDataSet* d = Data();
    if (!d || !source_) return;
    SyncRules();
    try {
        switch (button) {
            case snbFirst:
            case snbPrior:
            case snbNext:
            case snbLast:
                // Moving is ignored while a record is edited or the data set is closed.
                if (Editing() || !d->Active()) break;
                if (SerialDriven) {
                    if (button == snbFirst) SerialFirst();
                    if (button == snbPrior) SerialPrior();
                    if (button == snbNext) SerialNext();
                    if (button == snbLast) SerialLast();
                } else {
                    if (button == snbFirst) source_->First();
                    if (button == snbPrior) source_->Prior();
                    if (button == snbNext) source_->Next();
                    if (button == snbLast) source_->Last();
                }
                break;
            case snbPageUp:
                // The page buttons move RecsPerPage rows either way and check only the edit state.
                if (!Editing()) source_->MoveBy(-RecsPerPage);
                break;
            case snbPageDn:
                if (!Editing()) source_->MoveBy(RecsPerPage);
                break;
            case snbInsert:
                if (Editing() || !d->Active()) break;
                // With an insertion form, the new row gets its defaults before the modal form
                // opens. Without one, the key editor is made writable for the new key before the
                // insert.
                if (InsertionForm) {
                    source_->Insert();
                    ApplyFieldDefaults();
                    ShowInsertionForm();
                } else {
                    SetKeyControlReadOnly(false);
                    source_->Insert();
                    Focus(FocusControlOnInsert);
                    if (SerialDriven) ReadCurrentSerial();
                    ApplyFieldDefaults();
                }
                break;
            case snbDelete:
                DeleteRecord();
                break;
            case snbEdit: {
                if (Editing() || !d->Active() || d->IsEmpty()) break;
                // The lock is taken before Edit. If making the key read-only or Edit throws, the
                // lock is released and the error goes on to the handlers below.
                if (VirtualLocks) rules_.LockCurrentRecord();
                try {
                    SetKeyControlReadOnly(true);
                    source_->Edit();
                } catch (...) {
                    if (VirtualLocks) ReleaseLock();
                    throw;
                }
                Focus(FocusControlOnEdit);
                // The edit is made in the modal form. Closing and reopening the source reloads
                // what the form wrote, and the lock is released afterwards.
                if (InsertionForm) {
                    ShowInsertionForm();
                    source_->Close();
                    source_->Open();
                    if (VirtualLocks) ReleaseLock();
                }
                break;
            }
            case snbPost:
                if (!Editing()) break;
                // The lock is kept when the write fails. AfterPost runs only when the row was
                // really written.
                if (PostAndAudit()) {
                    if (VirtualLocks) ReleaseLock();
                    if (SerialDriven) ReadCurrentSerial();
                    if (written_ && AfterPost) AfterPost(*this);
                }
                break;
            case snbCancel:
                if (!Editing()) break;
                // The lock is released before the cancel, so it is released even if Cancel throws.
                if (VirtualLocks) ReleaseLock();
                source_->Cancel();
                if (SerialDriven) ReadCurrentSerial();
                if (focusPolicy() != Qt::NoFocus && isVisible()) setFocus();
                break;
            case snbRefresh:
                if (!Editing()) source_->Refresh();
                break;
            case snbSearch:
                if (OnSearch)
                    OnSearch(*this);
                else if (DefaultSearch())
                    DefaultSearch()(*this);
                break;
        }
    } catch (const TRecordRuleError& e) {
        ShowRuleError(e);
    } catch (const std::exception& e) {
        ShowProblem(ExceptionMessage(e));
    }
    // Runs after every action, failed ones included.
    UpdateButtons();
}

void Tswdbnavigator::ShowInsertionForm() {
    if (!InsertionForm) return;
    // The factory's dialog is deleted here after exec. A null result shows nothing and skips the
    // Notify.
    QDialog* form = InsertionForm(OwnerForm(), source_);
    if (!form) return;
    form->exec();
    delete form;
    if (source_) source_->Notify();  // the window shows what the form changed
}

void Tswdbnavigator::ApplyFieldDefaults() {
    SyncRules();
    rules_.ApplyFieldDefaults();
    if (source_) source_->Notify();
}

void Tswdbnavigator::FlushTable() {
    // Ends a pending edit: the row is posted if it changed and cancelled if not. Only ODBC errors
    // are caught here; any other exception reaches the caller.
    if (!Editing()) return;
    try {
        if (Data()->Modified())
            source_->Post();
        else
            source_->Cancel();
    } catch (const EOdbcError& e) {
        ShowProblem(e.Message());
    }
}

bool Tswdbnavigator::PostAndAudit() {
    // Cleared first, so no failure path leaves written_ true.
    written_ = false;
    if (!Editing()) return false;
    // Pushes the editors' values into the record before the rules check and write it.
    source_->UpdateRecord();
    SyncRules();
    try {
        if (BeforeWrite) BeforeWrite(*this);
        // BeforeWrite can stop the write by throwing. The rules call WritePreparation back as part
        // of their write.
        rules_.PostAndAudit([this] { WritePreparation(); });
    } catch (const TRecordRuleError& e) {
        source_->Notify();
        ShowRuleError(e);
        // written_ stays false on this path, so callers skip AfterPost even when the row was
        // stored.
        return !Editing();  // written, only the audit line failed
    } catch (const std::exception& e) {
        source_->Notify();
        ShowProblem(ExceptionMessage(e));
        return !Editing();
    }
    written_ = true;
    source_->Notify();
    if (focusPolicy() != Qt::NoFocus && isVisible()) setFocus();
    return true;
}

void Tswdbnavigator::WritePreparation() {
    const double serialBefore = rules_.LastSerial;
    rules_.PrepareWrite(BoundFields());
    // LastSerial is adopted only when PrepareWrite changed the rules' copy.
    if (rules_.LastSerial != serialBefore) LastSerial = rules_.LastSerial;
    if (AfterValidate) AfterValidate(*this);
    source_->Notify();
    UpdateButtons();
}

QList<TNavigatorRecordRules::TFieldCheck> Tswdbnavigator::BoundFields() const {
    QList<TNavigatorRecordRules::TFieldCheck> out;
    QStringList seen;
    for (TFieldBinding* b : TFieldBinding::InWindow(OwnerForm(), Data())) {
        // One check per field: names are compared trimmed and upper-cased, the first binding wins,
        // and the name is kept as written.
        const QString name = b->FieldName().trimmed().toUpper();
        if (seen.contains(name)) continue;
        seen << name;
        out << TNavigatorRecordRules::TFieldCheck{b->FieldName(), b->ReferenceCheck(),
                                                  b->ReferenceIsValid()};
    }
    return out;
}

void Tswdbnavigator::DeleteRecord() {
    TOEDataSet* d = Data();
    if (!d || !d->Active() || !source_) return;
    // An empty data set can still drop a row that is being inserted, but there is nothing to
    // delete while browsing.
    if (d->IsEmpty() && d->GetState() != TOEDataSet::dsInsert) return;
    if (ConfirmDelete && !ui::ConfirmOkCancel(QStringLiteral("Delete record?"), OwnerForm()))
        return;
    SyncRules();
    // Any lock held from an edit is released before the delete.
    if (rules_.HoldsLock()) ReleaseLock();
    try {
        rules_.DeleteRecord();
    } catch (const TRecordRuleError& e) {
        ShowRuleError(e);
    } catch (const std::exception& e) {
        ShowProblem(ExceptionMessage(e));
    }
    // Called whether or not the delete succeeded.
    source_->Notify();
}

// Only ODBC errors are caught; other exceptions reach the caller.
void Tswdbnavigator::ReleaseLock() {
    try {
        rules_.UnlockCurrentRecord();
    } catch (const EOdbcError& e) {
        ShowProblem(e.Message());
    }
}

// --- messages and focus ---

void Tswdbnavigator::ShowProblem(const QString& text) { ui::ShowError(text, OwnerForm()); }

void Tswdbnavigator::ShowRuleError(const TRecordRuleError& e) {
    // An error naming a field focuses that field's editor. Otherwise, the driver's text is
    // searched for the bound column names.
    if (!e.FieldName().isEmpty()) {
        FocusField(e.FieldName());
    } else if (!e.DriverMessage().isEmpty()) {
        // The first editor whose column the driver names.
        const QString message = e.DriverMessage().toUpper();
        for (TFieldBinding* b : TFieldBinding::InWindow(OwnerForm(), Data())) {
            const QString name = b->FieldName().trimmed().toUpper();
            QWidget* w = b->Editor();
            // This is a plain substring test, so a short column name found inside a longer word
            // also matches. Disabled or unfocusable editors are skipped.
            if (!name.isEmpty() && message.contains(name) && w && w->isEnabled() &&
                w->focusPolicy() != Qt::NoFocus) {
                w->setFocus();
                break;
            }
        }
    }
    // Shown in every case, whether or not an editor got focus.
    ShowProblem(e.Message());
}

void Tswdbnavigator::FocusField(const QString& fieldName) {
    for (TFieldBinding* b : TFieldBinding::InWindow(OwnerForm(), Data()))
        if (b->FieldName().trimmed().compare(fieldName.trimmed(), Qt::CaseInsensitive) == 0) {
            Focus(b->Editor());
            return;
        }
}

void Tswdbnavigator::Focus(QWidget* w) {
    if (w && w->isEnabled()) w->setFocus();
}

void Tswdbnavigator::SetKeyControlReadOnly(bool readOnly) {
    if (!PrimaryKeyControl) return;
    // A bound control is switched through its binding, and a plain QLineEdit directly; any other
    // kind of control is left alone.
    if (TFieldBinding* b = TFieldBinding::Of(PrimaryKeyControl))
        b->SetReadOnly(readOnly);
    else if (auto* e = qobject_cast<QLineEdit*>(PrimaryKeyControl))
        e->setReadOnly(readOnly);
}

// --- keys and focus ---

void Tswdbnavigator::SetFocusedButton(TswEventButton button) {
    focused_ = button;
    // The mark shows only while the panel has focus, so the focus events below run this again to
    // show or hide it.
    for (int i = 0; i < kNavButtonCount; ++i)
        buttons_[i]->SetFocusMark(hasFocus() && i == focused_);
}

void Tswdbnavigator::focusInEvent(QFocusEvent* event) {
    TswCustomPanel::focusInEvent(event);
    SetFocusedButton(focused_);
}

void Tswdbnavigator::focusOutEvent(QFocusEvent* event) {
    TswCustomPanel::focusOutEvent(event);
    SetFocusedButton(focused_);
}

void Tswdbnavigator::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Right || key == Qt::Key_Left) {
        const int step = key == Qt::Key_Right ? 1 : -1;
        // Left and Right step to the next visible button, and stop at either end without wrapping,
        // whatever the orientation.
        for (int i = focused_ + step; i >= 0 && i < kNavButtonCount; i += step)
            if (visible_[i]) {
                SetFocusedButton(TswEventButton(i));
                break;
            }
        return;
    }
    if (key == Qt::Key_Space) {
        // Space presses the focused button only if it is enabled.
        if (buttons_[focused_]->isEnabled()) ClickButton(focused_);
        return;
    }
    TswCustomPanel::keyPressEvent(event);
}

void Tswdbnavigator::changeEvent(QEvent* event) {
    TswCustomPanel::changeEvent(event);
    // Disabling the panel disables every button, because UpdateButtons tests isEnabled.
    if (event->type() == QEvent::EnabledChange) UpdateButtons();
}

bool Tswdbnavigator::eventFilter(QObject* watched, QEvent* event) {
    if (hookedForm_) {
        // Ignoring the Close event and consuming it keeps the form open when FormClosing asks for
        // it.
        if (event->type() == QEvent::Close && watched == hookedForm_) {
            if (FormClosing()) {
                event->ignore();
                return true;
            }
        } else if (event->type() == QEvent::KeyPress && ProcessFormKeys) {
            auto* w = qobject_cast<QWidget*>(watched);
            // Keys from outside the hooked form pass on untouched, since the filter is
            // application-wide.
            if (w && (w == hookedForm_ || hookedForm_->isAncestorOf(w)) &&
                FormKey(static_cast<QKeyEvent*>(event)))
                return true;
        }
    }
    return TswCustomPanel::eventFilter(watched, event);
}

bool Tswdbnavigator::FormKey(QKeyEvent* event) {
    if (!isVisible() || !isEnabled() || !source_ || !source_->Active()) return false;
    // Ctrl and Alt combinations are left to the form.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    const int key = event->key();
    int button = -1;
    if (!Editing()) {
        // While browsing: Home first, End last, PageUp prior, PageDown next, Insert insert, Delete
        // delete, and F11 edit. While editing, only Escape (cancel) and F12 (post) are mapped.
        switch (key) {
            case Qt::Key_Home:
                button = snbFirst;
                break;
            case Qt::Key_End:
                button = snbLast;
                break;
            case Qt::Key_PageUp:
                button = snbPrior;
                break;
            case Qt::Key_PageDown:
                button = snbNext;
                break;
            case Qt::Key_Insert:
                button = snbInsert;
                break;
            case Qt::Key_Delete:
                button = snbDelete;
                break;
            case Qt::Key_F11:
                button = snbEdit;
                break;
            default:
                break;
        }
    } else {
        if (key == Qt::Key_Escape) button = snbCancel;
        if (key == Qt::Key_F12) button = snbPost;
    }
    // A key presses its button only when the user could press it: shown and
    // enabled (the window may have disabled it, e.g. Edit on a closed call).
    if (button < 0 || !visible_[button] || !buttons_[button]->isEnabled()) return false;
    ClickButton(TswEventButton(button));
    return true;
}

// True when the form must stay open.
bool Tswdbnavigator::FormClosing() {
    // The question is asked only when it is enabled and a record is being edited; otherwise the
    // form closes.
    if (!ConfirmChangesOnFormExit || !Editing()) return false;
    if (ui::AskYesNo(QStringLiteral("Save changes before leaving?"), OwnerForm())) {
        // A refused write keeps the form open, the record and its lock as they were.
        if (!PostAndAudit()) return true;
        // Same steps as the Post button: release the lock, then run AfterPost if the row was
        // written.
        if (VirtualLocks) ReleaseLock();
        if (written_ && AfterPost) AfterPost(*this);
        return false;
    }
    // Answering no drops the changes and lets the form close.
    if (VirtualLocks) ReleaseLock();
    source_->Cancel();
    return false;
}

// --- master and detail ---

void Tswdbnavigator::MasterChanged() {
    TOEDataSet* d = Data();
    if (!master_ || !source_ || !d) return;
    // The detail is closed when the master is closed or empty, or when its key field is missing or
    // null.
    const TField* f =
        master_->Active() ? master_->DataSet()->FindField(MasterDataSourceKey) : nullptr;
    if (!f || f->IsNull() || master_->DataSet()->IsEmpty()) {
        source_->Close();
        return;
    }
    const QString param = rules_.FirstParamName();
    // Without a parameter, the detail stays as it was.
    if (param.isEmpty()) return;
    const bool text =
        f->DataKind() == odbcvalue::Kind::String || f->DataKind() == odbcvalue::Kind::Memo;
    // Text and memo keys are passed as strings, and every other kind as a float.
    const QVariant value = text ? QVariant(f->AsString()) : QVariant(f->AsFloat());
    try {
        d->Close();
        d->ParamByName(param) = value;
        source_->Open();
        source_->First();
    } catch (const EOdbcError& e) {
        // Notify runs so the window shows the state left by the failed reopen.
        source_->Notify();
        ShowProblem(e.Message());
    }
}

// --- serial navigation ---

double Tswdbnavigator::GetFirstSerialNumber() {
    SyncRules();
    return rules_.GetFirstSerialNumber();
}

double Tswdbnavigator::GetLastSerialNumber() {
    SyncRules();
    return rules_.GetLastSerialNumber();
}

void Tswdbnavigator::FindByParam(const QString& direction, double value) {
    TOEDataSet* d = Data();
    if (!d || !source_) return;
    SyncRules();
    const QString param = rules_.FirstParamName();
    if (param.isEmpty()) return;
    const double whole = std::round(value);
    d->Close();
    // A whole value goes in as an integer and any other as a double: 42.0 becomes 42, and 42.5
    // stays 42.5.
    d->ParamByName(param) = whole == value ? QVariant(qlonglong(whole)) : QVariant(value);
    source_->Open();
    source_->First();
    // CurrentSerial takes the rounded value even when no row is found.
    CurrentSerial = whole;
    if (!d->IsEmpty()) return;
    const QString dir = direction.trimmed().toUpper();
    if (dir != QLatin1String("FORWARD") && dir != QLatin1String("BACK")) return;
    // With no rows and a direction of FORWARD or BACK, the search moves on to the key the rules
    // report next to this one. The recursion ends when a row is found or AdjacentKey returns 0.
    const double next = rules_.AdjacentKey(value, dir == QLatin1String("FORWARD"));
    if (next != 0) FindByParam(direction, next);
}

double Tswdbnavigator::SerialParamValue() const {
    TOEDataSet* d = Data();
    // Gives 0 when there is no data set or no parameter.
    const QString param = d ? rules_.FirstParamName() : QString();
    return param.isEmpty() ? 0 : d->ParamByName(param).toDouble();
}

void Tswdbnavigator::ReadCurrentSerial() {
    TOEDataSet* d = Data();
    // Gives 0 when the data set is closed or has no serial field.
    const TField* f = d && d->Active() ? d->FindField(SerialFieldName) : nullptr;
    CurrentSerial = f ? f->AsFloat() : 0;
}

void Tswdbnavigator::SetSerialMoves(bool first, bool prior, bool next, bool last) {
    // Index 0 is First, 1 Prior, 2 Next and 3 Last, as UpdateButtons reads them in serial mode.
    serialMoves_[0] = first;
    serialMoves_[1] = prior;
    serialMoves_[2] = next;
    serialMoves_[3] = last;
    UpdateButtons();
}

// First button: the newest call.
void Tswdbnavigator::SerialFirst() {
    // The newest number is read fresh, and the search goes backward from it, so a gap at the top
    // lands on the next lower number. First and Prior are then disabled.
    LastSerial = GetLastSerialNumber();
    FindByParam(QStringLiteral("BACK"), LastSerial);
    SetSerialMoves(false, false, true, true);
}

// Last button: the oldest call.
void Tswdbnavigator::SerialLast() {
    // The search starts at the lowest number and goes forward; Next and Last are then disabled.
    FindByParam(QStringLiteral("FORWARD"), GetFirstSerialNumber());
    SetSerialMoves(true, true, false, false);
}

// Next button: the next lower call number.
void Tswdbnavigator::SerialNext() {
    // Steps down only while the parameter is above FirstSerial. For example, with FirstSerial 100
    // and CurrentSerial 101, the search is for 100; CurrentSerial becomes 100, so Next and Last
    // are disabled.
    if (SerialParamValue() > FirstSerial) FindByParam(QStringLiteral("BACK"), CurrentSerial - 1);
    const bool lower = CurrentSerial > FirstSerial;
    SetSerialMoves(true, true, lower, lower);
}

// Prior button: the next higher call number.
void Tswdbnavigator::SerialPrior() {
    // At the newest known call, the database is asked again. If nothing is higher, First and Prior
    // are disabled and the record stays. Otherwise, for example with LastSerial 500 and 503 now in
    // the database, LastSerial becomes 503 and the search goes forward from 501.
    if (CurrentSerial == LastSerial) {
        const double last = GetLastSerialNumber();
        if (last <= LastSerial) {
            SetSerialMoves(false, false, true, true);
            return;
        }
        LastSerial = last;
    }
    FindByParam(QStringLiteral("FORWARD"), CurrentSerial + 1);
    // First and Prior keep their earlier state, and Next and Last are enabled again.
    SetSerialMoves(serialMoves_[0], serialMoves_[1], true, true);
}
