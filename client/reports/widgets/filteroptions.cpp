/*
 * A dialog that edits one report's filter definition. The rows live in a TFilterGrid, and the
 * table widget is only a view of it. ShowGrid redraws the widget from the grid, and TakeGrid
 * copies the edited pick-list cells back before every change, so a drop or a save keeps the user's
 * choices. Fields enter by dragging from lbFields onto the grid's viewport, which eventFilter
 * handles. Rows leave by a Shift-drag that carries the row number to the dialog's own drop
 * handlers. Saving writes to the database and then mirrors the options into the maintenance
 * window's data set.
 */
#include "client/reports/widgets/filteroptions.h"

#include <QComboBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyledItemDelegate>

#include "framework/app/widgets/connectreporting.h"
#include "framework/login/logincontext.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/field.h"
#include "platform/ui/messages.h"

namespace {

// The MIME format of a grid row being dragged out; its data is the row number as text.
const char* const kRowMime = "application/x-quenrix-filter-row";

// The two pick-list columns, edited in place.
class TPickListDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        // Column 1 gets the selection types and any other column gets the criteria; the delegate
        // is set only on columns 1 and 2.
        auto* box = new QComboBox(parent);
        box->addItems(
            index.column() == 1
                ? QStringList{QStringLiteral("Single Value"), QStringLiteral("Range of Values")}
                : QStringList{QStringLiteral("IS"), QStringLiteral("IS NOT")});
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* box = static_cast<QComboBox*>(editor);
        // Cell text that is not in the list (findText gives -1) falls back to the first item.
        box->setCurrentIndex(std::max(0, box->findText(index.data().toString())));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        // The cell takes the item's text, the same words TFilterDefinitionRow stores.
        model->setData(index, static_cast<QComboBox*>(editor)->currentText());
    }
};

}  // namespace

TReportFilterOpts::TReportFilterOpts(TLoginContext& context, TOEDataSet& report, QWidget* parent)
    : QDialog(parent), context_(context), report_(report) {
    setupUi(this);
    code_ = report.FieldByName(QStringLiteral("code")).AsString().trimmed();
    // Only "A" selects index 0 (All); any other rf_andor, a blank included, shows index 1.
    // btSaveClick maps the indexes back the same way.
    cbAllAny->setCurrentIndex(report.FieldByName(QStringLiteral("rf_andor")).AsString().trimmed() ==
                                      QLatin1String("A")
                                  ? 0
                                  : 1);
    // Likewise "R" is index 0 and anything else is index 1.
    cbReplaceAppend->setCurrentIndex(
        report.FieldByName(QStringLiteral("rf_whr_ar")).AsString().trimmed() == QLatin1String("R")
            ? 0
            : 1);
    // An empty definition still shows one blank row, which TFilterGrid supplies.
    grid_ = TFilterGrid(ReadFilterDefinition(context.Db(), code_));
    // One delegate, parented to the table widget, serves both pick-list columns.
    auto* pick = new TPickListDelegate(sgFields);
    sgFields->setItemDelegateForColumn(1, pick);
    sgFields->setItemDelegateForColumn(2, pick);
    sgFields->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    sgFields->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    sgFields->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    // The filter on the viewport sees drag, drop and press events before the table widget handles
    // them.
    sgFields->viewport()->setAcceptDrops(true);
    sgFields->viewport()->installEventFilter(this);
    ShowGrid();

    tables_ = ReadDictionaryTables(context.Db());
    for (const TDictionaryTable& t : tables_) lbTables->addItem(t.Description);
    // Connected before row 0 is selected, so that selection fills the field list.
    ConnectReporting(lbTables, &QListWidget::currentRowChanged, this,
                     &TReportFilterOpts::TableChanged);
    if (!tables_.isEmpty()) lbTables->setCurrentRow(0);
    ConnectReporting(btSave, &QPushButton::clicked, this, &TReportFilterOpts::btSaveClick);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TReportFilterOpts::TableChanged() {
    lbFields->clear();
    const int row = lbTables->currentRow();
    // A cleared list or an out-of-range row leaves lbFields empty.
    if (row < 0 || row >= tables_.size()) return;
    lbFields->addItems(ReadStoredFieldAliases(context_.Db(), tables_.at(row).Code));
}

void TReportFilterOpts::ShowGrid() {
    const auto& rows = grid_.Rows();
    // setRowCount trims surplus rows and setItem replaces the cells, so each call rebuilds the
    // whole view from the grid.
    sgFields->setRowCount(rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        auto* field = new QTableWidgetItem(rows.at(i).Field);
        // The field cell is read-only; only the type and criteria cells are edited in place.
        field->setFlags(field->flags() & ~Qt::ItemIsEditable);
        sgFields->setItem(i, 0, field);
        sgFields->setItem(i, 1, new QTableWidgetItem(rows.at(i).Type));
        sgFields->setItem(i, 2, new QTableWidgetItem(rows.at(i).Criteria));
    }
}

void TReportFilterOpts::TakeGrid() {
    // Stops at the shorter of the widget and the grid, so neither is indexed past its end.
    for (int i = 0; i < sgFields->rowCount() && i < grid_.Rows().size(); ++i) {
        grid_.Row(i).Type = sgFields->item(i, 1)->text();
        grid_.Row(i).Criteria = sgFields->item(i, 2)->text();
    }
}

void TReportFilterOpts::DropField(const QString& alias) {
    // The typed choices are taken first; otherwise ShowGrid would overwrite them with the grid's
    // older values.
    TakeGrid();
    try {
        grid_.AddField(alias);
    } catch (const EFilterGrid& e) {
        // A duplicate leaves both the grid and the view unchanged.
        ui::ShowError(QString::fromUtf8(e.what()), this);
        return;
    }
    ShowGrid();
}

void TReportFilterOpts::DropRowOutside(int row) {
    TakeGrid();
    grid_.Remove(row);
    ShowGrid();
}

bool TReportFilterOpts::eventFilter(QObject* watched, QEvent* event) {
    if (watched != sgFields->viewport()) return QDialog::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* e = static_cast<QDropEvent*>(event);
            // Only drags from the field list are accepted; returning true keeps the table widget's
            // own drag handling out in every case.
            if (e->source() == lbFields) {
                e->acceptProposedAction();
            } else {
                e->ignore();
            }
            return true;
        }
        case QEvent::Drop: {
            auto* e = static_cast<QDropEvent*>(event);
            // The dropped alias is the list's current item, not anything carried in the MIME data.
            if (e->source() == lbFields && lbFields->currentItem()) {
                e->acceptProposedAction();
                ReportingErrors(this, [&] { DropField(lbFields->currentItem()->text()); });
            }
            return true;
        }
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(event);
            const QModelIndex at = sgFields->indexAt(e->position().toPoint());
            // A left click with Shift held on a non-blank field cell starts a row drag, so a blank
            // row cannot be dragged out.
            if (e->button() == Qt::LeftButton && (e->modifiers() & Qt::ShiftModifier) &&
                at.isValid() && at.column() == 0 && !at.data().toString().trimmed().isEmpty()) {
                auto* mime = new QMimeData;
                mime->setData(QLatin1String(kRowMime), QByteArray::number(at.row()));
                auto* drag = new QDrag(sgFields);
                drag->setMimeData(mime);
                drag->exec(Qt::MoveAction);
                // Returning true after the drag keeps the press from also reaching the table
                // widget.
                return true;
            }
            break;
        }
        default:
            break;
    }
    return QDialog::eventFilter(watched, event);
}

void TReportFilterOpts::dragEnterEvent(QDragEnterEvent* event) {
    // Only a dragged grid row is accepted on the dialog; a field from the list is not.
    if (event->mimeData()->hasFormat(QLatin1String(kRowMime))) event->acceptProposedAction();
}

void TReportFilterOpts::dropEvent(QDropEvent* event) {
    if (!event->mimeData()->hasFormat(QLatin1String(kRowMime))) return;
    event->acceptProposedAction();
    // The row number is read back from its text; Remove ignores a number out of range.
    DropRowOutside(event->mimeData()->data(QLatin1String(kRowMime)).toInt());
}

void TReportFilterOpts::btSaveClick() {
    TakeGrid();
    // SaveReportFilter gets the combo boxes' texts, while the data set below gets the one-letter
    // codes.
    SaveReportFilter(context_.Db(), code_,
                     report_.FieldByName(QStringLiteral("repgr_code")).AsString(),
                     cbAllAny->currentText(), cbReplaceAppend->currentText(), grid_.Rows());
    const QString andOr = cbAllAny->currentIndex() == 0 ? QStringLiteral("A") : QStringLiteral("O");
    const QString whrAr =
        cbReplaceAppend->currentIndex() == 0 ? QStringLiteral("R") : QStringLiteral("A");
    // While the report row is being edited or inserted, its fields take the new codes so the
    // window's own post keeps them; otherwise the row is refreshed to show what was saved.
    if (report_.GetState() == TOEDataSet::dsEdit || report_.GetState() == TOEDataSet::dsInsert) {
        report_.FieldByName(QStringLiteral("rf_andor")).SetAsString(andOr);
        report_.FieldByName(QStringLiteral("rf_whr_ar")).SetAsString(whrAr);
    } else {
        report_.Refresh();
    }
    // Reached only when SaveReportFilter did not throw.
    accept();
}
