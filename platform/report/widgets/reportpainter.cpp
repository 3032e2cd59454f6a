#include "platform/report/widgets/reportpainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>

#include "platform/report/reportdata.h"

namespace {

QFont BodyFont() {
    QFont f;
    f.setPointSizeF(9);
    return f;
}

QFont Bold(qreal size = 9) {
    QFont f = BodyFont();
    f.setBold(true);
    f.setPointSizeF(size);
    return f;
}

int ColumnCount(const TReportData& data) {
    qsizetype n = data.Headings.size();
    for (const QStringList& line : data.Lines) n = std::max(n, line.size());
    for (const TReportBand& b : data.Bands)
        if (b.Type == TReportBand::SubDetail || b.Type == TReportBand::SubHeadings)
            n = std::max(n, b.Texts.size());
    return static_cast<int>(std::max<qsizetype>(n, 1));
}

void PaintRow(QPainter& p, const QStringList& texts, qreal left, qreal top, qreal width,
              qreal height, int columns) {
    const qreal cellWidth = width / columns;
    const QFontMetricsF metrics(p.font(), p.device());
    const qreal gap = height / 2;
    for (int i = 0; i < texts.size() && i < columns; ++i) {
        const QRectF cell(left + i * cellWidth, top, cellWidth - gap, height);
        const QString& text = texts.at(i);
        p.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   metrics.horizontalAdvance(text) <= cell.width()
                       ? text
                       : metrics.elidedText(text, Qt::ElideRight, cell.width()));
    }
}

}  // namespace

TReportLayout::TReportLayout(QPaintDevice* device, const QRectF& page, const TReportData& data)
    : data_(data), page_(page), columns_(ColumnCount(data)) {
    line_ = QFontMetricsF(BodyFont(), device).height() * 1.3;
    const qreal title = QFontMetricsF(Bold(14), device).height() * 1.6;
    top_ = page.top() + title + line_ * (data.PageHeader.size() + 1) + line_ / 4;
    const qreal bottom = page.bottom() - line_ * 1.5;
    perPage_ = std::max(1, int((bottom - top_) / line_));
    pages_ = std::max<int>(1, int((data.Bands.size() + perPage_ - 1) / perPage_));
}

void TReportLayout::PaintPage(QPainter& p, int index) const {
    const QRectF& page = page_;
    qreal y = page.top();
    const QFont title = Bold(14);
    const qreal titleHeight = QFontMetricsF(title, p.device()).height() * 1.6;
    p.setFont(title);
    p.drawText(QRectF(page.left(), y, page.width(), titleHeight), Qt::AlignLeft | Qt::AlignTop,
               data_.Title);
    p.setFont(BodyFont());
    p.drawText(QRectF(page.left(), y, page.width(), titleHeight), Qt::AlignRight | Qt::AlignTop,
               data_.Printed.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    y += titleHeight;
    for (const QString& text : data_.PageHeader) {
        p.drawText(QRectF(page.left(), y, page.width(), line_), Qt::AlignLeft | Qt::AlignVCenter,
                   text);
        y += line_;
    }
    p.setFont(Bold());
    PaintRow(p, data_.Headings, page.left(), y, page.width(), line_, columns_);
    y += line_;
    p.drawLine(QPointF(page.left(), y), QPointF(page.right(), y));
    y = top_;

    const QFont body = BodyFont();
    const QFont bold = Bold();
    QFont italic = body;
    italic.setItalic(true);
    const qreal indent = line_ * 2;
    const int first = index * perPage_;
    const int last = std::min<int>(first + perPage_, data_.Bands.size());
    for (int i = first; i < last; ++i, y += line_) {
        const TReportBand& b = data_.Bands.at(i);
        switch (b.Type) {
            case TReportBand::Detail:
                p.setFont(body);
                PaintRow(p, data_.Lines.at(b.Line), page.left(), y, page.width(), line_, columns_);
                break;
            case TReportBand::SubHeadings:
            case TReportBand::SubDetail:
                p.setFont(b.Type == TReportBand::SubHeadings ? italic : body);
                PaintRow(p, b.Texts, page.left() + indent, y, page.width() - indent, line_,
                         columns_);
                break;
            case TReportBand::GroupHeader:
            case TReportBand::GroupFooter:
            case TReportBand::Summary:
            case TReportBand::SubFooter: {
                p.setFont(b.Type == TReportBand::SubFooter ? italic : bold);
                const qreal left =
                    page.left() + (b.Type == TReportBand::SubFooter ? indent : b.Level * line_);
                p.drawText(QRectF(left, y, page.right() - left, line_),
                           Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, b.Texts.value(0));
                break;
            }
        }
    }
    p.setFont(body);
    p.drawText(QRectF(page.left(), page.bottom() - line_, page.width(), line_),
               Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("Page %1 of %2").arg(index + 1).arg(pages_));
}

int PaintReport(QPainter& p, const QRectF& page, const TReportData& data,
                const std::function<void()>& newPage) {
    const TReportLayout layout(p.device(), page, data);
    for (int i = 0; i < layout.PageCount(); ++i) {
        if (i > 0) newPage();
        layout.PaintPage(p, i);
    }
    return layout.PageCount();
}
