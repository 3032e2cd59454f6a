// Lays a read report out on pages with one QPainter, the same for the
// preview, the printer and PDF. Every page shows the title with the date
// printed, the page header lines and the column headings; then the bands
// (group headers and footers, detail lines, subreport lines, the summary),
// one line each; "Page n of m" at the foot. A page reads only its own bands
// (TReportBands::Range), so painting takes no more memory for a long report
// than for a short one.
//
//   int pages = PaintReport(painter, pageRect, data, [&] { printer.newPage(); });
//
//   TReportLayout layout(&image, pageRect, data);   // the preview: one page at a time
//   layout.PaintPage(painter, 3);
#pragma once

#include <QRectF>
#include <functional>
#include <memory>

class QPainter;
class QPaintDevice;
class TGlyphTexts;
struct TReportData;

class TReportLayout {
public:
    // The page rectangle is in the device's pixels.
    TReportLayout(QPaintDevice* device, const QRectF& page, const TReportData& data);
    int PageCount() const { return pages_; }
    void PaintPage(QPainter& painter, int index) const;

private:
    const TReportData& data_;
    QRectF page_;
    qreal line_ = 0;
    qreal top_ = 0;  // where the bands begin
    int perPage_ = 1;
    int pages_ = 1;
    int columns_ = 1;
    // Glyphs of the body fonts for the device painted on, made at the first page.
    mutable std::shared_ptr<TGlyphTexts> bodyGlyphs_;
    mutable std::shared_ptr<TGlyphTexts> italicGlyphs_;
    mutable std::shared_ptr<TGlyphTexts> boldGlyphs_;
    mutable std::shared_ptr<TGlyphTexts> titleGlyphs_;
};

// Paints every page; newPage is called between pages. Returns the pages.
int PaintReport(QPainter& painter, const QRectF& page, const TReportData& data,
                const std::function<void()>& newPage);
