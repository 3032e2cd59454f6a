/*
 * Shows the lookup's rows in a frameless popup: Fill copies a data set into an item model, and a
 * sort proxy lets header clicks reorder it. OK, a double click, Return or Enter accept, while
 * Cancel or Escape refuse. Every cell carries its row's index in the data set and its raw value,
 * so sorting uses values rather than shown text. CurrentRow and SelectRow use that index to
 * translate between grid rows and data set rows. Accept and Cancel only set RowAccepted and hide;
 * hideEvent then emits Closed, where the owner reads RowAccepted.
 */
#include "framework/lookup/widgets/codelookuppopup.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include "framework/databinding/displayformats.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/field.h"

namespace {

constexpr int kRowRole = Qt::UserRole + 1;  // the row's index in the data set
// Sorting uses each field's value, so numbers and dates sort as such rather than as their text.
constexpr int kSortRole = Qt::UserRole + 2;

QString CellText(const TField& f) {
    // Null cells show empty and date-times go through FormatDateTime; everything else is shown as
    // the field's text.
    if (f.IsNull()) return QString();
    if (f.DataKind() == odbcvalue::Kind::DateTime) return FormatDateTime(f.AsDateTime());
    return f.AsString();
}

}  // namespace

THKWDataPopup::THKWDataPopup(QWidget* owner) : QFrame(owner, Qt::Popup | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("THKWDataPopup"));
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);

    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("Grid"));
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(18);
    grid_->setFixedHeight(kGridHeight);
    model_ = new QStandardItemModel(this);
    sorter_ = new QSortFilterProxyModel(this);
    sorter_->setSourceModel(model_);
    sorter_->setSortRole(kSortRole);
    grid_->setModel(sorter_);
    // No sorted column, so rows start in the data set's order.
    grid_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    grid_->setSortingEnabled(true);
    // The grid sees keys first; the filter lets the popup handle Return, Enter and Escape before
    // the grid does.
    grid_->installEventFilter(this);
    connect(grid_, &QTableView::doubleClicked, this, [this] { Accept(); });

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("OkButton"));
    ok_->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("CancelButton"));
    cancel_->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    for (QPushButton* b : {ok_, cancel_}) {
        b->setFlat(true);
        b->setFixedWidth(kButtonWidth);
        b->setFocusPolicy(Qt::NoFocus);
    }
    connect(ok_, &QPushButton::clicked, this, [this] { Accept(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { Cancel(); });

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(grid_);
    layout->addLayout(buttons);
}

THKWDataPopup::~THKWDataPopup() = default;

void THKWDataPopup::Fill(TOEDataSet& rows, const QStringList& titles, const QList<int>& widths) {
    // Sorting is switched off and reset before refilling, so rows are appended in data set order
    // and the stored index r is the r-th row from First.
    grid_->setSortingEnabled(false);
    grid_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    sorter_->sort(-1);
    model_->clear();
    // Only as many columns as titles are shown, so a column selected beyond the titles stays
    // hidden.
    const int columns = qMin(int(titles.size()), rows.FieldCount());
    model_->setColumnCount(columns);
    model_->setHorizontalHeaderLabels(titles.mid(0, columns));
    int r = 0;
    for (rows.First(); !rows.Eof(); rows.Next(), ++r) {
        QList<QStandardItem*> line;
        for (int c = 0; c < columns; ++c) {
            const TField& f = rows.Fields(c);
            auto* item = new QStandardItem(CellText(f));
            item->setData(r, kRowRole);
            item->setData(f.Value(), kSortRole);
            line << item;
        }
        model_->appendRow(line);
    }
    grid_->setSortingEnabled(true);

    int total = 0;
    for (int c = 0; c < columns; ++c) {
        // A width of 0, or no width given, fits the column to its contents.
        const int w = c < widths.size() ? widths[c] : 0;
        if (w > 0)
            grid_->setColumnWidth(c, w);
        else
            grid_->resizeColumnToContents(c);
        total += grid_->columnWidth(c);
    }
    // Columns of 60 and 100 give a popup 184 wide; when the two buttons need more, that width is
    // used and a single column is stretched to fill it.
    int width = total + 24;
    const int buttonsWidth = 2 * kButtonWidth;
    if (buttonsWidth > width) {
        width = buttonsWidth;
        if (columns == 1) grid_->setColumnWidth(0, width - 23);
    }
    setFixedSize(width, kHeight);
    // The first row is current by default, so Accept has a row even without a click.
    if (model_->rowCount() > 0) SelectRow(0);
}

int THKWDataPopup::CurrentRow() const {
    const QModelIndex at = grid_->currentIndex();
    if (!at.isValid()) return -1;
    // The data set index is read from column 0 of the grid's current row, which holds the same
    // index as every cell in that row.
    return sorter_->index(at.row(), 0).data(kRowRole).toInt();
}

void THKWDataPopup::SelectRow(int dataSetRow) {
    // A linear search over the sorted rows; when nothing matches, the selection is left as it was.
    for (int r = 0; r < sorter_->rowCount(); ++r) {
        const QModelIndex at = sorter_->index(r, 0);
        if (at.data(kRowRole).toInt() == dataSetRow) {
            grid_->setCurrentIndex(at);
            grid_->scrollTo(at);
            return;
        }
    }
}

void THKWDataPopup::Accept() {
    // Accepting with no current row counts as refusing.
    RowAccepted = CurrentRow() >= 0;
    hide();
}

void THKWDataPopup::Cancel() {
    RowAccepted = false;
    hide();
}

void THKWDataPopup::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Accept();
            return;
        case Qt::Key_Escape:
            Cancel();
            return;
        default:
            QFrame::keyPressEvent(event);
    }
}

bool THKWDataPopup::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Accept();
            return true;
        }
        if (key == Qt::Key_Escape) {
            Cancel();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void THKWDataPopup::hideEvent(QHideEvent* event) {
    QFrame::hideEvent(event);
    // Closed follows every hide, whether by button, key or a click outside the popup.
    Q_EMIT Closed();
}
