// The report on the screen: its pages as they would print, one under the
// other, in a window titled with the report's title.
//
//   auto* w = new TReportPreview(data, parent);   // deleted on close
//   w->show();
#pragma once

#include <QDialog>

struct TReportData;

class TReportPreview : public QDialog {
    Q_OBJECT
public:
    TReportPreview(const TReportData& data, QWidget* parent = nullptr);
    int PageCount() const { return pages_; }

private:
    int pages_ = 0;
};
