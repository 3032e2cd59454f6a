// Printing a read report: on the printer given, or on the default printer.
// While a TReportPrintToFile lives (a test, an unattended run), printing
// writes a PDF file instead, and counts the pages it printed.
//
//   int pages = PrintReport(data);        // throws EReportError when nothing prints
#pragma once

#include <QString>

class QPrinter;
struct TReportData;

int PrintReport(const TReportData& data, QPrinter& printer);
int PrintReport(const TReportData& data);

class TReportPrintToFile {
public:
    explicit TReportPrintToFile(const QString& pdfFile);
    ~TReportPrintToFile();
    TReportPrintToFile(const TReportPrintToFile&) = delete;
    TReportPrintToFile& operator=(const TReportPrintToFile&) = delete;
    // Pages printed into the file since this began.
    int Pages() const;

private:
    QString previous_;
    int pagesBefore_ = 0;
};
