#include "platform/report/widgets/reportpainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QRectF>
#include <algorithm>

#include "platform/report/reportdata.h"

namespace {

int ColumnCount(const TReportData& data) {
    qsizetype n = data.Headings.size();
    for (const QStringList& line : data.Lines) n = std::max(n, line.size());
    return static_cast<int>(std::max<qsizetype>(n, 1));
}

void PaintRow(QPainter& p, const QStringList& texts, qreal top, qreal height, const QRectF& page,
              int columns) {
    const qreal width = page.width() / columns;
    for (int i = 0; i < texts.size() && i < columns; ++i) {
        const QRectF cell(page.left() + i * width, top, width - height / 2, height);
        p.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(texts.at(i), Qt::ElideRight, int(cell.width())));
    }
}

}  // namespace

int PaintReport(QPainter& p, const QRectF& page, const TReportData& data,
                const std::function<void()>& newPage) {
    const int columns = ColumnCount(data);
    QFont body = p.font();
    body.setPointSizeF(9);
    QFont bold = body;
    bold.setBold(true);
    QFont title = bold;
    title.setPointSizeF(14);
    p.setFont(body);
    const qreal line = QFontMetricsF(body, p.device()).height() * 1.3;
    const qreal titleHeight = QFontMetricsF(title, p.device()).height() * 1.6;
    int pages = 0;
    int next = 0;
    do {
        if (pages > 0) newPage();
        ++pages;
        qreal y = page.top();
        p.setFont(title);
        p.drawText(QRectF(page.left(), y, page.width(), titleHeight), Qt::AlignLeft | Qt::AlignTop,
                   data.Title);
        y += titleHeight;
        p.setFont(bold);
        PaintRow(p, data.Headings, y, line, page, columns);
        y += line;
        p.drawLine(QPointF(page.left(), y), QPointF(page.right(), y));
        y += line / 4;
        p.setFont(body);
        const qreal bottom = page.bottom() - line * 1.5;
        for (; next < data.Lines.size() && y + line <= bottom; ++next, y += line)
            PaintRow(p, data.Lines.at(next), y, line, page, columns);
        p.drawText(QRectF(page.left(), page.bottom() - line, page.width(), line),
                   Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Page %1").arg(pages));
    } while (next < data.Lines.size());
    return pages;
}
