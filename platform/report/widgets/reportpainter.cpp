#include "platform/report/widgets/reportpainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPaintDevice>
#include <QPainter>
#include <QRawFont>
#include <algorithm>
#include <memory>
#include <optional>

#include "platform/report/reportdata.h"
#include "platform/report/widgets/pdftextdevice.h"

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
    return std::max({int(data.Headings.size()), data.Bands.Cells(), 1});
}

}  // namespace

// Texts drawn from the font's glyphs directly, one glyph per character, with
// each character's glyph and advance kept: a report draws the same few
// characters hundreds of thousands of times. A text with a character that
// needs shaping (outside Latin-1, or without a glyph) is drawn through
// QPainter::drawText instead.
class TGlyphTexts {
public:
    explicit TGlyphTexts(const QFont& font) : font_(QRawFont::fromFont(font)) {}

    bool Usable() const { return font_.isValid(); }
    qreal Ascent() const { return font_.ascent(); }
    qreal Descent() const { return font_.descent(); }
    // Appends the text's glyphs from x = left on the baseline; false (and
    // nothing appended) when the text needs shaping or is wider than `room`.
    // `advance`, when given, receives the text's width.
    bool Append(const QString& text, qreal left, qreal room, QList<quint32>& glyphs,
                QList<QPointF>& positions, QString& characters, qreal* advance = nullptr) {
        const qsizetype start = glyphs.size();
        qreal width = 0;
        for (const QChar ch : text) {
            const ushort c = ch.unicode();
            if (c >= 256) break;
            Glyph& g = latin_[c];
            if (!g.known) {
                const QList<quint32> index = font_.glyphIndexesForString(QString(ch));
                g.index = index.size() == 1 ? index.at(0) : 0;
                if (g.index != 0) g.advance = font_.advancesForGlyphIndexes(index).value(0).x();
                g.known = true;
            }
            if (g.index == 0 && c > 32) break;
            glyphs << g.index;
            positions << QPointF(left + width, 0);
            width += g.advance;
        }
        if (glyphs.size() - start == text.size() && width <= room) {
            characters += text;
            if (advance) *advance = width;
            return true;
        }
        glyphs.resize(start);
        positions.resize(start);
        return false;
    }
    // The characters are the texts appended, one per glyph.
    void Draw(QPainter& p, const QPointF& at, const QList<quint32>& glyphs,
              const QList<QPointF>& positions, const QString& characters) const {
        if (TPdfTextDevice* pdf = TPdfTextDevice::Of(p)) {
            pdf->DrawGlyphs(p, font_, at, glyphs, positions, characters);
            return;
        }
        QGlyphRun run;
        run.setRawFont(font_);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        p.drawGlyphRun(at, run);
    }

private:
    struct Glyph {
        bool known = false;
        quint32 index = 0;
        qreal advance = 0;
    };
    QRawFont font_;
    Glyph latin_[256];
};

namespace {

// The glyphs of a line being drawn, kept from line to line (emptied, not
// freed), as a report paints a great many of them.
struct TGlyphLine {
    QList<quint32> ids;
    QList<QPointF> positions;
    QString characters;
};

TGlyphLine& EmptyGlyphLine() {
    static thread_local TGlyphLine line;
    line.ids.resize(0);
    line.positions.resize(0);
    line.characters.resize(0);
    return line;
}

// Each cell's text on the line's baseline, cut with "..." when it does not
// fit its cell. Texts that need no shaping go out as one run of glyphs for
// the whole line.
void PaintRow(QPainter& p, const QStringList& texts, qreal left, qreal top, qreal width,
              qreal height, int columns, TGlyphTexts* glyphs) {
    const qreal cellWidth = width / columns;
    const qreal gap = height / 2;
    const qreal room = cellWidth - gap;
    const bool fast = glyphs && glyphs->Usable();
    std::optional<QFontMetricsF> metrics;
    if (!fast) metrics.emplace(p.font(), p.device());
    const qreal baseline = top + (height + (fast ? glyphs->Ascent() - glyphs->Descent()
                                                 : metrics->ascent() - metrics->descent())) /
                                     2;
    auto& [ids, positions, characters] = EmptyGlyphLine();
    for (int i = 0; i < texts.size() && i < columns; ++i) {
        const QString& text = texts.at(i);
        if (text.isEmpty()) continue;
        const qreal x = left + i * cellWidth;
        if (fast && glyphs->Append(text, x - left, room, ids, positions, characters)) continue;
        if (!metrics) metrics.emplace(p.font(), p.device());
        const QPointF at(x, baseline);
        if (metrics->horizontalAdvance(text) <= room)
            p.drawText(at, text);
        else
            p.drawText(at, metrics->elidedText(text, Qt::ElideRight, room));
    }
    if (!ids.isEmpty()) glyphs->Draw(p, QPointF(left, baseline), ids, positions, characters);
}

// One text on a line of its own (the title, a group's line, the page
// number), left or right in `rect`, at its top or centred: from the glyphs
// when they can draw it, else through QPainter::drawText. Every page has
// a few, so they are not shaped anew page after page.
void PaintLine(QPainter& p, const QRectF& rect, int align, const QString& text,
               TGlyphTexts* glyphs) {
    if (glyphs && glyphs->Usable() && !text.isEmpty()) {
        auto& [ids, positions, characters] = EmptyGlyphLine();
        qreal width = 0;
        if (glyphs->Append(text, 0, rect.width(), ids, positions, characters, &width)) {
            const qreal x = (align & Qt::AlignRight) ? rect.right() - width : rect.left();
            const qreal baseline =
                (align & Qt::AlignTop)
                    ? rect.top() + glyphs->Ascent()
                    : rect.top() + (rect.height() + glyphs->Ascent() - glyphs->Descent()) / 2;
            glyphs->Draw(p, QPointF(x, baseline), ids, positions, characters);
            return;
        }
    }
    p.drawText(rect, align, text);
}

}  // namespace

TReportLayout::TReportLayout(QPaintDevice* device, const QRectF& page, const TReportData& data)
    : data_(data), page_(page), columns_(ColumnCount(data)) {
    line_ = QFontMetricsF(BodyFont(), device).height() * 1.3;
    const qreal title = QFontMetricsF(Bold(14), device).height() * 1.6;
    top_ = page.top() + title + line_ * (data.PageHeader.size() + 1) + line_ / 4;
    const qreal bottom = page.bottom() - line_ * 1.5;
    perPage_ = std::max(1, int((bottom - top_) / line_));
    pages_ = std::max<int>(1, int((data.Bands.Size() + perPage_ - 1) / perPage_));
}

void TReportLayout::PaintPage(QPainter& p, int index) const {
    const QRectF& page = page_;
    qreal y = page.top();
    const QFont title = Bold(14);
    const qreal titleHeight = QFontMetricsF(title, p.device()).height() * 1.6;
    const QFont body = BodyFont();
    const QFont bold = Bold();
    QFont italic = body;
    italic.setItalic(true);
    if (!bodyGlyphs_) {
        titleGlyphs_ = std::make_shared<TGlyphTexts>(QFont(title, p.device()));
        bodyGlyphs_ = std::make_shared<TGlyphTexts>(QFont(body, p.device()));
        italicGlyphs_ = std::make_shared<TGlyphTexts>(QFont(italic, p.device()));
        boldGlyphs_ = std::make_shared<TGlyphTexts>(QFont(bold, p.device()));
    }
    p.setFont(title);
    PaintLine(p, QRectF(page.left(), y, page.width(), titleHeight), Qt::AlignLeft | Qt::AlignTop,
              data_.Title, titleGlyphs_.get());
    p.setFont(body);
    PaintLine(p, QRectF(page.left(), y, page.width(), titleHeight), Qt::AlignRight | Qt::AlignTop,
              data_.Printed.toString(QStringLiteral("yyyy-MM-dd HH:mm")), bodyGlyphs_.get());
    y += titleHeight;
    for (const QString& text : data_.PageHeader) {
        PaintLine(p, QRectF(page.left(), y, page.width(), line_), Qt::AlignLeft | Qt::AlignVCenter,
                  text, bodyGlyphs_.get());
        y += line_;
    }
    p.setFont(bold);
    PaintRow(p, data_.Headings, page.left(), y, page.width(), line_, columns_, boldGlyphs_.get());
    y += line_;
    p.drawLine(QPointF(page.left(), y), QPointF(page.right(), y));
    y = top_;

    const qreal indent = line_ * 2;
    // The painter's font changes only where the bands change it.
    const QFont* current = nullptr;
    auto use = [&](const QFont& font) {
        if (current == &font) return;
        p.setFont(font);
        current = &font;
    };
    // Only the page's bands are read.
    const QVector<TReportBand> bands = data_.Bands.Range(qsizetype(index) * perPage_, perPage_);
    for (const TReportBand& b : bands) {
        switch (b.Type) {
            case TReportBand::Detail:
                use(body);
                PaintRow(p, b.Texts, page.left(), y, page.width(), line_, columns_,
                         bodyGlyphs_.get());
                break;
            case TReportBand::SubHeadings:
            case TReportBand::SubDetail:
                use(b.Type == TReportBand::SubHeadings ? italic : body);
                PaintRow(
                    p, b.Texts, page.left() + indent, y, page.width() - indent, line_, columns_,
                    b.Type == TReportBand::SubHeadings ? italicGlyphs_.get() : bodyGlyphs_.get());
                break;
            case TReportBand::GroupHeader:
            case TReportBand::GroupFooter:
            case TReportBand::Summary:
            case TReportBand::SubFooter: {
                use(b.Type == TReportBand::SubFooter ? italic : bold);
                const qreal left =
                    page.left() + (b.Type == TReportBand::SubFooter ? indent : b.Level * line_);
                PaintLine(
                    p, QRectF(left, y, page.right() - left, line_),
                    Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, b.Texts.value(0),
                    b.Type == TReportBand::SubFooter ? italicGlyphs_.get() : boldGlyphs_.get());
                break;
            }
        }
        y += line_;
    }
    p.setFont(body);
    PaintLine(p, QRectF(page.left(), page.bottom() - line_, page.width(), line_),
              Qt::AlignRight | Qt::AlignVCenter,
              QStringLiteral("Page %1 of %2").arg(index + 1).arg(pages_), bodyGlyphs_.get());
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
