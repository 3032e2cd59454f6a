// Printing a read report: on the printer given, on the default printer, or
// into a PDF file. The printer is chosen in the print dialog before the
// rows are read; the PDF file in a save dialog.
// While a TReportPrintToFile lives (a test, an unattended run), printing
// writes a PDF file instead, and counts the pages it printed.
//
//   std::unique_ptr<QPrinter> printer = AskForPrinter(window, "Calls");   // null: cancelled
//   int pages = PrintReport(data, *printer);   // throws EReportError when nothing prints
//   int pages = WriteReportPdf(data, "/tmp/calls.pdf");
#pragma once

#include <QString>
#include <memory>

class QPrinter;
class QWidget;
struct TReportData;

int PrintReport(const TReportData& data, QPrinter& printer);
int PrintReport(const TReportData& data);
// The print dialog on a new printer; null when the user cancels it.
std::unique_ptr<QPrinter> AskForPrinter(QWidget* parent, const QString& documentName);
// Writes the report as a PDF file (EReportError when it cannot be written).
int WriteReportPdf(const TReportData& data, const QString& file);
// A save dialog for a PDF file; empty when cancelled. ".pdf" is added when
// the name has no suffix.
QString AskForPdfFile(QWidget* parent, const QString& suggestedName);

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
