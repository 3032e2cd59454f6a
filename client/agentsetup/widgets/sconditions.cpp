/*
 * Edits escalation conditions. TConditions holds the condition rows and TConditionDetail holds the
 * chosen condition's rule lines, each behind its own data source. A record navigator drives the
 * conditions, and a vertical insert/delete navigator drives the lines. Scrolling or cancelling
 * rereads the lines and the linked actions (SrcList) from the database. While a condition is being
 * edited, the editing controls are shown and DstList holds every action not yet linked. Include
 * and Exclude move the selected entries between the two lists, and the arrow buttons reorder
 * SrcList. A save writes the row together with SrcList's codes in list order.
 */
#include "client/agentsetup/widgets/sconditions.h"

#include "client/agentsetup/conditionlinks.h"
#include "client/agentsetup/conditionrows.h"
#include "client/agentsetup/widgets/fieldcondition.h"
#include "framework/app/widgets/connectreporting.h"
#include "framework/databinding/widgets/bindfields.h"
#include "framework/databinding/widgets/uppercase.h"
#include "framework/login/logincontext.h"
#include "framework/navigator/widgets/navigatorsetup.h"
#include "platform/odbc/field.h"

namespace {

// Returns -1 when nothing is selected, which SetItem then clamps to row 0.
int GetFirstSelection(const QListWidget* list) {
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected()) return i;
    return -1;
}

// Reselects near the spot a move emptied, clamped into range. Example: with five rows and rows 3
// and 4 moved away, index 3 is past the last of the three rows left and becomes 2. An emptied list
// is left with no selection.
void SetItem(QListWidget* list, int index) {
    list->clearSelection();
    if (list->count() == 0) return;
    if (index < 0) index = 0;
    if (index > list->count() - 1) index = list->count() - 1;
    list->setCurrentRow(index);
    list->item(index)->setSelected(true);
}

// The list shows the description; the action code is kept under Qt::UserRole, where ActionCodes
// and SetListBoxes read it back.
QListWidgetItem* ActionItem(const TConditionAction& a) {
    auto* item = new QListWidgetItem(a.desc);
    item->setData(Qt::UserRole, a.code);
    return item;
}

}  // namespace

TSConditions::TSConditions(TLoginContext& context, TWindowHost* host, QWidget* parent)
    : TModuleWindow(context, host, parent),
      TConditions(&context.Db()),
      TConditionDetail(&context.Db()) {
    PrepareConditions(TConditions);
    PrepareConditionLines(TConditionDetail, context.Dialect());
    Conditions.setObjectName(QStringLiteral("Conditions"));
    Conditions.SetDataSet(&TConditions);
    ConditionDetail.setObjectName(QStringLiteral("ConditionDetail"));
    ConditionDetail.SetDataSet(&TConditionDetail);
    setupUi(this);
    KeepUpperCase(EdCode);
    BindFields(&Conditions, {{EdCode, "code"},
                             {EdConddesc, "conddesc"},
                             {EdCheckMins, "check_mins"},
                             {CBSqlOveride, "sqloveride"},
                             {MemSqlRules, "sqlrules"}});
    DBGrid1->SetColumns({{QStringLiteral("ruletext"), QStringLiteral("Rule"), -1}});
    DBGrid1->SetDataSource(&ConditionDetail);
    SetUpNavigators();

    ConnectReporting(&Conditions, &TDataSource::scrolled, this,
                     &TSConditions::TConditionsAfterScroll);
    ConnectReporting(&Conditions, &TDataSource::cancelled, this,
                     &TSConditions::TConditionsAfterCancel);
    connect(&Conditions, &TDataSource::stateChanged, this, &TSConditions::ConditionsStateChange);
    connect(IncludeBtn, &QPushButton::clicked, this, &TSConditions::IncludeBtnClick);
    connect(ExcludeBtn, &QPushButton::clicked, this, &TSConditions::ExcludeBtnClick);
    connect(SpeedButton2, &QPushButton::clicked, this, &TSConditions::SpeedButton2Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &TSConditions::SpeedButton3Click);
    connect(SpeedButton1, &QPushButton::clicked, this, &QWidget::close);
}

TSConditions::~TSConditions() { DeleteControls(); }

void TSConditions::SetUpNavigators() {
    Configure(swDBNavigator1, &Conditions,
              RecordNavigator(QStringLiteral("ADAGESCN"), EdCode, EdConddesc));
    // The row and its action links are written in one transaction: a save
    // that is refused leaves the links as they were.
    swDBNavigator1->Rules().WriteRecord = [this](const std::function<void()>& post) {
        SaveConditionWithLinks(Context().Db(),
                               TConditions.FieldByName(QStringLiteral("code")).AsString(),
                               ActionCodes(), post);
    };

    TNavigatorSetup lines =
        LineNavigator(QStringLiteral("ADAGESCN"), &Conditions, QStringLiteral("condcode"));
    lines.Validate = false;
    lines.Audit = true;
    lines.Buttons = {snbInsert, snbDelete};
    lines.Orientation = snboVertical;
    Configure(navConDet, &ConditionDetail, lines);
    // Lines are numbered through the seq field of the line set.
    navConDet->SequenceField = QStringLiteral("seq");
    navConDet->DisplayColumns = {QStringLiteral("field_alas"), QStringLiteral("ruletext")};
    navConDet->TabSheet = PageControl1;
    navConDet->TabNumber = 0;
    // Only Insert is intercepted; RuleInsertClick may clear go to stop the navigator from starting
    // the line.
    navConDet->OnClick = [this](Tswdbnavigator&, TswEventButton b, bool& go) {
        if (b == snbInsert) RuleInsertClick(go);
    };
    // Each Insert opens a new TFieldCondition on the line source. Once it is accepted, the lines
    // are reread and the cursor is moved to the last row; errors from either step are reported.
    navConDet->InsertionForm = [this](QWidget* parent, TDataSource* source) -> QDialog* {
        auto* dialog = new TFieldCondition(Context(), source, navConDet, parent);
        connect(dialog, &QDialog::accepted, this, [this] {
            ReportingErrors(this, [this] {
                OpenRuleLines();
                ConditionDetail.Last();
            });
        });
        return dialog;
    };
    // Loaded runs only after every setting of both navigators is in place.
    swDBNavigator1->Loaded();
    navConDet->Loaded();
}

void TSConditions::FirstShow() {
    Conditions.Open();
    // The scroll and state handlers are run once by hand so that the lists and editing controls
    // match the first row right after opening.
    TConditionsAfterScroll();
    ConditionsStateChange();
    swDBNavigator1->setFocus();
}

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

void TSConditions::OpenRuleLines() {
    // The set is closed before its code parameter changes and is reopened with the new value.
    ConditionDetail.Close();
    // A condition not yet saved has no lines; the empty set lets Insert
    // start its first one.
    const bool none = !Conditions.Active() || TConditions.IsEmpty() || Inserting();
    TConditionDetail.ParamByName(QStringLiteral("code")) =
        none ? QString() : TConditions.FieldByName(QStringLiteral("code")).AsString();
    ConditionDetail.Open();
}

void TSConditions::RuleInsertClick(bool& continueAction) {
    // A saved condition needs nothing here, and its Insert goes ahead unchanged.
    if (!Inserting()) return;
    // Lines belong to a saved condition: a new one is saved first, and a
    // refused save adds no line.
    swDBNavigator1->ClickButton(snbPost);
    // A refused post leaves the source editing; the insert is then stopped, and the refusal has
    // already been reported by the navigator.
    if (Conditions.Editing()) {
        continueAction = false;
        return;
    }
    // After a successful post the condition goes back into edit mode, and the lines are reopened
    // under its now-saved code. Insert continues only if that reopen left the line set active.
    swDBNavigator1->ClickButton(snbEdit);
    ReportingErrors(this, [this] { OpenRuleLines(); });
    continueAction = ConditionDetail.Active();
}

void TSConditions::TConditionsAfterScroll() {
    // While a new row is being inserted, the line set is reopened empty, because that row has no
    // saved code yet.
    if (Inserting()) OpenRuleLines();
    UpdateDetailLines();
}

void TSConditions::TConditionsAfterCancel() {
    // A line set left closed, for example by a failed reopen, is opened again for the row the
    // cancel returned to.
    if (!ConditionDetail.Active()) OpenRuleLines();
    UpdateDetailLines();
}

void TSConditions::UpdateDetailLines() {
    SrcList->clear();
    // An empty set or a new row shows no linked actions; otherwise SrcList is refilled in the
    // order ReadConditionActions returns.
    if (Conditions.Active() && !TConditions.IsEmpty() && !Inserting()) {
        const QString code = TConditions.FieldByName(QStringLiteral("code")).AsString();
        for (const TConditionAction& a : ReadConditionActions(Context().Db(), code))
            SrcList->addItem(ActionItem(a));
    }
    SetListBoxes();
}

void TSConditions::ConditionsStateChange() {
    // The line navigator, the move buttons and the available-actions list are visible only while
    // the condition source is editing.
    const bool editing = EditingCondition();
    navConDet->setVisible(editing);
    for (QWidget* w : std::initializer_list<QWidget*>{IncludeBtn, ExcludeBtn, DstList, DstLabel,
                                                      SpeedButton2, SpeedButton3})
        w->setVisible(editing);
    if (editing) ReportingErrors(this, [this] { SetListBoxes(); });
}

void TSConditions::SetListBoxes() {
    DstList->clear();
    if (EditingCondition()) {
        // The linked codes are taken from SrcList, not from the database, so actions moved but not
        // yet saved are not offered twice.
        const QStringList linked = ActionCodes();
        for (const TConditionAction& a : ReadAllActions(Context().Db()))
            if (!linked.contains(a.code)) DstList->addItem(ActionItem(a));
    }
    SetButtons();
}

void TSConditions::SetButtons() {
    // Each button is enabled only when the list it takes items from has at least one entry.
    IncludeBtn->setEnabled(SrcList->count() > 0);
    ExcludeBtn->setEnabled(DstList->count() > 0);
}

void TSConditions::MoveSelected(QListWidget* from, QListWidget* to) {
    // Walking backwards keeps takeItem from shifting the rows not yet visited. The moved items
    // therefore arrive in reverse order: with rows 1 and 3 selected, row 3 is appended first, then
    // row 1.
    for (int i = from->count() - 1; i >= 0; --i)
        if (from->item(i)->isSelected()) to->addItem(from->takeItem(i));
}

void TSConditions::IncludeBtnClick() {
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

void TSConditions::SpeedButton2Click() {
    const int row = SrcList->currentRow();
    // Row 0, or no current row (-1), cannot move up. Otherwise, for example, row 2 is taken out
    // and reinserted at 1, and stays current there.
    if (row <= 0) return;
    SrcList->insertItem(row - 1, SrcList->takeItem(row));
    SrcList->clearSelection();
    SrcList->setCurrentRow(row - 1);
}

void TSConditions::SpeedButton3Click() {
    const int row = SrcList->currentRow();
    // The last row, or no current row, cannot move down.
    if (row < 0 || row >= SrcList->count() - 1) return;
    SrcList->insertItem(row + 1, SrcList->takeItem(row));
    SrcList->clearSelection();
    SrcList->setCurrentRow(row + 1);
}
