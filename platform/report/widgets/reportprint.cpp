#include "platform/report/widgets/reportprint.h"

#include <QPainter>
#include <QPrinter>

#include "platform/report/reportdata.h"
#include "platform/report/reporterror.h"
#include "platform/report/widgets/reportpainter.h"

namespace {

QString& PrintFile() {
    static QString file;
    return file;
}

int& PagesToFile() {
    static int pages = 0;
    return pages;
}

}  // namespace

int PrintReport(const TReportData& data, QPrinter& printer) {
    printer.setDocName(data.Title);
    QPainter painter;
    if (!painter.begin(&printer))
        throw EReportError(
            QStringLiteral("The printer %1 cannot print").arg(printer.printerName()));
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    const int pages =
        PaintReport(painter, QRectF(QPointF(0, 0), page.size()), data, [&] { printer.newPage(); });
    painter.end();
    return pages;
}

int PrintReport(const TReportData& data) {
    QPrinter printer(QPrinter::HighResolution);
    if (!PrintFile().isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(PrintFile());
        const int pages = PrintReport(data, printer);
        PagesToFile() += pages;
        return pages;
    }
    return PrintReport(data, printer);
}

TReportPrintToFile::TReportPrintToFile(const QString& pdfFile)
    : previous_(PrintFile()), pagesBefore_(PagesToFile()) {
    PrintFile() = pdfFile;
}

int TReportPrintToFile::Pages() const { return PagesToFile() - pagesBefore_; }

TReportPrintToFile::~TReportPrintToFile() { PrintFile() = previous_; }
