// TReportFilter: the "Report Filter" prompt a report run shows when the
// report has filter fields: a row per field (a text box, a date, a number
// of up to 20 digits, or a code lookup, by the dictionary column), built
// once when the prompt is made, so values typed stay while lookup lists and
// message boxes come and go. "Run Report" turns the values into the
// report's filter (BuildFilter, client/reports/filterformula.h); "Exit"
// leaves without one.
#pragma once

#include <QDialog>
#include <QList>
#include <memory>

#include "client/reports/filterformula.h"
#include "client/reports/reportcatalogue.h"
#include "ui_reportfilter.h"

class QLabel;
class TLoginContext;
class TOEDataSet;

class TReportFilter : public QDialog, public Ui::TReportFilter {
    Q_OBJECT
public:
    TReportFilter(TLoginContext& context, const TCatalogueReport& report,
                  QWidget* parent = nullptr);
    ~TReportFilter() override;

    struct Row {
        TFilterField Field;
        QLabel* Label = nullptr;
        QWidget* First = nullptr;  // null: the field has no value box
        QLabel* AndLabel = nullptr;
        QWidget* Second = nullptr;  // a range's upper value
    };
    const QList<Row>& Rows() const { return rows_; }
    // The filter built by "Run Report".
    const TFilterResult& Result() const { return result_; }
    void btRunReportClick();

private:
    QWidget* AddPromptRow(const TFilterField& field, int offset, const QString& caption,
                          QLabel** label);
    TPromptValue ValueOf(const TFilterField& field, QWidget* control) const;

    TLoginContext& context_;
    TCatalogueReport report_;
    QList<Row> rows_;
    std::vector<std::unique_ptr<TOEDataSet>> dictionary_;
    TFilterResult result_;
    int top_ = -16;
};
