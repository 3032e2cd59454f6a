/*
 * A paint device whose engine turns what a QPainter draws into PDF page content. Text becomes
 * embedded TrueType glyphs with a map back to its characters, so it stays searchable; lines and
 * solid polygons become paths. At NewPage each page is compressed into a temporary spool file, and
 * Save reads the pages back and writes them with the font subsets, ToUnicode maps, catalog and
 * cross-reference table. Images, clipping, transparency, patterned fills, rotated text and fonts
 * without TrueType outlines clear the flag that Complete reports; once it is clear, Plain stops
 * most further drawing. Call NewPage between pages, then Save, which keeps the page being painted
 * as the last one.
 */
#include "platform/report/widgets/pdftextdevice.h"

#include <QFile>
#include <QHash>
#include <QPageLayout>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QSet>
#include <QTextLayout>
#include <QtEndian>
#include <climits>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "platform/report/widgets/fontsubset.h"

namespace {

// Whole numbers written without a temporary string.
void Integer(QByteArray& out, long long v) {
    // Digits are gathered lowest first and appended in reverse; negating through unsigned
    // arithmetic also covers the smallest long long. For example, -305 gathers 5, 0, 3 and writes
    // "-305".
    char digits[24];
    int n = 0;
    const bool negative = v < 0;
    unsigned long long u = negative ? 0ULL - static_cast<unsigned long long>(v) : v;
    do {
        digits[n++] = char('0' + u % 10);
        u /= 10;
    } while (u);
    if (negative) out += '-';
    while (n) out += digits[--n];
}

// Numbers with at most two decimals, as PDF operands.
void Number(QByteArray& out, double v) {
    // Rounds to hundredths, then drops trailing zeros: 3.5 becomes 350 and is written "3.5", 0.05
    // becomes "0.05", 2 stays "2", and -0.004 rounds to 0 and is written "0".
    long long hundredths = std::llround(v * 100);
    if (hundredths < 0) {
        out += '-';
        hundredths = -hundredths;
    }
    Integer(out, hundredths / 100);
    const int rest = int(hundredths % 100);
    if (rest == 0) return;
    out += '.';
    out += char('0' + rest / 10);
    if (rest % 10) out += char('0' + rest % 10);
}

// Four uppercase hex digits of the low 16 bits, the form in which two-byte glyph codes and UTF-16
// units are written.
void Hex4(QByteArray& out, quint32 v) {
    static const char digits[] = "0123456789ABCDEF";
    const char h[4] = {digits[(v >> 12) & 15], digits[(v >> 8) & 15], digits[(v >> 4) & 15],
                       digits[v & 15]};
    out.append(h, 4);
}

// A text string as UTF-16 with its byte order mark, in hex.
QByteArray TextString(const QString& text) {
    QByteArray out = "<FEFF";
    for (const QChar c : text) Hex4(out, c.unicode());
    return out + '>';
}

// The components run from 0 to 1 and get two decimals; op is "rg" for the fill colour, which text
// also uses, or "RG" for the stroke colour.
void Color(QByteArray& out, const QColor& c, const char* op) {
    Number(out, c.redF());
    out += ' ';
    Number(out, c.greenF());
    out += ' ';
    Number(out, c.blueF());
    out += ' ';
    out += op;
    out += '\n';
}

qint16 Signed16(const QByteArray& b, qsizetype at) {
    return at + 2 <= b.size() ? qFromBigEndian<qint16>(b.constData() + at) : 0;
}

// One face of a font: the glyphs drawn with it, their widths and the
// characters they show.
struct TPdfFont {
    explicit TPdfFont(const QRawFont& font) : raw(font) {
        const QByteArray head = raw.fontTable("head");
        const QByteArray hhea = raw.fontTable("hhea");
        hmtx = raw.fontTable("hmtx");
        // Units per em come from byte 18 of 'head' (at least 16 here) and the count of horizontal
        // metrics from byte 34 of 'hhea' (at least 1). The box, ascent and descent are scaled to
        // thousandths of the em, as PDF font metrics are: 2048 units per em and an ascent of 1854
        // give 905.
        unitsPerEm = std::max<int>(16, quint16(Signed16(head, 18)));
        metrics = std::max<int>(1, quint16(Signed16(hhea, 34)));
        for (int at : {36, 38, 40, 42}) box << Signed16(head, at) * 1000 / unitsPerEm;
        ascent = Signed16(hhea, 4) * 1000 / unitsPerEm;
        descent = Signed16(hhea, 6) * 1000 / unitsPerEm;
    }
    // The advance in thousandths of the font size.
    double Width(quint32 g) const {
        // A glyph past the last horizontal metric takes that metric's advance; each entry is four
        // bytes, with the advance first.
        const int at = 4 * int(std::min<quint32>(g, quint32(metrics - 1)));
        return at + 2 <= hmtx.size() ? quint16(Signed16(hmtx, at)) * 1000.0 / unitsPerEm : 0;
    }
    bool Seen(quint32 g) const { return g < seen.size() && seen[g]; }
    // Only the first text noted for a glyph is kept, so the character map gives each glyph exactly
    // one text.
    void Use(quint32 g, const QString& text) {
        if (g >= seen.size()) seen.resize(g + 1, false);
        if (seen[g]) return;
        seen[g] = true;
        used.insert(g);
        characters.insert(g, text);
    }

    QRawFont raw;
    // Counted from 1, in the order fonts are first met.
    int index = 0;  // the font's number in the page resources
    QByteArray hmtx;
    int unitsPerEm = 1000;
    int metrics = 1;
    QList<int> box;
    int ascent = 0, descent = 0;
    std::vector<bool> seen;
    QSet<quint32> used;
    QHash<quint32, QString> characters;
    QHash<uint, quint32> glyphOf;  // character -> glyph, for texts laid out here
};

}  // namespace

class TPdfTextEngine : public QPaintEngine {
public:
    TPdfTextEngine(const QPageLayout& layout, int resolution)
        : QPaintEngine(QPaintEngine::AllFeatures), scale_(72.0 / resolution) {
        const QRectF full = layout.fullRectPoints();
        const QMarginsF margins = layout.marginsPoints();
        width_ = full.width();
        height_ = full.height();
        left_ = margins.left();
        top_ = margins.top();
    }

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    // Only the transform, pen and brush are followed here; clipping and opacity are read from the
    // painter in Plain.
    void updateState(const QPaintEngineState& state) override {
        const QPaintEngine::DirtyFlags dirty = state.state();
        if (dirty & DirtyTransform) transform_ = state.transform();
        if (dirty & DirtyPen) pen_ = state.pen();
        if (dirty & DirtyBrush) brush_ = state.brush();
    }

    // Images are not written; drawing one only marks the document incomplete.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { complete_ = false; }
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {
        complete_ = false;
    }

    void drawTextItem(const QPointF& at, const QTextItem& item) override {
        if (!Plain()) return;
        const QString text = item.text();
        if (text.isEmpty()) {
            // An empty text that still has a width shows something without characters, which
            // cannot be written as text.
            if (item.width() > 0) complete_ = false;
            return;
        }
        // Every page repeats its title, headings and the like: each text is
        // laid out once per font.
        const QString key = item.font().key() + QChar(0) + text;
        auto laid = laidOut_.constFind(key);
        if (laid == laidOut_.constEnd()) {
            QTextLayout layout(text, item.font(), paintDevice());
            layout.beginLayout();
            QTextLine line = layout.createLine();
            // A very wide line keeps the whole text on one line.
            line.setLineWidth(1e7);
            layout.endLayout();
            TLaidOut out{line.ascent(), layout.glyphRuns(), false};
            // If the glyphs of any run cannot be mapped to characters, the whole text is drawn as
            // outlines.
            for (const QGlyphRun& run : out.Runs)
                if (!Characters(FontFor(run.rawFont()), run, text, out.Runs.size() == 1))
                    out.Outlined = true;
            // Emptying the cache once it passes 1000 texts bounds its memory.
            if (laidOut_.size() > 1000) laidOut_.clear();
            laid = laidOut_.insert(key, out);
        }
        // Layout positions are measured from the line's top, while `at` is the baseline, so the
        // origin moves up by the line's ascent.
        const QPointF origin = at - QPointF(0, laid->Ascent);
        for (const QGlyphRun& run : laid->Runs)
            if (laid->Outlined)
                Outlines(run, origin);
            else
                Glyphs(run.rawFont(), origin, run.glyphIndexes(), run.positions(), QString(),
                       transform_, pen_.color());
    }

    // A text whose glyphs cannot be mapped back to its characters (one no
    // font draws) is drawn as the glyphs' shapes: that text alone is not
    // searchable, and the rest of the document is written as text.
    void Outlines(const QGlyphRun& run, const QPointF& origin) {
        const QRawFont raw = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        QPainterPath shapes;
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i)
            shapes.addPath(raw.pathForGlyph(glyphs.at(i)).translated(origin + positions.at(i)));
        // The shapes are flattened into device-space polygons through the current transform and
        // filled with the pen colour using the nonzero rule.
        const QList<QPolygonF> parts = shapes.toSubpathPolygons(transform_);
        if (parts.isEmpty()) return;
        Color(page_, pen_.color(), "rg");
        // An invalid textColor_ makes the next text set its colour again, because this fill colour
        // replaced it.
        textColor_ = QColor();
        for (const QPolygonF& part : parts) {
            for (qsizetype i = 0; i < part.size(); ++i) {
                Point(part.at(i));
                page_ += i == 0 ? "m " : "l ";
            }
            page_ += "h ";
        }
        page_ += "f\n";
    }

    // Notes the characters each glyph of a laid out text shows. A glyph of a
    // text's only run that is not its character's own (a ligature) shows the
    // characters up to the next glyph's own; a text in several runs (more
    // than one font, or right to left) keeps only glyphs of one character
    // each. False when a glyph's characters cannot be told.
    bool Characters(TPdfFont& font, const QGlyphRun& run, const QString& text, bool only) {
        auto own = [&](qsizetype at, qsizetype& length) -> quint32 {
            // own gives the glyph the font uses for one character drawn alone, counting a
            // surrogate pair as one character, and caches it per font; it is 0 when that character
            // takes other than one glyph.
            length = text.at(at).isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
            const QString one = text.mid(at, length);
            const uint key =
                length == 2 ? QChar::surrogateToUcs4(one[0], one[1]) : one.at(0).unicode();
            auto known = font.glyphOf.constFind(key);
            if (known == font.glyphOf.constEnd()) {
                const QList<quint32> g = run.rawFont().glyphIndexesForString(one);
                known = font.glyphOf.insert(key, g.size() == 1 ? g.at(0) : 0);
            }
            return *known;
        };
        const QList<quint32> glyphs = run.glyphIndexes();
        qsizetype length = 0;
        // For several runs, only glyphs that some character of the text maps to on its own can be
        // named; any other glyph fails the whole text.
        if (!only) {
            QHash<quint32, QString> shown;
            for (qsizetype i = 0; i < text.size(); i += length) {
                const quint32 g = own(i, length);
                if (g) shown.insert(g, text.mid(i, length));
            }
            for (quint32 g : glyphs) {
                if (!shown.contains(g)) return false;
                font.Use(g, shown.value(g));
            }
            return true;
        }
        qsizetype at = 0;
        for (qsizetype k = 0; k < glyphs.size(); ++k) {
            const quint32 g = glyphs.at(k);
            // Glyph 0, or glyphs left over once the text has run out, mean the characters cannot
            // be told.
            if (g == 0 || at >= text.size()) return false;
            qsizetype end = at;
            if (own(at, length) == g) {
                end += length;
            } else if (k + 1 == glyphs.size()) {
                end = text.size();
            } else {
                // For "office" drawn as o, ffi, c, e, the ffi glyph starts at the first f and runs
                // until a character whose own glyph is the next glyph, c, so it shows "ffi".
                for (end += length; end < text.size() && own(end, length) != glyphs.at(k + 1);)
                    end += length;
            }
            font.Use(g, text.mid(at, end - at));
            at = end;
        }
        return true;
    }

    void drawLines(const QLineF* lines, int count) override {
        if (!Plain() || pen_.style() == Qt::NoPen) return;
        // Width and colour are set once, and each line is then its own move, line and stroke.
        Stroke();
        for (int i = 0; i < count; ++i) {
            Point(transform_.map(lines[i].p1()));
            page_ += "m ";
            Point(transform_.map(lines[i].p2()));
            page_ += "l S\n";
        }
    }

    void drawRects(const QRectF* rects, int count) override {
        for (int i = 0; i < count; ++i) {
            const QPolygonF corners(rects[i]);
            // A rectangle goes through drawPolygon as a closed four-point polygon.
            drawPolygon(corners.constData(), 4, OddEvenMode);
        }
    }

    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
        if (!Plain() || count < 2) return;
        const bool fill = mode != PolylineMode && brush_.style() != Qt::NoBrush;
        const bool stroke = pen_.style() != Qt::NoPen;
        if (!fill && !stroke) return;
        // A patterned or gradient fill is drawn in its brush colour only, and the document is
        // marked incomplete.
        if (brush_.style() != Qt::SolidPattern && fill) complete_ = false;
        if (fill) {
            Color(page_, brush_.color(), "rg");
            textColor_ = QColor();
        }
        if (stroke) Stroke();
        for (int i = 0; i < count; ++i) {
            Point(transform_.map(points[i]));
            page_ += i == 0 ? "m " : "l ";
        }
        if (mode != PolylineMode) page_ += "h ";
        const bool evenOdd = mode == OddEvenMode;
        // B and f fill (B also strokes) and S only strokes; the starred forms use the even-odd
        // rule.
        page_ += fill && stroke ? (evenOdd ? "B*\n" : "B\n")
                 : fill         ? (evenOdd ? "f*\n" : "f\n")
                                : "S\n";
    }

    void drawPath(const QPainterPath& path) override {
        // The path is flattened into subpaths, each drawn on its own with the path's fill rule;
        // drawPolygon applies the transform.
        for (const QPolygonF& part : path.toSubpathPolygons())
            drawPolygon(part.constData(), int(part.size()),
                        path.fillRule() == Qt::OddEvenFill ? OddEvenMode : WindingMode);
    }

    // Glyphs at positions relative to `at`, in device pixels.
    void Glyphs(const QRawFont& raw, const QPointF& at, const QList<quint32>& glyphs,
                const QList<QPointF>& positions, const QString& characters,
                const QTransform& transform, const QColor& color) {
        if (glyphs.isEmpty() || !Plain()) return;
        // Only translation with the same positive scale on both axes is written; rotation, shear,
        // mirroring or uneven scaling marks the document incomplete.
        if (transform.type() > QTransform::TxScale || transform.m11() != transform.m22() ||
            transform.m11() <= 0) {
            complete_ = false;
            return;
        }
        TPdfFont& font = FontFor(raw);
        // The text size in points: the font's pixel size, scaled by the transform and turned into
        // points.
        const double size = raw.pixelSize() * transform.m11() * scale_;
        if (color != textColor_) {
            Color(page_, color, "rg");
            textColor_ = color;
        }
        page_ += "BT /F";
        Integer(page_, font.index);
        page_ += ' ';
        Number(page_, size);
        page_ += " Tf\n";
        // open says whether a TJ array has begun, and inHex whether a hex string is open inside
        // it.
        bool open = false, inHex = false;
        double expected = 0, lastY = 0;
        const double m = transform.m11() * scale_;
        const double dx = left_ + (transform.dx() + transform.m11() * at.x()) * scale_;
        // PDF y grows upward from the page's bottom, while the device origin is the top-left
        // corner inside the margins.
        const double dy = height_ - top_ - (transform.dy() + transform.m11() * at.y()) * scale_;
        const double perUnit = 1000 / size;
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            const quint32 g = glyphs.at(i);
            // A glyph not yet seen takes the character at its own index in characters, when there
            // is one.
            if (!font.Seen(g) && i < characters.size()) font.Use(g, characters.mid(i, 1));
            const QPointF& position = positions.at(i);
            const double x = dx + position.x() * m;
            const double y = dy - position.y() * m;
            // A new text matrix starts the first glyph and any glyph whose baseline moves by more
            // than 0.005 points.
            if (!open || std::abs(y - lastY) > 0.005) {
                expected = x;
                if (inHex) page_ += '>';
                if (open) page_ += "] TJ\n";
                page_ += "1 0 0 1 ";
                Number(page_, x);
                page_ += ' ';
                Number(page_, y);
                page_ += " Tm [<";
                open = inHex = true;
                lastY = y;
            } else {
                // A gap between where the last advance ends and the glyph's position becomes a TJ
                // adjustment in thousandths of the size. At size 10, a glyph 2 points further
                // right gives -200, which moves it 2 points right, and expected then matches x.
                const double off = (expected - x) * perUnit;
                if (off >= 0.5 || off <= -0.5) {
                    const long long shift = std::llround(off);
                    if (inHex) page_ += '>';
                    Integer(page_, shift);
                    page_ += '<';
                    inHex = true;
                    expected -= shift * size / 1000;
                }
            }
            Hex4(page_, g);
            // Where the next glyph lands if nothing is inserted before it.
            expected += font.Width(g) * size / 1000;
        }
        page_ += ">] TJ ET\n";
    }

    ~TPdfTextEngine() override {
        if (spool_) std::fclose(spool_);
    }

    // The page painted goes to the spool file: a report of many thousand
    // pages is held on disk, not in memory, until it is written.
    void NewPage() {
        KeepPage();
        const qsizetype size = page_.size();
        page_.clear();
        // Reserves a quarter more than the last page took, so a similar page grows without
        // repeated reallocation.
        page_.reserve(size + size / 4);
        // Each page's content starts with the PDF default fill colour, black.
        textColor_ = QColor(Qt::black);
    }

    bool Complete() const { return complete_; }

    // Writes the document to the file as it goes, a page at a time; false
    // when a page cannot be read back or the file cannot be written.
    bool Write(QFile& file, const QString& title, const QString& creator) {
        // The page painted last is kept only once, so a second Write does not add it again.
        if (!lastKept_) KeepPage();
        lastKept_ = true;
        if (!spoolOk_) return false;
        qint64 written = 0;
        QByteArray out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
        // What is gathered in `out` goes to the file once it is large.
        auto flush = [&](bool always) {
            if (!always && out.size() < (1 << 20)) return true;
            if (file.write(out) != out.size()) return false;
            written += out.size();
            out.clear();
            return true;
        };
        // offsets[id] is where object id starts in the file: the bytes already written plus those
        // still gathered.
        std::vector<qint64> offsets(4, 0);  // objects 1 to 3 are written last
        auto object = [&](qsizetype id) {
            if (qsizetype(offsets.size()) <= id) offsets.resize(id + 1, 0);
            offsets[id] = written + out.size();
            out += QByteArray::number(id) + " 0 obj\n";
        };
        auto stream = [&](const QByteArray& dict, const QByteArray& data) {
            out += "<< " + dict + " /Length " + QByteArray::number(data.size()) +
                   " /Filter /FlateDecode >>\nstream\n" + data + "\nendstream\nendobj\n";
        };
        qsizetype next = 4;
        QByteArray kids;
        QByteArray box = "[0 0 ";
        Number(box, width_);
        box += ' ';
        Number(box, height_);
        box += ']';
        // The spool file is flushed so the pages written to it can be read back.
        if (spool_ && std::fflush(spool_) != 0) return false;
        for (const auto& [at, length] : pages_) {
            QByteArray content(length, Qt::Uninitialized);
            if (std::fseek(spool_, long(at), SEEK_SET) != 0 ||
                std::fread(content.data(), 1, size_t(length), spool_) != size_t(length))
                return false;
            // Each page takes two objects: the page and its content stream, which was compressed
            // when the page was kept.
            const qsizetype page = next++, data = next++;
            object(page);
            out += "<< /Type /Page /Parent 2 0 R /MediaBox " + box + " /Contents " +
                   QByteArray::number(data) + " 0 R >>\nendobj\n";
            object(data);
            stream({}, content);
            kids += QByteArray::number(page) + " 0 R ";
            if (!flush(false)) return false;
        }
        QByteArray resources = "/Font <<";
        for (const auto& f : fonts_) {
            const TPdfFont& font = *f;
            const QByteArray file = TrueTypeSubset(font.raw, font.used);
            QByteArray name = "QXAAA";
            // A subset font's name has a six-letter tag and a plus before it, here ending in a
            // letter from the font's number: font 1 gets "QXAAAB+".
            name += char('A' + font.index % 26);
            name += '+';
            for (const QChar c : font.raw.familyName() + font.raw.styleName())
                if (c.isLetterOrNumber() && c.unicode() < 128) name += char(c.unicode());
            const qsizetype type0 = next++, cid = next++, descriptor = next++, program = next++,
                            unicode = next++;
            resources +=
                " /F" + QByteArray::number(font.index) + ' ' + QByteArray::number(type0) + " 0 R";
            object(type0);
            out += "<< /Type /Font /Subtype /Type0 /BaseFont /" + name +
                   " /Encoding /Identity-H /DescendantFonts [" + QByteArray::number(cid) +
                   " 0 R] /ToUnicode " + QByteArray::number(unicode) + " 0 R >>\nendobj\n";
            QList<quint32> used(font.used.begin(), font.used.end());
            std::sort(used.begin(), used.end());
            QByteArray widths;
            // /W gives each used glyph its own width, and /DW 0 gives every other glyph none.
            for (quint32 g : used) {
                widths += QByteArray::number(g) + " [";
                Number(widths, font.Width(g));
                widths += "] ";
            }
            object(cid);
            out += "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name +
                   " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                   " /FontDescriptor " +
                   QByteArray::number(descriptor) + " 0 R /CIDToGIDMap /Identity /DW 0 /W [" +
                   widths + "] >>\nendobj\n";
            object(descriptor);
            out += "<< /Type /FontDescriptor /FontName /" + name + " /Flags 4 /FontBBox [" +
                   QByteArray::number(font.box.value(0)) + ' ' +
                   QByteArray::number(font.box.value(1)) + ' ' +
                   QByteArray::number(font.box.value(2)) + ' ' +
                   QByteArray::number(font.box.value(3)) + "] /ItalicAngle " +
                   QByteArray::number(font.raw.style() == QFont::StyleNormal ? 0 : -12) +
                   " /Ascent " + QByteArray::number(font.ascent) + " /Descent " +
                   QByteArray::number(font.descent) + " /CapHeight " +
                   QByteArray::number(font.ascent) + " /StemV 80 /FontFile2 " +
                   QByteArray::number(program) + " 0 R >>\nendobj\n";
            object(program);
            // Length1 is the uncompressed program's size. qCompress puts a four-byte length first,
            // which mid(4) removes to leave the zlib stream that FlateDecode reads.
            stream("/Length1 " + QByteArray::number(file.size()), qCompress(file, 6).mid(4));
            QByteArray map =
                "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
            // The bfchar entries go in blocks of at most 100: 250 glyphs make blocks of 100, 100
            // and 50.
            for (qsizetype from = 0; from < used.size(); from += 100) {
                const qsizetype n = std::min<qsizetype>(100, used.size() - from);
                map += QByteArray::number(n) + " beginbfchar\n";
                for (qsizetype i = from; i < from + n; ++i) {
                    map += '<';
                    Hex4(map, used.at(i));
                    map += "> <";
                    for (const QChar c : font.characters.value(used.at(i))) Hex4(map, c.unicode());
                    map += ">\n";
                }
                map += "endbfchar\n";
            }
            map += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
            object(unicode);
            stream({}, qCompress(map, 6).mid(4));
        }
        resources += " >>";
        object(1);
        out += "<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
        object(2);
        // Every page shares the fonts through the resources of the page tree.
        out += "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages_.size()) +
               " /Resources << " + resources + " /ProcSet [/PDF /Text] >> >>\nendobj\n";
        object(3);
        out += "<< /Title " + TextString(title) + " /Creator " + TextString(creator) +
               " /Producer " + TextString(creator) + " >>\nendobj\n";
        const qint64 xref = written + out.size();
        // The table has entry 0 as the free list head, then each object's offset in ten digits;
        // offsets[0] itself is never set.
        out += "xref\n0 " + QByteArray::number(offsets.size()) + "\n0000000000 65535 f \n";
        for (size_t id = 1; id < offsets.size(); ++id)
            out += QByteArray::number(offsets[id]).rightJustified(10, '0') + " 00000 n \n";
        out += "trailer\n<< /Size " + QByteArray::number(offsets.size()) +
               " /Root 1 0 R /Info 3 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
        return flush(true);
    }

private:
    // The page painted, compressed, to the spool file.
    void KeepPage() {
        // Fast compression keeps painting quick. mid(4) strips qCompress's length prefix, leaving
        // what FlateDecode reads.
        const QByteArray content = qCompress(page_, 1).mid(4);
        if (!spool_) spool_ = std::tmpfile();
        // A failed write clears spoolOk_ so that Write fails, but the page is still recorded and
        // the page count stays right.
        if (!spool_ || std::fseek(spool_, long(spoolEnd_), SEEK_SET) != 0 ||
            std::fwrite(content.constData(), 1, size_t(content.size()), spool_) !=
                size_t(content.size()))
            spoolOk_ = false;
        pages_.push_back({spoolEnd_, content.size()});
        spoolEnd_ += content.size();
    }

    // Whether what is drawn now is written as it is: not clipped, in solid
    // colours. Otherwise the document is written some other way.
    bool Plain() {
        const QPainter* p = painter();
        // With no active painter, the last verdict stands.
        if (!p) return complete_;
        // Clipping, opacity below 1, a translucent pen or a translucent brush mark the document
        // incomplete. complete_ is never set back, so later drawing is skipped too.
        if (p->hasClipping() || p->opacity() < 1 || p->pen().color().alpha() < 255 ||
            (p->brush().style() != Qt::NoBrush && p->brush().color().alpha() < 255))
            complete_ = false;
        return complete_;
    }

    TPdfFont& FontFor(const QRawFont& raw) {
        // Repeated runs in the same font skip building the key.
        if (lastFont_ && raw == lastRaw_) return *lastFont_;
        const QString key = raw.familyName() + '\n' + raw.styleName() + '\n' +
                            QString::number(raw.weight()) + '\n' + QString::number(raw.style());
        TPdfFont*& font = byKey_[key];
        if (!font) {
            fonts_.push_back(std::make_unique<TPdfFont>(raw));
            font = fonts_.back().get();
            font->index = int(fonts_.size());
            // A font without a 'glyf' table yields an empty subset, so its text cannot be
            // embedded.
            if (raw.fontTable("glyf").isEmpty()) complete_ = false;
        }
        lastRaw_ = raw;
        lastFont_ = font;
        return *font;
    }

    // A device pixel becomes PDF coordinates: scaled to points, moved past the left and top
    // margins, and y flipped.
    void Point(const QPointF& device) {
        Number(page_, left_ + device.x() * scale_);
        page_ += ' ';
        Number(page_, height_ - top_ - device.y() * scale_);
        page_ += ' ';
    }

    void Stroke() {
        // A cosmetic pen draws the thinnest line the reader can show.
        Number(page_, pen_.isCosmetic() ? 0 : pen_.widthF() * scale_);
        page_ += " w ";
        Color(page_, pen_.color(), "RG");
    }

    double scale_;
    double width_ = 0, height_ = 0, left_ = 0, top_ = 0;
    QTransform transform_;
    QPen pen_;
    QBrush brush_;
    QColor textColor_ = Qt::black;
    bool complete_ = true;
    QByteArray page_;
    std::FILE* spool_ = nullptr;  // the pages painted; removed by the system once closed
    // Where the next page is written in the spool file.
    qint64 spoolEnd_ = 0;
    bool spoolOk_ = true;
    bool lastKept_ = false;                         // the page painted last is in the spool file
    std::vector<std::pair<qint64, qint64>> pages_;  // each page in the spool file and its size
    std::vector<std::unique_ptr<TPdfFont>> fonts_;
    QHash<QString, TPdfFont*> byKey_;
    struct TLaidOut {
        qreal Ascent;
        QList<QGlyphRun> Runs;
        bool Outlined;  // drawn as shapes (see Outlines)
    };
    QHash<QString, TLaidOut> laidOut_;
    QRawFont lastRaw_;
    TPdfFont* lastFont_ = nullptr;
};

// The margins are read in millimetres and the page is portrait; the engine takes its size and
// margins from this layout.
TPdfTextDevice::TPdfTextDevice(const QPageSize& size, int resolution, const QMarginsF& margins,
                               const QString& title)
    : layout_(size, QPageLayout::Portrait, margins, QPageLayout::Millimeter),
      resolution_(resolution),
      title_(title),
      engine_(std::make_unique<TPdfTextEngine>(layout_, resolution)) {}

TPdfTextDevice::~TPdfTextDevice() = default;

QPaintEngine* TPdfTextDevice::paintEngine() const { return engine_.get(); }

void TPdfTextDevice::NewPage() { engine_->NewPage(); }

bool TPdfTextDevice::Complete() const { return engine_->Complete(); }

bool TPdfTextDevice::Save(const QString& file, const QString& creator) const {
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return engine_->Write(out, title_, creator) && out.flush();
}

// Null when the painter draws on any other device.
TPdfTextDevice* TPdfTextDevice::Of(QPainter& painter) {
    return dynamic_cast<TPdfTextDevice*>(painter.device());
}

// For glyphs a caller has already laid out, drawn with the painter's combined transform and pen
// colour; characters gives one character per glyph index.
void TPdfTextDevice::DrawGlyphs(QPainter& painter, const QRawFont& font, const QPointF& at,
                                const QList<quint32>& glyphs, const QList<QPointF>& positions,
                                const QString& characters) {
    engine_->Glyphs(font, at, glyphs, positions, characters, painter.combinedTransform(),
                    painter.pen().color());
}

int TPdfTextDevice::metric(PaintDeviceMetric metric) const {
    // Pixel sizes are those of the paint area inside the margins at the device's resolution.
    const QRect page = layout_.paintRectPixels(resolution_);
    const QRectF millimetres = layout_.paintRect(QPageLayout::Millimeter);
    switch (metric) {
        case PdmWidth:
            return page.width();
        case PdmHeight:
            return page.height();
        case PdmWidthMM:
            return qRound(millimetres.width());
        case PdmHeightMM:
            return qRound(millimetres.height());
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return resolution_;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // The pixel ratio is 1, so this is that ratio in the scaled form Qt expects.
            return int(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
    }
}
