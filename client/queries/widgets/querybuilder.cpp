/*
 * Builds a query from a base table and, optionally, one child table as detail, and previews its
 * rows. model_ holds each part's columns, criteria and sort lists. A TPartView pairs one part with
 * its grid and lists, so the same methods serve base and detail, and each change to a part is
 * followed by redrawing those widgets from the model. The preview turns the model, or the override
 * SQL, into statements for preview_, whose MasterRead and DetailRead signals and the master's
 * scrolling drive the grids. Loading rebuilds the whole window from the stored header and model.
 */
#include "client/queries/widgets/querybuilder.h"

#include <QHeaderView>
#include <QListWidget>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTableWidget>

#include "client/queries/querysql.h"
#include "client/queries/savedquerystore.h"
#include "client/queries/storedselectrun.h"
#include "client/queries/widgets/fielddrag.h"
#include "client/queries/widgets/fieldfilter.h"
#include "client/queries/widgets/querylist.h"
#include "framework/app/widgets/connectreporting.h"
#include "framework/databinding/displayformats.h"
#include "framework/forms/windowhost.h"
#include "framework/login/logincontext.h"
#include "framework/login/loginstate.h"
#include "framework/sql/sqldialect.h"
#include "platform/odbc/sqltext.h"
#include "platform/ui/messages.h"

namespace {

// The table description for which the options page shows the double-click action.
const QString kCallsTable = QStringLiteral("Calls");

void SetCell(QTableWidget* grid, int row, int column, const QString& text) {
    // An existing item is reused, and any cell is set back to black text.
    QTableWidgetItem* item = grid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        grid->setItem(row, column, item);
    }
    item->setText(text);
    item->setForeground(Qt::black);
}

void FillList(QListWidget* list, const QStringList& items, const QVector<bool>& selected = {}) {
    // Signals are blocked so refilling fires no selection or row handlers. selected.value(i) is
    // false past its end, so an empty vector selects nothing.
    const QSignalBlocker blocker(list);
    list->clear();
    list->addItems(items);
    for (int i = 0; i < list->count(); ++i) list->item(i)->setSelected(selected.value(i));
}

QStringList Aliases(const QVector<TQueryEntry>& entries) {
    // Row i of a list filled from these is entries[i], which AddDragged relies on.
    QStringList aliases;
    for (const TQueryEntry& e : entries) aliases << e.field_alas;
    return aliases;
}

QStringList Descriptions(const QVector<TBuilderTable>& tables) {
    QStringList descriptions;
    for (const TBuilderTable& t : tables) descriptions << t.tabldesc;
    return descriptions;
}

// A result's own column names, for override texts.
QList<TGridColumn> OwnColumns(TOEDataSet& set) {
    QList<TGridColumn> columns;
    // Empty while the set is closed.
    for (int i = 0; set.Active() && i < set.FieldCount(); ++i)
        columns << TGridColumn{set.Fields(i).FieldName(), set.Fields(i).FieldName()};
    return columns;
}

QList<TGridColumn> TitledColumns(const QVector<TQueryTitle>& titles) {
    QList<TGridColumn> columns;
    for (const TQueryTitle& t : titles) columns << TGridColumn{t.field, t.title};
    return columns;
}

// ">" and ">>" while there are entries to sort, "<" and "<<" while some are sorted.
void EnableMoves(const TSortLists& s, QToolButton* include, QToolButton* includeAll,
                 QToolButton* exclude, QToolButton* excludeAll) {
    include->setEnabled(s.CanInclude());
    includeAll->setEnabled(s.CanInclude());
    exclude->setEnabled(s.CanExclude());
    excludeAll->setEnabled(s.CanExclude());
}

}  // namespace

TQueryBuilder::TQueryBuilder(TLoginContext& context, TWindowHost* host, QWidget* parent)
    : TModuleWindow(context, host, parent),
      TMaster(&context.Db()),
      TDetail(&context.Db()),
      preview_(TMaster, TDetail, context.Dialect()) {
    setupUi(this);
    Master.setObjectName(QStringLiteral("Master"));
    Master.SetDataSet(&TMaster);
    Detail.setObjectName(QStringLiteral("Detail"));
    Detail.SetDataSet(&TDetail);
    PreviewGrid->SetDataSource(&Master);
    PreviewDetailGrid->SetDataSource(&Detail);

    // Each grid has four rows: the three titled ones and a hidden fourth that holds the column's
    // code.
    for (QTableWidget* grid : {Fields, SGDetailFields}) {
        grid->setVerticalHeaderLabels({QStringLiteral("FIELDS"), QStringLiteral("CRITERIA"),
                                       QStringLiteral("VISIBLE"), QString()});
        grid->verticalHeader()->setHighlightSections(false);
        grid->setRowHidden(3, true);
    }

    ConnectReporting(SpeedButton1, &QToolButton::clicked, this, &TQueryBuilder::SpeedButton1Click);
    ConnectReporting(SpeedButton2, &QToolButton::clicked, this, &TQueryBuilder::SpeedButton2Click);
    ConnectReporting(SpeedButton3, &QToolButton::clicked, this, &TQueryBuilder::SpeedButton3Click);
    ConnectReporting(SpeedButton5, &QToolButton::clicked, this, &TQueryBuilder::SpeedButton5Click);
    ConnectReporting(SpeedButton4, &QToolButton::clicked, this, &TQueryBuilder::SpeedButton4Click);
    ConnectReporting(CBTables, &QComboBox::currentIndexChanged, this,
                     &TQueryBuilder::DDTablesDataChange);
    ConnectReporting(CBDetail, &QCheckBox::clicked, this, &TQueryBuilder::CBDetailClick);
    ConnectReporting(ChildTables, &QListWidget::currentRowChanged, this,
                     &TQueryBuilder::ChildTablesClick);
    ConnectReporting(Fields, &QTableWidget::cellDoubleClicked, this,
                     &TQueryBuilder::FieldsDblClick);
    ConnectReporting(SGDetailFields, &QTableWidget::cellDoubleClicked, this,
                     &TQueryBuilder::SGDetailFieldsDblClick);
    ConnectReporting(PageControl1, &QTabWidget::currentChanged, this,
                     &TQueryBuilder::PageControl1Change);
    // Moving through the master's rows makes the detail follow.
    ConnectReporting(&Master, &TDataSource::scrolled, this, &TQueryBuilder::DetailFollowsMaster);
    ConnectReporting(BtPreviewStop, &QPushButton::clicked, this,
                     &TQueryBuilder::BtPreviewStopClick);
    ConnectReporting(&preview_, &TResultParts::MasterRead, this, &TQueryBuilder::PreviewMasterRead);
    ConnectReporting(&preview_, &TResultParts::DetailRead, this, &TQueryBuilder::PreviewDetailRead);

    // Fields are dragged from the lists onto the grids, and columns from a
    // grid (Shift and the left button on the title) onto the page.
    const auto dragsField = [](QListWidget* list) {
        // A drag starts only with the left button on an item. The list still handles the press,
        // which makes that item current for AddDragged.
        return [list](QMouseEvent* e) {
            return e->button() == Qt::LeftButton && list->itemAt(e->position().toPoint());
        };
    };
    new TFieldDrag(
        AvailableFields->viewport(), dragsField(AvailableFields),
        [this](const QPoint& at) {
            if (TFieldDrag::Over(Fields, at))
                ReportingErrors(this, [&] { AddDragged(BaseView(), fields_); });
        },
        this);
    new TFieldDrag(
        DBLLBAvailDetailFields->viewport(), dragsField(DBLLBAvailDetailFields),
        [this](const QPoint& at) {
            if (TFieldDrag::Over(SGDetailFields, at))
                ReportingErrors(this, [&] { AddDragged(DetailView(), childFields_); });
        },
        this);
    const auto onBackground = [](QWidget* page, const QPoint& at) {
        // True only where the page shows no child widget under the point, so a drop onto a control
        // removes nothing.
        return TFieldDrag::Over(page, at) && !page->childAt(page->mapFromGlobal(at));
    };
    new TFieldDrag(
        Fields->viewport(), [this](QMouseEvent* e) { return PicksColumn(BaseView(), e); },
        [this, onBackground](const QPoint& at) {
            if (onBackground(ScrollBox1, at)) RemovePicked(BaseView());
        },
        this);
    new TFieldDrag(
        SGDetailFields->viewport(), [this](QMouseEvent* e) { return PicksColumn(DetailView(), e); },
        [this, onBackground](const QPoint& at) {
            if (onBackground(TSDetail, at)) RemovePicked(DetailView());
        },
        this);

    // The sorting page.
    ConnectReporting(IncludeBtn, &QToolButton::clicked, this, &TQueryBuilder::IncludeBtnClick);
    ConnectReporting(IncAllBtn, &QToolButton::clicked, this, &TQueryBuilder::IncAllBtnClick);
    ConnectReporting(ExcludeBtn, &QToolButton::clicked, this, &TQueryBuilder::ExcludeBtnClick);
    ConnectReporting(ExAllBtn, &QToolButton::clicked, this, &TQueryBuilder::ExcAllBtnClick);
    ConnectReporting(DetIncludeBtn, &QToolButton::clicked, this,
                     &TQueryBuilder::DetIncludeBtnClick);
    ConnectReporting(DetIncAllBtn, &QToolButton::clicked, this, &TQueryBuilder::DetIncAllBtnClick);
    ConnectReporting(DetExcludeBtn, &QToolButton::clicked, this,
                     &TQueryBuilder::DetExcludeBtnClick);
    ConnectReporting(DetExAllBtn, &QToolButton::clicked, this, &TQueryBuilder::DetExcAllBtnClick);
    ConnectReporting(SpeedButton6, &QToolButton::clicked, this, &TQueryBuilder::SpeedButton6Click);
    ConnectReporting(SpeedButton7, &QToolButton::clicked, this, &TQueryBuilder::SpeedButton7Click);
    ConnectReporting(SpeedButton8, &QToolButton::clicked, this, &TQueryBuilder::SpeedButton8Click);
    ConnectReporting(SpeedButton9, &QToolButton::clicked, this, &TQueryBuilder::SpeedButton9Click);
    ConnectReporting(dstlistsorted, &QListWidget::itemDoubleClicked, this,
                     &TQueryBuilder::dstlistsortedClick);
    ConnectReporting(dstdetaillistsorted, &QListWidget::itemDoubleClicked, this,
                     &TQueryBuilder::dstdetaillistsortedClick);
}

TQueryBuilder::~TQueryBuilder() { DeleteControls(); }

TQueryBuilder::TPartView TQueryBuilder::BaseView() {
    return {&model_.base, Fields, AvailableFields, SrcList, DstList, dstlistsorted};
}

TQueryBuilder::TPartView TQueryBuilder::DetailView() {
    return {&model_.detail, SGDetailFields, DBLLBAvailDetailFields,
            SrcDetailList,  DstDetailList,  dstdetaillistsorted};
}

void TQueryBuilder::FirstShow() {
    // The combo is filled with signals blocked so DDTablesDataChange does not run, and the lists
    // are loaded explicitly after.
    tables_ = QueryBaseTables(Context().Db());
    {
        const QSignalBlocker blocker(CBTables);
        CBTables->clear();
        CBTables->addItems(Descriptions(tables_));
        CBTables->setCurrentIndex(tables_.isEmpty() ? -1 : 0);
    }
    ShowTableRow();
    QueryBuilderWinInit();
}

// ---- The query as a whole ----

void TQueryBuilder::QueryBuilderWinInit() {
    {
        // Blocked so switching pages does not run PageControl1Change.
        const QSignalBlocker blocker(PageControl1);
        PageControl1->setCurrentWidget(TabSheet1);
    }
    EdQueryName->clear();
    // A fresh model, set to the combo's current table description.
    model_ = TBuilderModel();
    model_.ChangeTable(CBTables->currentText());
    RenderGrids();
    ClearPreview();
    setWindowTitle(QStringLiteral("Query Builder"));
    {
        const QSignalBlocker blocker(CBDetail);
        CBDetail->setChecked(false);
    }
    ChildTables->setVisible(false);
    ShowDetailTab();
    RenderSortLists(BaseView());
    RenderSortLists(DetailView());
    InitQueryOptions();
    SetupPreviewTabsheet();
}

void TQueryBuilder::InitQueryOptions() {
    cbDblClkAct->clear();
    // Index 0 is the table's screen and index 1 is Nothing; this index is what a save stores.
    cbDblClkAct->addItems({model_.table + QStringLiteral(" screen"), QStringLiteral("Nothing")});
    cbDblClkAct->setCurrentIndex(0);
    CBSQLOverride->setChecked(false);
    MemSQLMaster->clear();
    MemSQLDetail->clear();
}

void TQueryBuilder::SetupPreviewTabsheet() {
    const bool detail = CBDetail->isChecked();
    PreviewDetailGrid->setVisible(detail);
    // Sizes in pixels for the master and detail grids.
    if (detail) Splitter1->setSizes({183, 95});
}

// ---- The table list ----

int TQueryBuilder::CurrentTableRow() const { return CBTables->currentIndex(); }

void TQueryBuilder::MoveTableList(const QString& description) {
    const QSignalBlocker blocker(CBTables);
    // indexOf gives -1 for an unknown description, which leaves the combo with no current item.
    // Signals are blocked so no table change is handled.
    CBTables->setCurrentIndex(static_cast<int>(Descriptions(tables_).indexOf(description)));
}

void TQueryBuilder::ShowTableRow() {
    const int row = CurrentTableRow();
    // No row, or a row past the list, gives an empty code and so empty field and child lists.
    const QString code = row >= 0 && row < tables_.size() ? tables_[row].code : QString();
    fields_ = code.isEmpty() ? QVector<TQueryEntry>() : QueryableFields(Context().Db(), code);
    FillList(AvailableFields, Aliases(fields_));
    childTables_ =
        code.isEmpty() ? QVector<TBuilderTable>() : QueryChildTables(Context().Db(), code);
    {
        const QSignalBlocker blocker(ChildTables);
        ChildTables->clear();
        ChildTables->addItems(Descriptions(childTables_));
        ChildTables->setCurrentRow(childTables_.isEmpty() ? -1 : 0);
    }
    // The detail option is offered only when the table has child tables.
    CBDetail->setVisible(!childTables_.isEmpty());
    ShowChildTableRow();
}

void TQueryBuilder::ShowChildTableRow() {
    const int row = ChildTables->currentRow();
    childFields_ = row >= 0 && row < childTables_.size()
                       ? QueryableFields(Context().Db(), childTables_[row].code)
                       : QVector<TQueryEntry>();
    FillList(DBLLBAvailDetailFields, Aliases(childFields_));
}

void TQueryBuilder::DDTablesDataChange() {
    const QString description = CBTables->currentText();
    // Reselecting the model's own table changes nothing.
    if (description == model_.table) return;
    // When the change would drop columns and the user cancels, the combo goes back to the model's
    // table.
    if (model_.TableChangeDropsColumns() && !ui::ConfirmOkCancel(kTableChangeQuestion, this)) {
        MoveTableList(model_.table);
        return;
    }
    model_.ChangeTable(description);
    ShowTableRow();
    {
        const QSignalBlocker blocker(CBDetail);
        CBDetail->setChecked(false);
    }
    ChildTables->setVisible(false);
    ShowDetailTab();
    RenderGrids();
    InitQueryOptions();
    SetupPreviewTabsheet();
}

void TQueryBuilder::CBDetailClick() {
    const bool on = CBDetail->isChecked();
    // The current child table's description, or empty when the list has none.
    model_.SetDetail(on,
                     ChildTables->currentItem() ? ChildTables->currentItem()->text() : QString());
    ChildTables->setVisible(on);
    ShowDetailTab();
    SetupPreviewTabsheet();
}

void TQueryBuilder::ChildTablesClick() {
    ShowChildTableRow();
    // The available detail fields always follow the list, but the model changes only while a
    // detail is on.
    if (!CBDetail->isChecked() || !ChildTables->currentItem()) return;
    model_.ChooseChildTable(ChildTables->currentItem()->text());
    ShowDetailTab();
    RenderGrid(DetailView());
}

void TQueryBuilder::ShowDetailTab() {
    const int index = PageControl1->indexOf(TSDetail);
    PageControl1->setTabVisible(index, model_.HasDetail());
    PageControl1->setTabText(index, model_.detailTable);
}

// ---- The column grids ----

// The row titles stay in view as the fixed column on the left (the grid's
// row header); grid column c is query column c.
void TQueryBuilder::RenderGrid(const TPartView& v) {
    QTableWidget* grid = v.grid;
    const QVector<TBuilderColumn>& columns = v.part->columns;
    // At least one grid column, so an empty part still shows its row titles beside one blank
    // column. value(c) gives a default column past the end.
    grid->setColumnCount(std::max(1, static_cast<int>(columns.size())));
    for (int c = 0; c < grid->columnCount(); ++c) {
        const TBuilderColumn column = columns.value(c);
        SetCell(grid, 0, c, column.alias);
        SetCell(grid, 1, c, column.criteria);
        SetCell(grid, 2, c, column.visible);
        SetCell(grid, 3, c, column.code);
        grid->item(0, c)->setToolTip(grid->toolTip());
        grid->item(1, c)->setToolTip(column.criteria);
        grid->setColumnWidth(c, 120);
    }
}

void TQueryBuilder::RenderGrids() {
    RenderGrid(BaseView());
    RenderGrid(DetailView());
}

void TQueryBuilder::AddDragged(const TPartView& v, const QVector<TQueryEntry>& fields) {
    const int row = v.available->currentRow();
    // The list's current row indexes fields, because the list was filled from them in order.
    if (row < 0 || row >= fields.size()) return;
    // A refusal leaves the grid as it was.
    const QString refusal = v.part->AddColumn(fields[row]);
    if (!refusal.isEmpty()) {
        ui::ShowError(refusal, this);
        return;
    }
    RenderGrid(v);
}

bool TQueryBuilder::PicksColumn(const TPartView& v, QMouseEvent* press) {
    // Reset on every press, so a drop after a press that picked nothing cannot remove an earlier
    // pick.
    picked_ = -1;
    // Shift alone is required; Shift combined with any other modifier picks nothing.
    if (press->button() != Qt::LeftButton || press->modifiers() != Qt::ShiftModifier) return false;
    const QModelIndex at = v.grid->indexAt(press->position().toPoint());
    const int column = at.column();
    // Only the title row of a real column counts. The blank filler column and columns with blank
    // aliases are never picked.
    if (!at.isValid() || at.row() != 0 || column < 0 || column >= v.part->columns.size())
        return false;
    if (v.part->columns[column].alias.trimmed().isEmpty()) return false;
    picked_ = column;
    return true;
}

void TQueryBuilder::RemovePicked(const TPartView& v) {
    if (picked_ < 0) return;
    v.part->RemoveColumn(picked_);
    // Cleared so a second drop removes nothing.
    picked_ = -1;
    RenderGrid(v);
}

void TQueryBuilder::GridDblClick(const TPartView& v, const QString& tableDescription, int row,
                                 int column) {
    const int index = column;
    // Blank columns, including the filler shown for an empty part, take no double click.
    if (index < 0 || index >= v.part->columns.size() ||
        v.part->columns[index].alias.trimmed().isEmpty())
        return;
    TBuilderColumn& c = v.part->columns[index];
    // Row 1 opens the criteria editor and row 2 toggles visibility; a double click on the title
    // row only redraws.
    if (row == 1) {
        QString criteria = c.criteria;
        // The table is read by its description. On cancel the grid is left alone.
        if (!EditColumnCriteria(this, Context(), ReadQueryTable(Context().Db(), tableDescription),
                                c.code.trimmed(), criteria))
            return;
        c.criteria = criteria;
    } else if (row == 2) {
        // A refusal is shown, and the grid is redrawn either way.
        const QString refusal = v.part->ToggleVisible(index);
        if (!refusal.isEmpty()) ui::ShowError(refusal, this);
    }
    RenderGrid(v);
}

void TQueryBuilder::FieldsDblClick(int row, int column) {
    GridDblClick(BaseView(), model_.table, row, column);
}

void TQueryBuilder::SGDetailFieldsDblClick(int row, int column) {
    GridDblClick(DetailView(), model_.detailTable, row, column);
}

// ---- The pages ----

void TQueryBuilder::PageControl1Change(int index) {
    // Returning to the first page points the combo at the model's table again. The options page
    // shows the double-click choice only for kCallsTable, and the sorting and preview pages
    // rebuild themselves.
    QWidget* page = PageControl1->widget(index);
    if (page == TabSheet1) {
        MoveTableList(model_.table);
    } else if (page == TabSheet3) {
        const bool calls = model_.table == kCallsTable;
        LblDblClkAct->setVisible(calls);
        cbDblClkAct->setVisible(calls);
    } else if (page == TSQuerySort) {
        ShowSortingPage();
    } else if (page == TabSheet2) {
        ShowPreview();
    }
}

void TQueryBuilder::ShowSortingPage() {
    GBMaster->setTitle(CBTables->currentText());
    // The detail box shows only while the detail is checked, and it is titled like the detail tab.
    GBDetail->setVisible(CBDetail->isChecked());
    GBDetail->setTitle(PageControl1->tabText(PageControl1->indexOf(TSDetail)));
    // The sort lists are brought in line with the columns before they are drawn.
    CheckRemovedSortFields(model_.base.sort, model_.base.columns);
    CheckRemovedSortFields(model_.detail.sort, model_.detail.columns);
    RenderSortLists(BaseView());
    RenderSortLists(DetailView());
    SetButtons();
    DetSetButtons();
}

void TQueryBuilder::ClearPreview() {
    // Both grids are notified so they stop showing the closed sets' rows.
    preview_.Clear();
    Master.Notify();
    Detail.Notify();
    PreviewGrid->SetColumns({});
    PreviewDetailGrid->SetColumns({});
    ShowPreviewStatus();
}

void TQueryBuilder::ShowPreview() {
    // Money shows without symbol or decimals in every result.
    DisplayFormats().CurrencyDecimals = 0;
    DisplayFormats().CurrencySymbol.clear();
    ClearPreview();
    THdbc& db = Context().Db();
    const TSqlDialect& dialect = Context().Dialect();
    const bool overridden = CBSQLOverride->isChecked();
    const QString name = EdQueryName->text().trimmed();
    // Sort entries of removed columns are dropped before the SQL is built from them.
    CheckRemovedSortFields(model_.base.sort, model_.base.columns);
    CheckRemovedSortFields(model_.detail.sort, model_.detail.columns);
    const TQueryTable base = ReadQueryTable(db, model_.table);
    const TQueryTable child =
        model_.HasDetail() ? ReadQueryTable(db, model_.detailTable) : TQueryTable();

    QString masterSql;
    QString detailSql;
    if (overridden) {
        // Override SQL runs as written, and the master grid gets no titles here; PreviewMasterRead
        // takes its columns from the result.
        masterSql = AsWrittenSql(MemSQLMaster->toPlainText());
    } else {
        // Without columns there is no master statement, though the titles are still set.
        if (!model_.base.columns.isEmpty()) {
            TLoginState login;
            login.DatabaseKind = dialect.Kind();
            login.UserCode = Context().UserCode;
            // A link expression between base and child is built only when a detail is on.
            const QString link = model_.HasDetail() ? QueryLinkExpression(base, child) : QString();
            masterSql = BuildSQL(base, model_.base.columns, model_.base.sort.sorted.items,
                                 model_.base.sort.directions, link, login, name);
        }
        PreviewGrid->SetColumns(TitledColumns(GenTitles(base, model_.base.columns)));
    }

    if (model_.HasDetail()) {
        if (overridden) {
            // The override detail text is tied to the master through the child's master key.
            detailSql = AsWrittenSqlWith(MemSQLDetail->toPlainText(), child.masterkey);
        } else if (!model_.detail.columns.isEmpty()) {
            const TQueryPart part =
                BuilderQueryPart(child, model_.detail.columns, model_.detail.sort.sorted.items,
                                 model_.detail.sort.directions, name);
            // Built with no link expression, then given the child's link condition.
            detailSql = BuildQueryStatement(part, QString(), dialect.Kind(), Context().UserCode)
                            .TextWith(QueryLinkCondition(child));
            PreviewDetailGrid->SetColumns(TitledColumns(GenTitles(part)));
        }
    }
    // Without a master statement nothing runs and the preview stays cleared, whatever the detail
    // text.
    if (masterSql.isEmpty()) return;
    preview_.Start(masterSql, detailSql);
    ShowPreviewStatus();
}

void TQueryBuilder::PreviewMasterRead(const QString& error) {
    ShowPreviewStatus();
    // With override SQL, the master grid shows the result's own column names.
    if (CBSQLOverride->isChecked()) PreviewGrid->SetColumns(OwnColumns(TMaster));
    Master.Notify();  // the detail follows the first row
    if (!error.isEmpty()) ui::ShowError(error, this);
}

void TQueryBuilder::DetailFollowsMaster() {
    // Runs on each scroll of the master, then refreshes the status for the detail read.
    MoveDetail(preview_, Detail);
    ShowPreviewStatus();
}

void TQueryBuilder::PreviewDetailRead(const QString& error) {
    ShowPreviewStatus();
    // The result's own names fill the detail grid only on its first read after ClearPreview; later
    // reads keep them.
    if (CBSQLOverride->isChecked() && PreviewDetailGrid->Columns().isEmpty())
        PreviewDetailGrid->SetColumns(OwnColumns(TDetail));
    Detail.Notify();
    if (!error.isEmpty()) ui::ShowError(error, this);
}

void TQueryBuilder::BtPreviewStopClick() { preview_.Stop(); }

void TQueryBuilder::ShowPreviewStatus() {
    LbPreviewStatus->setText(preview_.Status());
    // Stop is enabled only while a read is going on.
    BtPreviewStop->setEnabled(preview_.Running());
}

// ---- The sorting page ----

void TQueryBuilder::RenderSortLists(const TPartView& v) {
    const TSortLists& s = v.part->sort;
    // Copies the model to the widgets; the directions list carries no selection.
    FillList(v.src, s.available.items, s.available.selected);
    FillList(v.dst, s.sorted.items, s.sorted.selected);
    FillList(v.directions, s.directions);
}

void TQueryBuilder::TakeSelection(const TPartView& v) {
    TSortLists& s = v.part->sort;
    // Widget selections are copied into the model first, because the moves act on the model's
    // selection.
    for (int i = 0; i < v.src->count(); ++i) s.available.Select(i, v.src->item(i)->isSelected());
    for (int i = 0; i < v.dst->count(); ++i) s.sorted.Select(i, v.dst->item(i)->isSelected());
}

void TQueryBuilder::MoveEntries(const TPartView& v, void (TSortLists::*move)(),
                                QListWidget* focused) {
    TakeSelection(v);
    (v.part->sort.*move)();
    RenderSortLists(v);
    // Focus goes to the list the caller names: the source list for includes, the sorted list for
    // excludes.
    focused->setFocus();
    // Both sets of buttons are refreshed, since they follow the redrawn lists.
    SetButtons();
    DetSetButtons();
}

void TQueryBuilder::IncludeBtnClick() { MoveEntries(BaseView(), &TSortLists::Include, SrcList); }
void TQueryBuilder::IncAllBtnClick() { MoveEntries(BaseView(), &TSortLists::IncludeAll, SrcList); }
void TQueryBuilder::ExcludeBtnClick() { MoveEntries(BaseView(), &TSortLists::Exclude, DstList); }
void TQueryBuilder::ExcAllBtnClick() { MoveEntries(BaseView(), &TSortLists::ExcludeAll, DstList); }
void TQueryBuilder::DetIncludeBtnClick() {
    MoveEntries(DetailView(), &TSortLists::Include, SrcDetailList);
}
void TQueryBuilder::DetIncAllBtnClick() {
    MoveEntries(DetailView(), &TSortLists::IncludeAll, SrcDetailList);
}
void TQueryBuilder::DetExcludeBtnClick() {
    MoveEntries(DetailView(), &TSortLists::Exclude, DstDetailList);
}
void TQueryBuilder::DetExcAllBtnClick() {
    MoveEntries(DetailView(), &TSortLists::ExcludeAll, DstDetailList);
}
void TQueryBuilder::SpeedButton6Click() { SetDirection(BaseView(), false); }
void TQueryBuilder::SpeedButton7Click() { SetDirection(BaseView(), true); }
void TQueryBuilder::SpeedButton8Click() { SetDirection(DetailView(), false); }
void TQueryBuilder::SpeedButton9Click() { SetDirection(DetailView(), true); }
void TQueryBuilder::dstlistsortedClick(QListWidgetItem* item) { ToggleDirection(BaseView(), item); }
void TQueryBuilder::dstdetaillistsortedClick(QListWidgetItem* item) {
    ToggleDirection(DetailView(), item);
}

void TQueryBuilder::ToggleDirection(const TPartView& v, QListWidgetItem* item) {
    // Row i of the directions list is the direction of sorted entry i.
    const int row = v.directions->row(item);
    v.part->sort.ToggleDirection(row);
    item->setText(v.part->sort.directions.value(row));
}

void TQueryBuilder::SetDirection(const TPartView& v, bool descending) {
    const int row = v.directions->currentRow();
    // Only a current row that is also selected is changed.
    if (row < 0 || !v.directions->item(row)->isSelected()) return;
    v.part->sort.SetDirection(row, descending);
    v.directions->item(row)->setText(v.part->sort.directions.value(row));
}

void TQueryBuilder::SetButtons() {
    EnableMoves(model_.base.sort, IncludeBtn, IncAllBtn, ExcludeBtn, ExAllBtn);
}

void TQueryBuilder::DetSetButtons() {
    EnableMoves(model_.detail.sort, DetIncludeBtn, DetIncAllBtn, DetExcludeBtn, DetExAllBtn);
}

// ---- Save, load, delete, new ----

void TQueryBuilder::SpeedButton2Click() {
    const QString typed = EdQueryName->text();
    // Blank is judged on the trimmed name, but the lookup and the save use the text as typed.
    const QString name = typed.trimmed();
    if (name.isEmpty()) {
        PageControl1->setCurrentWidget(TabSheet1);
        EdQueryName->setFocus();
        ui::ShowError(QStringLiteral("Query Name cannot be left blank"), this);
        return;
    }
    // A saved query with this name is replaced only after the user agrees.
    if (FindSavedQuery(Context().Db(), Context().UserCode, typed) &&
        !ui::ConfirmOkCancel(
            QStringLiteral("Replace exitsting query called ") + name + QStringLiteral("?"), this))
        return;
    TSavedQueryHeader header;
    header.qryname = typed;
    header.incmenu = CBIncludeMenu->isChecked();
    header.qrypublic = CBPublic->isChecked();
    // A currentIndex of -1, when the combo has no current item, is stored as 0.
    header.dblclick = std::max(0, cbDblClkAct->currentIndex());
    header.sqloveride = CBSQLOverride->isChecked();
    header.sqlmaster = MemSQLMaster->toPlainText();
    header.sqldetail = MemSQLDetail->toPlainText();
    SaveQuery(Context().Db(), Context().UserCode, header, model_);
    // The host rebuilds its query menu so the menu lists the saved query.
    if (Host()) Host()->BuildQueryMenu();
    ui::ShowInformation(QStringLiteral("Query ") + name + QStringLiteral(" has been saved"), this);
}

void TQueryBuilder::SpeedButton1Click() {
    TQueryList list(SavedQueryNames(Context().Db(), Context().UserCode), this);
    list.ListMode = QStringLiteral("Load");
    if (list.exec() != QDialog::Accepted || list.ChosenName().isEmpty()) return;
    // Loaded into a separate model, so a load that returns no header leaves the window as it was.
    TBuilderModel loaded;
    const auto header = LoadQuery(Context().Db(), Context().UserCode, list.ChosenName(), loaded);
    if (!header) return;
    model_ = loaded;
    ShowLoaded(*header);
}

void TQueryBuilder::ShowLoaded(const TSavedQueryHeader& header) {
    const QString name = header.qryname.trimmed();
    setWindowTitle(QStringLiteral("Query Builder - ") + name);
    EdQueryName->setText(header.qryname);
    CBIncludeMenu->setChecked(header.incmenu);

    // An unknown table leaves the combo with no row, so fields_ comes back empty and
    // DropUnqueryable below drops every base column.
    MoveTableList(header.qrytable);
    ShowTableRow();
    const int child = static_cast<int>(Descriptions(childTables_).indexOf(header.detailtabl));
    if (child >= 0) {
        const QSignalBlocker blocker(ChildTables);
        // Blocked so ChildTablesClick does not run before the detail state below is set.
        ChildTables->setCurrentRow(child);
    }
    ShowChildTableRow();
    {
        const QSignalBlocker blocker(CBDetail);
        CBDetail->setChecked(model_.HasDetail());
    }
    ChildTables->setVisible(model_.HasDetail());
    ShowDetailTab();

    // The options are reset here and then overwritten from the header.
    InitQueryOptions();
    CBSQLOverride->setChecked(header.sqloveride);
    MemSQLMaster->setPlainText(header.sqlmaster);
    MemSQLDetail->setPlainText(header.sqldetail);
    SetupPreviewTabsheet();

    // Runs after the field lists are reloaded for the loaded tables, and before anything is drawn.
    DropUnqueryable(model_.base, fields_);
    DropUnqueryable(model_.detail, childFields_);
    RenderGrids();
    RenderSortLists(BaseView());
    RenderSortLists(DetailView());
    ClearPreview();

    PageControl1->setCurrentWidget(TabSheet1);
    // Any stored action other than 1 shows as the table's screen.
    cbDblClkAct->setCurrentIndex(header.dblclick == 1 ? 1 : 0);
    CBPublic->setChecked(header.qrypublic);
}

// A column whose field no longer allows queries is dropped with its sort
// entry, as a column whose field is gone.
void TQueryBuilder::DropUnqueryable(TBuilderPart& part, const QVector<TQueryEntry>& fields) {
    QStringList codes;
    for (const TQueryEntry& e : fields) codes << e.code;
    // Walked from the end so removeAt does not shift the columns still to be checked.
    for (int i = static_cast<int>(part.columns.size()) - 1; i >= 0; --i) {
        if (codes.contains(part.columns[i].code.trimmed())) continue;
        const int sorted =
            static_cast<int>(part.sort.sorted.items.indexOf(part.columns[i].alias.trimmed()));
        if (sorted >= 0) {
            // The sort entry and its direction become a single space in place, which keeps the two
            // lists the same length and aligned.
            part.sort.sorted.items[sorted] = QStringLiteral(" ");
            part.sort.directions[sorted] = QStringLiteral(" ");
        }
        part.columns.removeAt(i);
    }
}

void TQueryBuilder::SpeedButton5Click() {
    TQueryList list(SavedQueryNames(Context().Db(), Context().UserCode), this);
    list.ListMode = QStringLiteral("Delete");
    if (list.exec() != QDialog::Accepted) return;
    const QString name = list.ChosenName();
    if (!name.isEmpty() &&
        ui::ConfirmOkCancel(QStringLiteral("Delete Query ") + name.trimmed() + QStringLiteral("?"),
                            this))
        DeleteQuery(Context().Db(), name);
    // The menu is rebuilt whether or not a query was deleted.
    if (Host()) Host()->BuildQueryMenu();
}

void TQueryBuilder::SpeedButton3Click() {
    // The window is reset only after the user confirms.
    if (ui::ConfirmOkCancel(QStringLiteral("Open a blank query?"), this)) QueryBuilderWinInit();
}

void TQueryBuilder::SpeedButton4Click() { close(); }
