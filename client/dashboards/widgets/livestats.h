// TLivestats: the "Quenrix! Live Statistics" window: a pie chart of the
// dashboard chosen in the drop-down (qxdashbd in code order), the first one
// shown as the window opens, titled with the dashboard's description, each
// slice captioned with its value and share (its "name" property holds its
// label alone). A dashboard whose statement is refused or
// fails shows its error and leaves the chart empty; the window stays open.
#pragma once

#include <QList>

#include "client/dashboards/dashboardrows.h"
#include "client/dashboards/dashboardslices.h"
#include "framework/forms/widgets/modulewindow.h"
#include "ui_livestats.h"

class QPieSeries;

class TLivestats : public TModuleWindow, public Ui::TLivestats {
    Q_OBJECT
public:
    TLivestats(TLoginContext& context, TWindowHost* host, QWidget* parent = nullptr);
    ~TLivestats() override;

    // The slices drawn now.
    QList<TPieSlice> Slices() const { return slices_; }
    QPieSeries* Series() const { return series_; }

protected:
    void FirstShow() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowDashboard(int index);
    void Draw(const QList<TPieSlice>& slices);

    QList<TDashboard> dashboards_;
    QList<TPieSlice> slices_;
    QPieSeries* series_ = nullptr;
};
