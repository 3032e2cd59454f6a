// Tswdbnavigator: the record navigator every maintenance window moves
// through and edits its records with: a row (or column) of 13 buttons bound
// to a data source. It applies the user's rights to Insert, Edit and Delete,
// navigates calls by call number, keeps a detail list in step with its
// master, opens a modal insertion form, handles the window's keys and close
// question, and colours a notebook tab while its data set has rows. What it
// does to the database around the edits (checks, numbers, audit lines,
// record locks, deletes) is TNavigatorRecordRules.
//
//   auto* nav = new Tswdbnavigator(this);
//   nav->setObjectName("navMain");
//   nav->SetDataSource(&source);
//   nav->EventKey = "CAMSMA";
//   nav->CheckUserRights = nav->AuditEvents = nav->VirtualLocks = true;
//   nav->ValidateForm = nav->ConfirmChangesOnFormExit = nav->ProcessFormKeys = true;
//   nav->PrimaryKeyControl = ui.EdCode;
//   nav->Loaded();            // once the window is built
//   nav->ClickButton(snbInsert);
#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

#include "framework/navigator/navigatorhost.h"
#include "framework/navigator/recordrules.h"
#include "framework/navigator/visiblebuttons.h"
#include "framework/navigator/widgets/swcustompanel.h"

class QDialog;
class QTabWidget;
#include "framework/databinding/datasource.h"

class TRecordRuleError;
class TswNavButton;

class Tswdbnavigator : public TswCustomPanel {
    Q_OBJECT
public:
    explicit Tswdbnavigator(QWidget* parent = nullptr);
    ~Tswdbnavigator() override;

    // --- properties ---
    void SetDataSource(TDataSource* source);
    TDataSource* DataSource() const;

    TVisibleButtons& VisibleButtons() { return visible_; }
    // Line i, when not empty, replaces the hint of button i.
    void SetHints(const QStringList& hints);
    QStringList Hints() const { return hints_; }
    // Setting it swaps width and height; the layout follows the shape.
    void SetOrientation(TswOrientation orientation);
    TswOrientation Orientation() const;
    void SetFlat(bool flat);
    bool Flat() const { return flat_; }

    int RecsPerPage = 20;
    bool UpDateScrollButtons = false;
    bool OverrideSetButtons = false;
    bool OverrideBtEditUpdate = false;
    bool ConfirmDelete = true;
    bool DoRefCheckOnDelete = false;
    bool ValidateForm = false;
    QString EventKey;
    bool CheckUserRights = false;
    bool AuditEvents = false;
    bool VirtualLocks = false;
    QWidget* PrimaryKeyControl = nullptr;
    QWidget* FocusControlOnInsert = nullptr;
    QWidget* FocusControlOnEdit = nullptr;
    bool ConfirmChangesOnFormExit = false;
    bool ProcessFormKeys = false;
    bool SerialDriven = false;
    QString SerialFieldName;
    QString SerialControlTableName;
    QString SerialControlFieldName;
    QString MasterDataSourceKey;
    QString MasterField;
    QString SequenceField;
    QTabWidget* TabSheet = nullptr;
    int TabNumber = 0;
    // Columns of the data set that are not written (shown from joins).
    QStringList DisplayColumns;

    void SetMasterDataSource(TDataSource* master);
    TDataSource* MasterDataSource() const;

    // Fired before each button's action; setting continueAction to false
    // skips it.
    std::function<void(Tswdbnavigator&, TswEventButton, bool& continueAction)> OnClick;
    // Fired when a save begins, before the checks, the numbering and any
    // transaction: a window asks its questions about the save here.
    std::function<void(Tswdbnavigator&)> BeforeWrite;
    // Fired after the checks and numbering, before each write.
    std::function<void(Tswdbnavigator&)> AfterValidate;
    // Fired once a record is written with its audit line and the write's
    // transaction is committed (Save, and Yes to the close question).
    std::function<void(Tswdbnavigator&)> AfterPost;
    // The modal form used for Insert and Edit: made for the navigator's data
    // source (which it binds its editors to) and shown with exec().
    std::function<QDialog*(QWidget* parent, TDataSource* source)> InsertionForm;
    // Opens the search for the navigator's data set (its table is
    // Rules().TableName(), its connection DataSource()->DataSet()->Hdbc());
    // without one, the default search (SetDefaultSearch, set once by the
    // program) is used. A search that moves the data set calls
    // DataSource()->Notify() afterwards; on serial navigation it sets
    // CurrentSerial.
    using TSearchHook = std::function<void(Tswdbnavigator&)>;
    TSearchHook OnSearch;
    static void SetDefaultSearch(TSearchHook search);

    // The window whose keys and close question are handled (default: the
    // form the navigator sits on).
    void SetOwnerForm(QWidget* form) { ownerForm_ = form; }
    QWidget* OwnerForm() const;

    // The connection, user and log (default: the program's default host).
    void SetHost(const TNavigatorHost& host) { rules_.SetHost(host); }
    TNavigatorRecordRules& Rules();

    // Call numbers of serial navigation.
    double FirstSerial = 0;
    double LastSerial = 0;
    double CurrentSerial = 0;

    // --- operations ---
    // After the window is built: lays out, reads the audit switches and the
    // rights, installs the key, close and master hooks.
    void Loaded() override;
    // The one entry for every button, key and outside caller.
    void ClickButton(TswEventButton button);
    void ShowInsertionForm();
    void FindByParam(const QString& direction, double value);
    double GetFirstSerialNumber();
    double GetLastSerialNumber();
    void ApplyFieldDefaults();
    // Puts the data set into browse state, writing a changed record.
    void FlushTable();
    virtual void DeleteRecord();
    // Writes the record with its audit line; false (after showing why, the
    // record still being edited) when it is refused.
    bool PostAndAudit();
    // Shows Insert, Edit and Delete by the user's rights; Save (and with it
    // Cancel) stays only while Insert or Edit is shown.
    void ApplyRights(bool canInsert, bool canEdit, bool canDelete);

    TswNavButton* Button(TswEventButton button) const;
    // The button the keyboard acts on while the navigator has the focus.
    TswEventButton FocusedButton() const { return focused_; }

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TOEDataSet* Data() const;
    bool Editing() const;
    void SyncRules();
    void LayoutButtons();
    void ApplyVisibility();
    void UpdateButtons();
    void UpdateTab();
    void SetFocusedButton(TswEventButton button);
    void ShowProblem(const QString& text);
    void ShowRuleError(const TRecordRuleError& e);
    void FocusField(const QString& fieldName);
    QList<TNavigatorRecordRules::TFieldCheck> BoundFields() const;
    void WritePreparation();
    void SetKeyControlReadOnly(bool readOnly);
    void Focus(QWidget* w);
    void ReleaseLock();
    void MasterChanged();
    bool FormKey(QKeyEvent* event);
    bool FormClosing();
    // Serial navigation.
    void SerialFirst();
    void SerialLast();
    void SerialNext();
    void SerialPrior();
    void SetSerialMoves(bool first, bool prior, bool next, bool last);
    double SerialParamValue() const;
    void ReadCurrentSerial();

    QPointer<TDataSource> source_;
    QPointer<TDataSource> master_;
    QPointer<QWidget> ownerForm_;
    QPointer<QWidget> hookedForm_;
    TswNavButton* buttons_[kNavButtonCount] = {};
    TVisibleButtons visible_;
    QStringList hints_;
    bool flat_ = false;
    TswOrientation orientation_ = snboHorizontal;
    TswEventButton focused_ = snbFirst;
    bool serialMoves_[4] = {true, true, true, true};  // First, Prior, Next, Last
    bool loaded_ = false;
    bool written_ = false;  // the last PostAndAudit wrote the record and its audit line
    TNavigatorRecordRules rules_;
};
