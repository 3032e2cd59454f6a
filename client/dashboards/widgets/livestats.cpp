/*
 * Builds the live statistics window around one pie series in a chart with no legend. FirstShow
 * reads the dashboards, fills the drop-down with signals blocked, then selects the first one,
 * which triggers ShowDashboard; each later choice does the same. ShowDashboard runs the
 * dashboard's statement, and Draw replaces the series' slices and keeps a copy in slices_.
 */
#include "client/dashboards/widgets/livestats.h"

#include <QAbstractItemView>
#include <QChart>
#include <QPieSeries>
#include <QPieSlice>
#include <QResizeEvent>

#include "framework/app/widgets/connectreporting.h"
#include "framework/login/logincontext.h"

TLivestats::TLivestats(TLoginContext& context, TWindowHost* host, QWidget* parent)
    : TModuleWindow(context, host, parent) {
    setupUi(this);
    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setBackgroundRoundness(0);
    // The series is a QObject child of the chart, and the view takes ownership of the chart, so
    // neither is deleted by hand.
    series_ = new QPieSeries(chart);
    chart->addSeries(series_);
    DBChart1->setChart(chart);
    DBChart1->setFrameShape(QFrame::NoFrame);
    DBChart1->setRenderHint(QPainter::Antialiasing);
    DBChart1->setInteractive(false);
    DBChart1->setDragMode(QGraphicsView::NoDrag);
    connect(btnExit, &QPushButton::clicked, this, &QWidget::close);
    // Each index change, including the one FirstShow makes, runs ShowDashboard.
    ConnectReporting(cbDashboards, &QComboBox::currentIndexChanged, this,
                     &TLivestats::ShowDashboard);
}

TLivestats::~TLivestats() { DeleteControls(); }

void TLivestats::FirstShow() {
    Context().AuditEvent(QStringLiteral("RPLS"), QStringLiteral("User entered Dashboard"));
    dashboards_ = ReadDashboards(Context().Db());
    {
        // Blocking signals means that adding items and clearing the selection run no statement.
        // Setting the index to -1 leaves nothing selected, so the later change to 0 is a real
        // change that fires.
        const QSignalBlocker quiet(cbDashboards);
        for (const TDashboard& d : dashboards_) cbDashboards->addItem(d.Description);
        cbDashboards->setCurrentIndex(-1);
        // The list opens wide enough for the longest description.
        cbDashboards->view()->setMinimumWidth(cbDashboards->view()->sizeHintForColumn(0) + 24);
    }
    // Moving from -1 to 0 emits currentIndexChanged, so the first dashboard is drawn; with no
    // dashboards the chart stays empty.
    if (!dashboards_.isEmpty()) cbDashboards->setCurrentIndex(0);
}

void TLivestats::ShowDashboard(int index) {
    // An index of -1, which a cleared combo reports, or an index out of range clears both title
    // and chart.
    const bool known = index >= 0 && index < dashboards_.size();
    series_->chart()->setTitle(known ? dashboards_[index].Description : QString());
    if (!known) {
        Draw({});
        return;
    }
    try {
        Draw(DashboardSlices(Context().Db(), Context().Dialect(), dashboards_[index].Sql));
    } catch (...) {
        Draw({});
        throw;
    }
}

void TLivestats::Draw(const QList<TPieSlice>& slices) {
    slices_ = slices;
    series_->clear();
    for (const TPieSlice& s : slices) {
        // Each share is computed against the whole list passed in, the Others slice included.
        QPieSlice* slice = series_->append(PieSliceCaption(s, slices), s.Value);
        // The slice's own label holds the full caption, so the bare label is kept in a "name"
        // property.
        slice->setProperty("name", s.Label);
        slice->setLabelVisible(true);
    }
}

void TLivestats::resizeEvent(QResizeEvent* event) {
    TModuleWindow::resizeEvent(event);
    btnExit->move(width() - 67, btnExit->y());
    // Exit and the drop-down keep fixed distances of 67 and 232 pixels from the right edge.
    cbDashboards->move(width() - 232, cbDashboards->y());
}
