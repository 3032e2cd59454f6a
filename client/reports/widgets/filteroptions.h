// TReportFilterOpts: a report's filter definition, opened from the reports
// maintenance window with the report's row: the dictionary's tables and
// their stored fields beside a grid of the filter's fields ("Field",
// "Selection Type", "Selection Criteria"). A field dragged from the list
// into the grid joins the filter; a row dragged out of the grid with Shift
// held leaves it. "Save and Exit" writes the options and the rows all or
// nothing (SaveReportFilter); "Exit without Saving" writes nothing.
#pragma once

#include <QDialog>

#include "client/reports/filtergrid.h"
#include "ui_filteroptions.h"

class TLoginContext;
class TOEDataSet;

class TReportFilterOpts : public QDialog, public Ui::TReportFilterOpts {
    Q_OBJECT
public:
    // report: the maintenance window's reports, on the report's row.
    TReportFilterOpts(TLoginContext& context, TOEDataSet& report, QWidget* parent = nullptr);

    const TFilterGrid& Grid() const { return grid_; }
    // A field dropped on the grid (shows "Field already exists in query").
    void DropField(const QString& alias);
    // A grid row dropped outside the grid.
    void DropRowOutside(int row);
    void TableChanged();
    void btSaveClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void ShowGrid();
    void TakeGrid();

    TLoginContext& context_;
    TOEDataSet& report_;
    QString code_;
    TFilterGrid grid_;
    QList<TDictionaryTable> tables_;
};
