/*
 * Edits escalation conditions (qx_cond) with a master navigator, and their rule lines (qxcondet)
 * in a detail grid run by a second navigator that is tied to the master by code. Two lists show
 * the action links. SrcList holds the condition's actions in order and is reread on scroll;
 * DstList holds the remaining actions and is filled only while the condition is edited. Saving
 * runs the navigator's post and then WriteConditionLinks, with the codes in SrcList order, inside
 * one transaction. Showing the window opens the master, and the master's scroll, cancel and state
 * signals then refresh the detail and the lists.
 */
#include "client/agentsetup/sconditions.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>

#include "client/agentsetup/conditionlinks.h"
#include "client/agentsetup/conditionrulevalues.h"
#include "client/agentsetup/fieldcondition.h"
#include "client/calls/callwindowhost.h"
#include "client/resources/widgets/registernavigator.h"
#include "framework/app/widgets/handlererror.h"
#include "framework/databinding/widgets/fieldbinding.h"
#include "framework/databinding/widgets/uppercase.h"
#include "framework/login/logincontext.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "framework/sql/sqldialect.h"
#include "framework/widgets/datagrid.h"
#include "platform/odbc/field.h"
#include "platform/odbc/hdbc.h"
#include "ui_sconditions.h"

namespace {

// Returns the index of the first selected item, or -1 if none is selected.
int GetFirstSelection(const QListWidget* list) {
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected()) return i;
    return -1;
}

// Clamps index into the list: 5 in a list of 3 selects row 2, and -1 selects row 0. On an empty
// list it only clears the selection.
void SetItem(QListWidget* list, int index) {
    list->clearSelection();
    if (list->count() == 0) return;
    if (index < 0) index = 0;
    if (index > list->count() - 1) index = list->count() - 1;
    list->setCurrentRow(index);
    list->item(index)->setSelected(true);
}

// The action code is kept in UserRole, so ActionCodes and SetListBoxes compare codes, not display
// text.
QListWidgetItem* ActionItem(const TActionEntry& a) {
    auto* item = new QListWidgetItem(a.desc);
    item->setData(Qt::UserRole, a.code);
    return item;
}

}  // namespace

TSConditions::TSConditions(TLoginContext& context, TCallWindowHost* host, QWidget* parent)
    : QWidget(parent),
      TConditions(&context.Db()),
      TConditionDetail(&context.Db()),
      context_(context),
      host_(host) {
    setAttribute(Qt::WA_DeleteOnClose);
    SetUpData();
    Ui::TSConditions form;
    form.setupUi(this);
    swDBNavigator1 = form.swDBNavigator1;
    navConDet = form.navConDet;
    SpeedButton1 = form.SpeedButton1;
    EdCode = form.EdCode;
    EdConddesc = form.EdConddesc;
    EdCheckMins = form.EdCheckMins;
    PageControl1 = form.PageControl1;
    DBGrid1 = form.DBGrid1;
    CBSqlOveride = form.CBSqlOveride;
    MemSqlRules = form.MemSqlRules;
    SrcLabel = form.SrcLabel;
    DstLabel = form.DstLabel;
    SrcList = form.SrcList;
    DstList = form.DstList;
    IncludeBtn = form.IncludeBtn;
    ExcludeBtn = form.ExcludeBtn;
    SpeedButton2 = form.SpeedButton2;
    SpeedButton3 = form.SpeedButton3;

    KeepUpperCase(EdCode);
    TFieldBinding::Bind(EdCode, &Conditions, QStringLiteral("code"));
    TFieldBinding::Bind(EdConddesc, &Conditions, QStringLiteral("conddesc"));
    TFieldBinding::Bind(EdCheckMins, &Conditions, QStringLiteral("check_mins"));
    TFieldBinding::Bind(CBSqlOveride, &Conditions, QStringLiteral("sqloveride"));
    TFieldBinding::Bind(MemSqlRules, &Conditions, QStringLiteral("sqlrules"));
    DBGrid1->SetColumns({{QStringLiteral("ruletext"), QStringLiteral("Rule"), -1}});
    DBGrid1->SetDataSource(&ConditionDetail);
    SetUpNavigators();

    connect(&Conditions, &TDataSource::scrolled, this, &TSConditions::TConditionsAfterScroll);
    connect(&Conditions, &TDataSource::cancelled, this, &TSConditions::TConditionsAfterCancel);
    connect(&Conditions, &TDataSource::stateChanged, this, &TSConditions::ConditionsStateChange);
    connect(IncludeBtn, &QPushButton::clicked, this, &TSConditions::IncludeBtnClick);
    connect(ExcludeBtn, &QPushButton::clicked, this, &TSConditions::ExcludeBtnClick);
    connect(SpeedButton2, &QPushButton::clicked, this, &TSConditions::SpeedButton2Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &TSConditions::SpeedButton3Click);
    connect(SpeedButton1, &QPushButton::clicked, this, &QWidget::close);
}

// The child widgets are deleted in the body, while the data set and data source members are still
// alive; the members are destroyed after the body.
TSConditions::~TSConditions() {
    const auto children = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    qDeleteAll(children);
}

void TSConditions::SetUpData() {
    TConditions.SetSQL(QStringLiteral("select * from qx_cond order by code"));
    TConditions.SetUpdateTarget(QStringLiteral("qx_cond"), {QStringLiteral("code")});
    // Each rule line is joined to its dictionary field to get the alias. The left join keeps lines
    // whose field no longer exists, and ruletext comes from an expression built for the current
    // SQL dialect.
    TConditionDetail.SetSQL(
        QStringLiteral("select d.*, f.field_alas, %1 as ruletext "
                       "from qxcondet d left join qxddflds f "
                       "on f.code = d.fieldcode "
                       "where d.condcode = :code order by d.seq")
            .arg(RuleTextExpression(context_.Dialect(), QStringLiteral("d"), QStringLiteral("f"))));
    // Rule lines are written back by condition code plus seq.
    TConditionDetail.SetUpdateTarget(QStringLiteral("qxcondet"),
                                     {QStringLiteral("condcode"), QStringLiteral("seq")});
    // The parameter starts as the empty string, the same value OpenRuleLines uses for a condition
    // that has no saved lines.
    TConditionDetail.ParamByName(QStringLiteral("code")) = QString();
    Conditions.setObjectName(QStringLiteral("Conditions"));
    Conditions.SetDataSet(&TConditions);
    ConditionDetail.setObjectName(QStringLiteral("ConditionDetail"));
    ConditionDetail.SetDataSet(&TConditionDetail);
}

void TSConditions::SetUpNavigators() {
    Tswdbnavigator* h = swDBNavigator1;
    h->SetDataSource(&Conditions);
    SetUpRegisterNavigator(h, QStringLiteral("ADAGESCN"), this);
    h->PrimaryKeyControl = EdCode;
    h->FocusControlOnInsert = EdCode;
    h->FocusControlOnEdit = EdConddesc;
    // The row and its action links are written in one transaction: a save
    // that is refused leaves the links as they were.
    h->Rules().WriteRecord = [this](const std::function<void()>& post) { WriteCondition(post); };

    Tswdbnavigator* n = navConDet;
    n->SetDataSource(&ConditionDetail);
    n->SetOrientation(snboVertical);
    {
        // Only Insert and Delete are set visible on the detail navigator.
        TVisibleButtons::Updating updating(n->VisibleButtons());
        for (int i = 0; i < kNavButtonCount; ++i)
            n->VisibleButtons().Set(i, i == snbInsert || i == snbDelete);
    }
    n->EventKey = QStringLiteral("ADAGESCN");
    n->AuditEvents = n->CheckUserRights = true;
    // New detail lines are tied to the master: the master's code goes into condcode, and seq gives
    // the line order.
    n->SetMasterDataSource(&Conditions);
    n->MasterDataSourceKey = QStringLiteral("code");
    n->MasterField = QStringLiteral("condcode");
    n->SequenceField = QStringLiteral("seq");
    n->DisplayColumns = {QStringLiteral("field_alas"), QStringLiteral("ruletext")};
    n->TabSheet = PageControl1;
    n->TabNumber = 0;
    n->SetOwnerForm(this);
    // Insert on the detail first goes through RuleInsertClick, which can stop it by clearing go.
    n->OnClick = [this](Tswdbnavigator&, TswEventButton b, bool& go) {
        if (b == snbInsert) RuleInsertClick(go);
    };
    // Inserting a line opens TFieldCondition on the detail source. Once the dialog is accepted,
    // the lines are reread and the cursor moves to the last line in seq order.
    n->InsertionForm = [this](QWidget* parent, TDataSource* source) -> QDialog* {
        auto* dialog = new TFieldCondition(context_, source, navConDet, parent);
        connect(dialog, &QDialog::accepted, this, [this] {
            ReportingErrors(this, [this] {
                OpenRuleLines();
                ConditionDetail.Last();
            });
        });
        return dialog;
    };
    // Loaded is called only after both navigators are fully configured.
    h->Loaded();
    n->Loaded();
}

void TSConditions::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shown_) return;
    ReportingErrors(this, [this] { FormShow(); });
}

void TSConditions::FormShow() {
    if (shown_) return;
    shown_ = true;
    if (host_) host_->LoadFormDesign(this);
    Conditions.Open();
    // These are called directly after Open, so the rule lines and action lists are filled whether
    // or not Open emitted scrolled or stateChanged.
    TConditionsAfterScroll();
    ConditionsStateChange();
    swDBNavigator1->setFocus();
}

// Active is tested first, so the state of a closed data set is never consulted.
bool TSConditions::Inserting() const {
    return Conditions.Active() && TConditions.GetState() == TOEDataSet::dsInsert;
}

bool TSConditions::EditingCondition() const { return Conditions.Active() && Conditions.Editing(); }

QStringList TSConditions::ActionCodes() const {
    QStringList codes;
    for (int i = 0; i < SrcList->count(); ++i)
        codes << SrcList->item(i)->data(Qt::UserRole).toString();
    return codes;
}

// The code and the action list are read before the row is posted. If post or WriteConditionLinks
// throws, Commit is never reached.
void TSConditions::WriteCondition(const std::function<void()>& post) {
    THdbc& db = context_.Db();
    const QString code = TConditions.FieldByName(QStringLiteral("code")).AsString().trimmed();
    const QStringList actions = ActionCodes();
    TTransaction transaction(db, TTransaction::kJoinOpen);
    post();
    WriteConditionLinks(db, code, actions);
    transaction.Commit();
}

// The detail is closed before the parameter changes, because the new value takes effect only when
// it is reopened.
void TSConditions::OpenRuleLines() {
    ConditionDetail.Close();
    // A condition not yet saved has no lines; the empty set lets Insert
    // start its first one.
    const bool none = !Conditions.Active() || TConditions.IsEmpty() || Inserting();
    TConditionDetail.ParamByName(QStringLiteral("code")) =
        none ? QString() : TConditions.FieldByName(QStringLiteral("code")).AsString();
    ConditionDetail.Open();
}

// This only acts while the master is inserting; for a condition that is already saved, the insert
// goes ahead unchanged.
void TSConditions::RuleInsertClick(bool& continueAction) {
    if (!Inserting()) return;
    // Lines belong to a saved condition: a new one is saved first, and a
    // refused save adds no line.
    swDBNavigator1->ClickButton(snbPost);
    // If the master is still editing after Post, the save was refused, so the line insert is
    // cancelled.
    if (Conditions.Editing()) {
        continueAction = false;
        return;
    }
    // The master goes back into edit, because ConditionsStateChange shows the detail navigator and
    // the action lists only while editing.
    swDBNavigator1->ClickButton(snbEdit);
    ReportingErrors(this, [this] { OpenRuleLines(); });
    // The insert goes ahead only if the detail actually opened; a reported error leaves it closed
    // and stops the insert.
    continueAction = ConditionDetail.Active();
}

// While inserting, the detail is reopened with the empty parameter, so the previous condition's
// lines are not shown under the new row.
void TSConditions::TConditionsAfterScroll() {
    ReportingErrors(this, [this] {
        if (Inserting()) OpenRuleLines();
        UpdateDetailLines();
    });
}

// The detail is reopened only if it is closed; the action lists are then reread for the row that
// is now current.
void TSConditions::TConditionsAfterCancel() {
    ReportingErrors(this, [this] {
        if (!ConditionDetail.Active()) OpenRuleLines();
        UpdateDetailLines();
    });
}

// SrcList is reread from the database, which discards any unsaved reordering. A condition that is
// new or not saved yet starts with an empty list.
void TSConditions::UpdateDetailLines() {
    SrcList->clear();
    if (Conditions.Active() && !TConditions.IsEmpty() && !Inserting()) {
        const QString code = TConditions.FieldByName(QStringLiteral("code")).AsString();
        for (const TActionEntry& a : ReadConditionActions(context_.Db(), code))
            SrcList->addItem(ActionItem(a));
    }
    SetListBoxes();
}

// The move buttons, the available list and its label, and the detail navigator show only while the
// condition is being edited; SrcList stays visible.
void TSConditions::ConditionsStateChange() {
    const bool editing = EditingCondition();
    navConDet->setVisible(editing);
    for (QWidget* w : std::initializer_list<QWidget*>{IncludeBtn, ExcludeBtn, DstList, DstLabel,
                                                      SpeedButton2, SpeedButton3})
        w->setVisible(editing);
    if (editing) ReportingErrors(this, [this] { SetListBoxes(); });
}

// DstList gets every action whose code is not in SrcList: with actions A, B and C and SrcList
// holding B, it gets A and C.
void TSConditions::SetListBoxes() {
    DstList->clear();
    if (EditingCondition()) {
        const QStringList linked = ActionCodes();
        for (const TActionEntry& a : ReadAllActions(context_.Db()))
            if (!linked.contains(a.code)) DstList->addItem(ActionItem(a));
    }
    SetButtons();
}

// Each button is enabled while the list it moves items out of has any items.
void TSConditions::SetButtons() {
    IncludeBtn->setEnabled(SrcList->count() > 0);
    ExcludeBtn->setEnabled(DstList->count() > 0);
}

// The loop walks backwards so that takeItem does not shift the indexes still to be visited. Items
// are appended, so their order is reversed: selected rows 1 and 3 arrive as 3, then 1.
void TSConditions::MoveSelected(QListWidget* from, QListWidget* to) {
    for (int i = from->count() - 1; i >= 0; --i)
        if (from->item(i)->isSelected()) to->addItem(from->takeItem(i));
}

void TSConditions::IncludeBtnClick() {
    // The first selected index is taken before the move, so the selection lands at that position
    // in the shorter list. Moving rows 1 and 2 of 4 selects the item that is now row 1.
    const int index = GetFirstSelection(SrcList);
    MoveSelected(SrcList, DstList);
    SetItem(SrcList, index);
    SetButtons();
}

void TSConditions::ExcludeBtnClick() {
    const int index = GetFirstSelection(DstList);
    MoveSelected(DstList, SrcList);
    SetItem(DstList, index);
    SetButtons();
}

// Moves the current action up one place, so row 2 becomes row 1. Row 0, or no current row, does
// nothing.
void TSConditions::SpeedButton2Click() {
    const int row = SrcList->currentRow();
    if (row <= 0) return;
    SrcList->insertItem(row - 1, SrcList->takeItem(row));
    SrcList->clearSelection();
    SrcList->setCurrentRow(row - 1);
}

void TSConditions::SpeedButton3Click() {
    const int row = SrcList->currentRow();
    // At the last row, or with no current row, there is nowhere to move down.
    if (row < 0 || row >= SrcList->count() - 1) return;
    SrcList->insertItem(row + 1, SrcList->takeItem(row));
    SrcList->clearSelection();
    SrcList->setCurrentRow(row + 1);
}
