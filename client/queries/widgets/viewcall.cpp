/*
 * Shows the rows of one saved query. On first show it reads the saved query, starts its base
 * statement and its optional detail statement through TResultParts, and lays out each grid once
 * that part's rows have been read. Moving through the master rows moves the detail and refreshes
 * the status. Stop halts the statements. Double-clicking a master row asks the host to open the
 * call named by that row's key column. Failures close the window through a queued close.
 */
#include "client/queries/widgets/viewcall.h"

#include <QPushButton>
#include <QResizeEvent>
#include <algorithm>

#include "framework/app/widgets/connectreporting.h"
#include "framework/forms/windowhost.h"
#include "framework/login/logincontext.h"
#include "framework/sql/sqldialect.h"
#include "framework/widgets/datagrid.h"
#include "platform/odbc/field.h"
#include "platform/ui/messages.h"

namespace {

// Distance in pixels from the window's right edge to the exit button's left edge. It is restored
// on every resize.
constexpr int kExitFromRight = 75;
// Caps both the field size counted in characters and the column width in pixels, unless the title
// alone is wider.
constexpr int kWidestColumn = 250;

TGridColumn::Format FormatOf(const TField& f) {
    switch (f.DataKind()) {
        case odbcvalue::Kind::Integer:
        case odbcvalue::Kind::Float:
            return TGridColumn::Number;
        case odbcvalue::Kind::DateTime:
            return TGridColumn::DateTime;
        default:
            return TGridColumn::Text;
    }
}

// As wide as the field's values, at least its title, at most kWidestColumn.
TGridColumn Column(const TDataGrid* grid, const TField& f, const QString& title) {
    const QFontMetrics m = grid->fontMetrics();
    const int fitted = m.horizontalAdvance(title) + 24;
    // Example: a title advance of 60 gives fitted = 84. With an average char width of 7, size 10
    // gives 82, clamped to 84; size 100 gives 712, clamped to 250. A title needing 300 gives the
    // range [300,300], so 300. The std::max keeps the clamp's low bound from passing its high
    // bound.
    const int values = m.averageCharWidth() * std::clamp(f.Size(), 0, kWidestColumn) + 12;
    return {f.FieldName(), title, std::clamp(values, fitted, std::max(fitted, kWidestColumn)),
            FormatOf(f)};
}

// The grid's columns: the titled ones of a generated part (those whose field
// the result has), else every column of the result under its own name.
void LayOut(TDataGrid* grid, TOEDataSet& data, const TQueryResultPart& part) {
    QList<TGridColumn> columns;
    // Titles whose field is missing from the result are dropped silently.
    if (part.ownColumns) {
        for (int i = 0; i < data.FieldCount(); ++i)
            columns << Column(grid, data.Fields(i), data.Fields(i).FieldName());
    } else {
        for (const TQueryTitle& t : part.titles)
            if (const TField* f = data.FindField(t.field)) columns << Column(grid, *f, t.title);
    }
    grid->SetColumns(columns);
}

}  // namespace

TSViewCalls::TSViewCalls(TLoginContext& context, TWindowHost* host, const QString& queryName,
                         QWidget* parent)
    : TModuleWindow(context, host, parent),
      TMaster(&context.Db()),
      TDetail(&context.Db()),
      OChkTable(&context.Db()),
      queryName_(queryName),
      parts_(TMaster, TDetail, context.Dialect()) {
    setupUi(this);
    designed_ = size();
    // Closing deletes the window, so the close in Fail also frees it.
    setAttribute(Qt::WA_DeleteOnClose);
    Master.setObjectName(QStringLiteral("Master"));
    Master.SetDataSet(&TMaster);
    Detail.setObjectName(QStringLiteral("Detail"));
    Detail.SetDataSet(&TDetail);
    DBGMaster->SetDataSource(&Master);
    DBGDetail->SetDataSource(&Detail);
    ConnectReporting(BtExit, &QPushButton::clicked, this, &TSViewCalls::BtExitClick);
    ConnectReporting(BtStop, &QPushButton::clicked, this, &TSViewCalls::BtStopClick);
    ConnectReporting(DBGMaster, &TDataGrid::RowActivated, this, &TSViewCalls::DBGMasterDblClick);
    ConnectReporting(&Master, &TDataSource::scrolled, this, &TSViewCalls::TMasterAfterScroll);
    ConnectReporting(&parts_, &TResultParts::MasterRead, this, &TSViewCalls::MasterRead);
    ConnectReporting(&parts_, &TResultParts::DetailRead, this, &TSViewCalls::DetailRead);
}

TSViewCalls::~TSViewCalls() { DeleteControls(); }

void TSViewCalls::Fail(const QString& message) {
    if (!message.isEmpty()) ui::ShowError(message, this);
    // Queued so the close runs after the current handler, such as FirstShow, has returned.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void TSViewCalls::FirstShow() {
    setWindowTitle(QStringLiteral("Query - ") + queryName_);
    const auto result = ReadQueryResult(Context().Db(), OChkTable, Context().UserCode,
                                        Context().Dialect().Kind(), queryName_);
    if (!result) {
        Fail(QStringLiteral("Query no longer exists"));
        return;
    }
    // Closes without a message of its own.
    if (!result->tableFound) {
        Fail(QString());
        return;
    }
    DBGDetail->setVisible(result->hasDetail);
    // When the base part does not open, the window stays open with nothing started.
    if (!result->base.opens) return;
    base_ = result->base;
    // detail_ keeps its default unless the query has a detail part that opens. Start is given its
    // sql either way.
    if (result->hasDetail && result->detail.opens) detail_ = result->detail;
    parts_.Start(base_.sql, detail_.sql);
    ShowStatus();
}

void TSViewCalls::MasterRead(const QString& error) {
    ShowStatus();
    if (TMaster.Active()) LayOut(DBGMaster, TMaster, base_);
    Master.Notify();  // the detail follows the first row
    if (!error.isEmpty()) ui::ShowError(error, this);
}

void TSViewCalls::TMasterAfterScroll() {
    MoveDetail(parts_, Detail);
    ShowStatus();
}

void TSViewCalls::DetailRead(const QString& error) {
    ShowStatus();
    // The detail re-reads as the master moves, but its columns are laid out only on the first
    // read.
    if (TDetail.Active() && DBGDetail->Columns().isEmpty()) LayOut(DBGDetail, TDetail, detail_);
    Detail.Notify();
    if (!error.isEmpty()) ui::ShowError(error, this);
}

void TSViewCalls::BtStopClick() { parts_.Stop(); }

void TSViewCalls::ShowStatus() {
    LbStatus->setText(parts_.Status());
    BtStop->setEnabled(parts_.Running());
}

void TSViewCalls::DBGMasterDblClick() {
    if (!TMaster.Active() || TMaster.IsEmpty() || !Host()) return;
    const QString key = CallKeyColumn(Context().Db(), Context().UserCode, queryName_);
    // The key column is looked up on every double-click. An empty name, a missing field or a null
    // value opens nothing, and the key is passed as a float.
    const TField* f = key.isEmpty() ? nullptr : TMaster.FindField(key);
    if (f && !f->IsNull()) Host()->OpenCall(f->AsFloat());
}

void TSViewCalls::BtExitClick() { close(); }

void TSViewCalls::resizeEvent(QResizeEvent* event) {
    TModuleWindow::resizeEvent(event);
    BtExit->move(width() - kExitFromRight, BtExit->y());
}
