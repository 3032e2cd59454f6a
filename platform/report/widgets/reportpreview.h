// The report on the screen: one page at a time as it would print, with the
// page buttons, a zoom, printing (after the print dialog) and export to a
// PDF file, in a window titled with the report's title. Pages are painted
// when shown, so a long report opens at once.
//
//   auto* w = new TReportPreview(data, parent);   // deleted on close
//   w->show();
#pragma once

#include <QDialog>
#include <QImage>
#include <memory>

#include "platform/report/reportdata.h"

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class TReportLayout;

class TReportPreview : public QDialog {
    Q_OBJECT
public:
    TReportPreview(const TReportData& data, QWidget* parent = nullptr);
    ~TReportPreview() override;
    int PageCount() const { return pages_; }
    int CurrentPage() const { return page_; }  // from 0
    void ShowPage(int index);
    // Zoom in percent.
    void SetZoom(int percent);
    // The page shown, at 100 %.
    QImage PageImage(int index) const;
    void PrintClick();
    void ExportClick();

    QPushButton* btFirst;
    QPushButton* btPrior;
    QPushButton* btNext;
    QPushButton* btLast;
    QLabel* lbPage;
    QComboBox* cbZoom;
    QPushButton* btPrint;
    QPushButton* btExport;
    QPushButton* btClose;

private:
    void Render();

    TReportData data_;
    QImage blank_;
    std::unique_ptr<TReportLayout> layout_;
    QLabel* picture_;
    QScrollArea* scroll_;
    int pages_ = 0;
    int page_ = 0;
    int zoom_ = 100;
};
