// Lays a read report out on pages with one QPainter, the same for the
// preview, the printer and PDF: the title and headings at the top of every
// page, the detail lines in columns under the headings, "Page n" at the foot.
//
//   int pages = PaintReport(painter, pageRect, data, [&] { printer.newPage(); });
#pragma once

#include <functional>

class QPainter;
class QRectF;
struct TReportData;

// Paints every page; newPage is called between pages. Returns the pages.
int PaintReport(QPainter& painter, const QRectF& page, const TReportData& data,
                const std::function<void()>& newPage);
