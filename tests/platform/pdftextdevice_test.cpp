// Report pages written by the quick PDF writer beside the same pages painted
// into Qt's own PDF writer: the same words at the same places, the same
// pages, about the same ink, the fonts embedded as subsets; and a report the
// quick writer cannot write as painted still comes out through Qt's writer.
#include <gtest/gtest.h>

#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>

#include "platform/report/reportdata.h"
#include "platform/report/widgets/reportpainter.h"
#include "platform/report/widgets/reportprint.h"
#include "tests/support/testapp.h"

namespace {

QByteArray RunTool(const QString& tool, const QStringList& args) {
    QProcess p;
    p.start(tool, args);
    p.waitForFinished(60000);
    return p.readAllStandardOutput();
}

// Pages painted into Qt's writer, set up as reports set it up.
int QtPdf(const TReportData& data, const QString& file) {
    QPdfWriter writer(file);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(300);
    writer.setPageMargins(QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);
    QPainter painter(&writer);
    const QRectF page = writer.pageLayout().paintRectPixels(writer.resolution());
    return PaintReport(painter, QRectF(QPointF(0, 0), page.size()), data,
                       [&] { writer.newPage(); });
}

struct Word {
    QString Text;
    int Page;
    double Left, Bottom;
};

// Every word with its page and place, as pdftotext finds them, in reading
// order line by line; ligatures spelled out.
QList<Word> Words(const QString& file) {
    QList<Word> words;
    int page = 0;
    for (const QByteArray& raw : RunTool("pdftotext", {"-bbox", file, "-"}).split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith("<page")) ++page;
        if (!line.startsWith("<word")) continue;
        auto attribute = [&](const QString& name) {
            const qsizetype at = line.indexOf(name + "=\"") + name.size() + 2;
            return line.mid(at, line.indexOf('"', at) - at).toDouble();
        };
        const qsizetype from = line.indexOf('>') + 1;
        words << Word{
            line.mid(from, line.lastIndexOf('<') - from).normalized(QString::NormalizationForm_KC),
            page, attribute("xMin"), attribute("yMax")};
    }
    std::sort(words.begin(), words.end(), [](const Word& a, const Word& b) {
        return std::tuple(a.Page, std::lround(a.Bottom), a.Left) <
               std::tuple(b.Page, std::lround(b.Bottom), b.Left);
    });
    return words;
}

// The ink of every page drawn at 100 dots per inch: the darkness of its
// pixels summed.
double Ink(const QString& file) {
    const QByteArray pages = RunTool("pdftoppm", {"-r", "100", "-gray", file});
    double dark = 0;
    // Binary PGM images one after another: "P5\n<w> <h>\n255\n" then the pixels.
    qsizetype at = 0;
    while ((at = pages.indexOf("P5\n", at)) >= 0) {
        QTextStream header(pages.mid(at, 40));
        QString magic;
        int w = 0, h = 0, max = 0;
        header >> magic >> w >> h >> max;
        const qsizetype pixels =
            pages.indexOf('\n', pages.indexOf(QByteArray::number(max), at + 3 + 1)) + 1;
        for (qsizetype i = pixels; i < pixels + qsizetype(w) * h && i < pages.size(); ++i)
            dark += 255 - quint8(pages.at(i));
        at = pixels + qsizetype(w) * h;
    }
    return dark;
}

// The first call's "Opened" cell may be given.
TReportData Report(const QString& firstOpened = "2024-01-02 08:00") {
    TReportData data;
    data.Title = "Calls by Client";
    data.Printed = QDateTime(QDate(2024, 3, 5), QTime(14, 30));
    data.PageHeader = {"Opened in March, Zürich – Łódź office"};
    data.Headings = {"Call", "Opened", "Assigned To", "Call Type", "Status"};
    for (int client = 0; client < 3; ++client) {
        data.Bands << TReportBand{
            TReportBand::GroupHeader, 0, {QStringLiteral("Client: CL%1 Müller & Søn").arg(client)}};
        for (int i = 0; i < 40; ++i)
            data.Bands << TReportBand{
                TReportBand::Detail,
                0,
                {QString::number(client * 100 + i),
                 client == 0 && i == 0 ? firstOpened : QStringLiteral("2024-01-02 08:00"),
                 i % 7 ? QStringLiteral("USER%1").arg(i) : QStringLiteral("Paweł Świątek"),
                 i % 5 ? "HARDWARE" : "A call type far too long to fit in its own column", "C"}};
        data.Bands << TReportBand{TReportBand::SubHeadings, 0, {"Part", "Quantity"}};
        data.Bands << TReportBand{TReportBand::SubDetail, 0, {"Toner €", "2"}};
        data.Bands << TReportBand{TReportBand::SubFooter, 0, {"Parts: 1"}};
        data.Bands << TReportBand{
            TReportBand::GroupFooter, 0, {QStringLiteral("Calls of CL%1: 40").arg(client)}};
    }
    data.Bands << TReportBand{TReportBand::Summary, 0, {"Total calls: 120"}};
    data.Records = 120;
    return data;
}

TEST(QuickPdf, ShowsTheSameWordsAtTheSamePlacesAndInkAsQtsWriter) {
    TestApplication();
    QTemporaryDir dir;
    const TReportData data = Report();
    const QString quick = dir.filePath("quick.pdf"), qt = dir.filePath("qt.pdf");
    const int pages = WriteReportPdf(data, quick);
    ASSERT_EQ(pages, QtPdf(data, qt));
    ASSERT_GT(pages, 2);
    EXPECT_TRUE(RunTool("pdfinfo", {quick})
                    .contains(QByteArray("Pages:           ") + QByteArray::number(pages)));
    EXPECT_TRUE(RunTool("pdfinfo", {quick}).contains("Title:           Calls by Client"));

    const QList<Word> mine = Words(quick), theirs = Words(qt);
    ASSERT_EQ(mine.size(), theirs.size());
    for (qsizetype i = 0; i < mine.size(); ++i) {
        SCOPED_TRACE(theirs.at(i).Text.toStdString());
        EXPECT_EQ(mine.at(i).Text, theirs.at(i).Text);
        EXPECT_EQ(mine.at(i).Page, theirs.at(i).Page);
        EXPECT_NEAR(mine.at(i).Left, theirs.at(i).Left, 0.5);
        EXPECT_NEAR(mine.at(i).Bottom, theirs.at(i).Bottom, 0.5);
    }
    const QString text = QString::fromUtf8(RunTool("pdftotext", {"-layout", quick, "-"}));
    for (const char* shown : {"Zürich – Łódź office", "Paweł Świątek", "Müller & Søn", "Toner €",
                              "A call type", "Page 3 of"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown;

    // The glyphs drawn are all there: about as much ink as Qt's pages.
    const double ink = Ink(quick), qtInk = Ink(qt);
    EXPECT_GT(qtInk, 1e6);
    EXPECT_NEAR(ink / qtInk, 1.0, 0.05);

    // Every font is embedded, as a subset, with its characters.
    const QList<QByteArray> fonts = RunTool("pdffonts", {quick}).split('\n').mid(2);
    int embedded = 0;
    for (const QByteArray& line : fonts)
        if (!line.trimmed().isEmpty()) {
            EXPECT_TRUE(line.contains("yes yes yes")) << line.toStdString();
            ++embedded;
        }
    EXPECT_GE(embedded, 3);  // regular, bold and italic
}

TEST(QuickPdf, AReportItCannotWriteAsPaintedGoesThroughQtsWriter) {
    TestApplication();
    struct Case {
        const char* name;
        std::function<void(TReportData&)> change;
    };
    const QList<Case> cases = {
        // A title wider than the page is cut at its edge.
        {"clipped", [](TReportData& d) { d.Title = QString("Calls by Client ").repeated(20); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        TReportData data = Report();
        c.change(data);
        const QString file = dir.filePath("fallback.pdf");
        ASSERT_EQ(WriteReportPdf(data, file), QtPdf(data, dir.filePath("qt.pdf")));
        EXPECT_TRUE(RunTool("pdfinfo", {file}).contains("Producer:        Qt"));
        EXPECT_TRUE(RunTool("pdftotext", {file, "-"}).contains("Paweł Świątek"));
    }
}

// A character no font draws (a private-use one, an emoji without an emoji
// font) is drawn as a shape in its text; the document is still written by
// the quick writer, every other text searchable.
TEST(QuickPdf, ATextNoFontDrawsIsDrawnAsShapesAlone) {
    TestApplication();
    QTemporaryDir dir;
    TReportData data = Report(QStringLiteral("Client \U0010FFFD"));
    data.PageHeader = {QStringLiteral("March \uE123")};
    const QString file = dir.filePath("shapes.pdf");
    ASSERT_EQ(WriteReportPdf(data, file), QtPdf(data, dir.filePath("qt.pdf")));
    EXPECT_FALSE(RunTool("pdfinfo", {file}).contains("Producer:        Qt"));
    const QString text = QString::fromUtf8(RunTool("pdftotext", {file, "-"}));
    EXPECT_TRUE(text.contains("Paweł Świątek")) << text.toStdString();
    EXPECT_TRUE(text.contains("Page 1 of")) << text.toStdString();
    EXPECT_FALSE(text.contains("March")) << text.toStdString();  // drawn, not written
    // The shapes are drawn: about the ink of Qt's pages.
    EXPECT_NEAR(Ink(file) / Ink(dir.filePath("qt.pdf")), 1.0, 0.05);
}

}  // namespace
