// The report engine on real databases of each kind: report files, the
// record selection in the formula language, the query run as stored SQL, and
// the pages painted for the preview and the printer.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "framework/sql/reportquery.h"
#include "framework/sql/sqldialect.h"
#include "framework/sql/storedqueryerror.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/selectrows.h"
#include "platform/report/reportdata.h"
#include "platform/report/reporterror.h"
#include "platform/report/reportfile.h"
#include "platform/report/reporttemplate.h"
#include "platform/report/selection.h"
#include "platform/report/widgets/reportpreview.h"
#include "platform/report/widgets/reportprint.h"
#include "tests/support/dataarea.h"
#include "tests/support/libraryprobe.h"
#include "tests/support/seeds.h"
#include "tests/support/testapp.h"

namespace {

// Pages of a PDF file written by the printer.
int PdfPages(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray pdf = f.readAll();
    int pages = 0;
    for (qsizetype at = pdf.indexOf("/Type /Page"); at >= 0;
         at = pdf.indexOf("/Type /Page", at + 1))
        if (pdf.mid(at + 11, 1) != "s") ++pages;
    return pages;
}

// The cells of every detail line, in order.
QVector<QStringList> DetailLines(const TReportData& data) {
    QVector<QStringList> lines;
    for (const TReportBand& b : data.Bands.All())
        if (b.Type == TReportBand::Detail) lines << b.Texts;
    return lines;
}

TReportFile Nodes(const QString& selection, int copies = 1) {
    TReportFile r;
    r.Title = "Network nodes";
    r.Sql = copies == 1 ? "select nodeid, nodename, installed, ram, os from netnodes"
                        : "select n.nodeid, n.nodename, n.installed, n.ram, n.os from netnodes n, "
                          "netnodes m, netnodes o";
    r.Selection = selection;
    r.Headings = {"Node", "Name", "Installed", "RAM", "System"};
    r.Detail = {{"nodeid", "nodename", "installed", "ram", "os"}};
    return r;
}

class ReportEngine : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        TestApplication();
        area_ = std::make_unique<TestDataArea>(GetParam());
        db_ = area_->Connect();
        db_->ExecSQL(
            "create table netnodes (nodeid integer, nodename varchar(20), installed timestamp, "
            "ram numeric(8,0), os varchar(20))");
        const struct {
            int id;
            const char* name;
            QDate installed;
            int ram;
            const char* os;
        } rows[] = {{1, "PC1", {2001, 1, 4}, 512, "Linux"},
                    {2, "PC2", {2001, 1, 20}, 1024, "O'Brien OS"},
                    {3, "SERVER", {2001, 3, 1}, 4096, ""},
                    {4, "PC3", {2002, 6, 1}, 256, "Linux"},
                    {5, "SPARE", {}, 0, nullptr}};
        for (const auto& r : rows)
            ExecWith(*db_, "insert into netnodes values (:id, :name, :installed, :ram, :os)",
                     {{"id", r.id},
                      {"name", r.name},
                      {"installed",
                       r.installed.isValid() ? QVariant(r.installed.startOfDay()) : QVariant()},
                      {"ram", r.ram},
                      {"os", r.os ? QVariant(QString(r.os)) : QVariant()}});
    }
    QList<int> Selected(const QString& formula) {
        TReportFile file = Nodes(formula);
        TSelection s = CheckSelection(file);
        const TReportData data = RunReport(file, s, *db_);
        QList<int> ids;
        for (const QStringList& line : DetailLines(data)) ids << line.at(0).toInt();
        return ids;
    }

    std::unique_ptr<TestDataArea> area_;
    std::unique_ptr<THdbc> db_;
};

TEST_P(ReportEngine, TheSelectionChoosesTheRecords) {
    const struct {
        const char* formula;
        QList<int> ids;
    } cases[] = {
        {"", {1, 2, 3, 4, 5}},
        {"{netnodes.nodename} = 'PC1'", {1}},
        {"{nodename} <> \"PC1\"", {2, 3, 4, 5}},
        {"{netnodes.os} = 'O''Brien OS'", {2}},
        {"{netnodes.ram} >= 1024", {2, 3}},
        {"({netnodes.os} = 'Linux') AND ({netnodes.ram} < 500)", {4}},
        {"{netnodes.nodename} = 'PC1' or {netnodes.nodename} = 'SPARE'", {1, 5}},
        // A range as the filter prompt writes it, and its negation; the
        // record without a date is in neither.
        {"({netnodes.installed} >= DATETIME(2001,1,5) AND {netnodes.installed} <= "
         "DATETIME(2001,3,1))",
         {2, 3}},
        {"NOT({netnodes.installed} >= DATETIME(2001,1,5) AND {netnodes.installed} <= "
         "DATETIME(2001,3,1))",
         {1, 4, 5}},
        {"{netnodes.installed} < Date(2001, 1, 5)", {1}},
        {"{netnodes.os} = ''", {3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        EXPECT_EQ(Selected(c.formula), c.ids);
    }
}

TEST_P(ReportEngine, ABadSelectionIsRefusedBeforeAnyRowIsRead) {
    const char* bad[] = {
        "{netnodes.nodename} = ",                      // unfinished
        "{netnodes.nodename = 'PC1'",                  // unclosed reference
        "{netnodes.nodename} = 'PC1",                  // unclosed text
        "{netnodes.nosuch} = 'PC1'",                   // not a column of the query
        "{netnodes.ram} = 'PC1'",                      // a number with a text
        "{netnodes.nodename}",                         // not true or false
        "{netnodes.ram} = 1 AND 'x'",                  // AND on a text
        "DATETIME(2001,13,1) = {netnodes.installed}",  // no such date
        "{netnodes.nodename} = 'PC1'; drop table netnodes",
    };
    for (const char* formula : bad) {
        SCOPED_TRACE(formula);
        EXPECT_THROW(Selected(formula), ESelectionError);
    }
    EXPECT_EQ(SelectRows(*db_, "select count(*) from netnodes").Value(0, 0).toInt(), 5);
}

// However deep a formula is nested (parentheses, NOT, a chain of AND), past
// the limit it is refused with a clear error instead of ending the program;
// within the limit it selects as usual.
TEST_P(ReportEngine, ADeeplyNestedSelectionIsRefused) {
    const QString pc1 = "{netnodes.nodename} = 'PC1'";
    EXPECT_EQ(Selected(QString("(").repeated(90) + pc1 + QString(")").repeated(90)), QList<int>{1});
    EXPECT_EQ(Selected(QString("NOT ").repeated(90) + pc1), QList<int>{1});
    const QString deep[] = {
        QString("(").repeated(100000) + pc1 + QString(")").repeated(100000),
        QString("NOT ").repeated(100000) + pc1,
        pc1 + QString(" AND " + pc1).repeated(100000),
    };
    for (const QString& formula : deep) {
        SCOPED_TRACE(formula.left(40).toStdString());
        try {
            Selected(formula);
            ADD_FAILURE() << "accepted";
        } catch (const ESelectionError& e) {
            EXPECT_TRUE(QString(e.what()).startsWith("The formula is nested more than 100 levels"))
                << e.what();
        }
    }
}

// The query runs as stored SQL taken as written: a ':' in quoted text is
// only text, and nothing but one reading SELECT is let through.
TEST_P(ReportEngine, TheQueryRunsAsWrittenAndOnlyReads) {
    TReportFile file = Nodes("{netnodes.at} = '10:30'");
    file.Sql = "select nodeid, '10:30' as at from netnodes where nodename = 'PC1'";
    file.Detail = {{"nodeid", "at"}};
    TSelection s = CheckSelection(file);
    EXPECT_EQ(DetailLines(RunReport(file, s, *db_)), (QVector<QStringList>{{"1", "10:30"}}));

    const char* refused[] = {
        "select nodeid, nodename into copied from netnodes",
        "select nodeid from netnodes; delete from netnodes",
        "delete from netnodes",
    };
    for (const char* sql : refused) {
        SCOPED_TRACE(sql);
        file.Sql = sql;
        TSelection all;
        EXPECT_THROW(RunReport(file, all, *db_), EStoredQuery);
    }
    EXPECT_EQ(SelectRows(*db_, "select count(*) from netnodes").Value(0, 0).toInt(), 5);
    EXPECT_THROW(SelectRows(*db_, "select count(*) from copied"), std::exception);

    // A report file cannot load a library into the program.
    LibraryProbe probe;
    file.Sql = probe.LoadStatement() + " as loaded from netnodes";
    file.Detail = {{"loaded"}};
    TSelection all;
    EXPECT_THROW(RunReport(file, all, *db_), std::exception);
    EXPECT_FALSE(probe.Loaded());
}

TEST(ReportFile, OnlyAKnownVersionWithOneSelectIsRead) {
    const struct {
        const char* json;
        const char* error;  // empty: read
    } cases[] = {
        {R"({"qxr": 1, "sql": "select a from t", "detail": [["a"]]})", ""},
        {R"({"qxr": 1, "sql": "select a from t where b = 'x;y';", "detail": [["a"]]})", ""},
        {R"({"qxr": 3, "sql": "select a from t", "detail": [["a"]]})", "version 3"},
        {R"({"sql": "select a from t", "detail": [["a"]]})", "not a report"},
        {R"({"qxr": 1, "sql": "select a from t; delete from t", "detail": [["a"]]})", "one SELECT"},
        {R"({"qxr": 1, "sql": "delete from t", "detail": [["a"]]})", "one SELECT"},
        {R"({"qxr": 1, "sql": "select a from t"})", "detail"},
        {R"({"qxr": 1, "sql": "select a from t", "detail": [["a"]])", "unterminated"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            const TReportFile r = TReportFile::Parse(c.json);
            CheckReportStatements(r);
            EXPECT_STREQ(c.error, "");
            EXPECT_EQ(r.Detail, QList<QStringList>{{"a"}});
        } catch (const EReportError& e) {
            EXPECT_TRUE(QString(e.what()).contains(c.error)) << e.what();
            EXPECT_STRNE(c.error, "");
        }
    }
}

TEST_P(ReportEngine, PreviewAndPrinterPaintEveryRecord) {
    TReportFile file = Nodes("{netnodes.nodename} <> 'SPARE'", 3);  // 100 records of 125
    TSelection s = CheckSelection(file);
    const TReportData data = RunReport(file, s, *db_);
    EXPECT_EQ(data.Records, 100);
    EXPECT_TRUE(
        DetailLines(data).contains(QStringList{"2", "PC2", "2001-01-20", "1024", "O'Brien OS"}));

    QTemporaryDir dir;
    const QString pdf = dir.filePath("nodes.pdf");
    int printed = 0;
    {
        TReportPrintToFile toFile(pdf);
        printed = PrintReport(data);
    }
    EXPECT_GE(printed, 2);
    EXPECT_EQ(PdfPages(pdf), printed);

    TReportPreview preview(data);
    EXPECT_EQ(preview.windowTitle(), "Network nodes");
    EXPECT_GE(preview.PageCount(), 2);
}

// A long report holds only a few hundred of its lines in memory, while it
// is read and while its pages are painted; every page still shows its own
// lines, in order, and the totals count every record.
TEST_P(ReportEngine, ALongReportHoldsOnlyAPagesWorthOfLines) {
    TReportFile file = Nodes("");
    file.Sql =  // 3125 records
        "select n.nodeid, n.nodename, n.ram from netnodes n, netnodes m, netnodes o, netnodes p, "
        "netnodes q order by n.nodeid, m.nodeid, o.nodeid, p.nodeid, q.nodeid";
    file.Detail = {{"nodeid", "nodename"}};
    file.Summary = {"{count} nodes, {sum:netnodes.ram} MB"};
    TSelection s = CheckSelection(file);
    const TReportData data = RunReport(file, s, *db_);
    EXPECT_EQ(data.Records, 3125);
    EXPECT_LE(data.Bands.Held(), 512);
    const QVector<TReportBand> all = data.Bands.All();
    ASSERT_EQ(all.size(), 3126);
    EXPECT_EQ(all.first().Texts, (QStringList{"1", "PC1"}));
    EXPECT_EQ(all.at(3124).Texts, (QStringList{"5", "SPARE"}));
    EXPECT_EQ(all.last().Texts, QStringList{"3125 nodes, 3680000 MB"});
    for (const qsizetype from : {0, 250, 255, 256, 3000, 3120})
        EXPECT_EQ(data.Bands.Range(from, 60), all.mid(from, 60)) << from;

    TReportPreview preview(data);
    EXPECT_GE(preview.PageCount(), 40);
    for (int page = preview.PageCount() - 1; page >= 0; --page) preview.ShowPage(page);
    EXPECT_LE(data.Bands.Held(), 512);
}

// A file of the newer version: its statement for the database kind, a
// formula shown in the page header, groups with their counts and sums, a
// subreport linked to each record, a summary; every page numbered "n of m".
TEST_P(ReportEngine, AVersionTwoFileGroupsSumsAndLinksSubreports) {
    db_->ExecSQL("create table nodeparts (nodeid integer, part varchar(20), price numeric(8,2))");
    for (const auto& p : {std::make_tuple(1, "Disk", 40.5), std::make_tuple(1, "Fan", 9.5),
                          std::make_tuple(4, "Screen", 100.0)})
        ExecWith(*db_, "insert into nodeparts values (:id, :part, :price)",
                 {{"id", std::get<0>(p)}, {"part", std::get<1>(p)}, {"price", std::get<2>(p)}});
    TReportFile file = TReportFile::Parse(R"({
        "qxr": 2, "title": "Nodes by system",
        "sql": {"F": "select os, nodeid, nodename, ram, 'desktop' as kind from netnodes where os is not null order by os, nodeid",
                "C2": "select os, nodeid, nodename, ram, 'server' as kind from netnodes where os is not null order by os, nodeid"},
        "selection": "{netnodes.os} <> ''",
        "formulas": {"selecttext": "\"\"", "note": "42", "blank": "\"\"", "none": ""},
        "pageheader": ["{@selecttext}", "Note {@note}", "[{@blank}{@none}]", "{nosuch}"],
        "groups": [{"by": "{netnodes.os}", "header": "System {netnodes.os}",
                    "footer": "{count} nodes of {netnodes.os}, {sum:netnodes.ram} MB"}],
        "headings": ["Node", "Name", "Read on"],
        "detail": [["{netnodes.nodeid}", "nodename", "{kind}"]],
        "subreports": [{"sql": "select nodeid, part, price from nodeparts order by nodeid, part",
                        "link": [["{nodeparts.nodeid}", "{netnodes.nodeid}"]],
                        "headings": ["Part", "Price"], "detail": [["part", "price"]],
                        "footer": "Parts: {count}, {sum:nodeparts.price}"}],
        "summary": ["{count} nodes, {sum:netnodes.ram} MB"]})");
    ASSERT_TRUE(file.SetFormula("SELECTTEXT", "\"Only \"\"named\"\" systems\""));
    EXPECT_FALSE(file.SetFormula("nosuch", "1"));
    TSelection s = CheckSelection(file);
    const TReportData data = RunReport(file, s, *db_);
    const QString kind = GetParam() == Backend::Sqlite ? "desktop" : "server";
    // An empty formula prints as nothing; a reference the report does not
    // know prints as it stands.
    EXPECT_EQ(data.PageHeader,
              (QStringList{"Only \"named\" systems", "Note 42", "[]", "{nosuch}"}));
    EXPECT_EQ(data.Records, 3);
    QStringList printed;
    for (const TReportBand& b : data.Bands.All()) printed << b.Texts.join("|");
    EXPECT_EQ(printed, (QStringList{"System Linux", "1|PC1|" + kind, "Part|Price", "Disk|40.5",
                                    "Fan|9.5", "Parts: 2, 50", "4|PC3|" + kind, "Part|Price",
                                    "Screen|100", "Parts: 1, 100", "2 nodes of Linux, 768 MB",
                                    "System O'Brien OS", "2|PC2|" + kind, "Parts: 0, 0",
                                    "1 nodes of O'Brien OS, 1024 MB", "3 nodes, 1792 MB"}));

    // Many records run over pages numbered "n of m", in a PDF file.
    TReportFile many = Nodes("", 5);
    many.Version = 2;
    TSelection all = CheckSelection(many);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("many.pdf");
    const int pages = WriteReportPdf(RunReport(many, all, *db_), pdf);
    EXPECT_GE(pages, 2);
    EXPECT_EQ(PdfPages(pdf), pages);
}

// The selection's comparisons with numbers go into the statement: the rows
// they leave out are never read (reading one would fail the statement on
// either kind); the rest of the selection still applies.
TEST_P(ReportEngine, TheSelectionsNumbersNarrowTheStatement) {
    TReportFile file;
    file.SqlByKind = {
        {"F",
         "select nodeid, nodename, ram, json(case when ram >= 1000 then '1' else nodename "
         "end) as j from netnodes"},
        {"C2",
         "select nodeid, nodename, ram, cast(case when ram >= 1000 then '1' else nodename "
         "end as integer) as j from netnodes"}};
    file.Detail = {{"nodeid", "j"}};
    const struct {
        const char* selection;
        QStringList lines;
    } cases[] = {
        {"{netnodes.ram} >= 1000", {"2|1", "3|1"}},
        {"1000 <= {ram} AND {nodename} <> 'PC2'", {"3|1"}},
        {"({ram} > 999) and not ({ram} > 5000.5) and {ram} <> 1024", {"3|1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selection);
        file.Selection = c.selection;
        TSelection s = CheckSelection(file);
        QStringList lines;
        for (const QStringList& line : DetailLines(RunReport(file, s, *db_)))
            lines << line.join("|");
        lines.sort();
        EXPECT_EQ(lines, c.lines);
    }
}

// The selection's comparisons with texts and date-times go into the
// statement too: the rows they leave out are never read (reading one would
// fail the statement), and the records are those the selection alone
// chooses from every row: texts without their trailing blanks (a tab
// too), case-sensitively in code-point order; date-times in any form
// SQLite keeps them. A comment at the statement's end stays a comment.
TEST_P(ReportEngine, TheSelectionsTextsAndDatesNarrowTheStatement) {
    const struct {
        int id;
        const char* name;
        const char* installed;  // as text, read by either kind
        const char* os;
    } more[] = {{6, "PC2\t", nullptr, "Linux \t"},
                {7, "pc2", nullptr, "linux"},
                {8, "PC\U0001F600", nullptr, nullptr},
                {9, "DAY", "2001-01-21", nullptr}};
    for (const auto& r : more)
        ExecWith(*db_,
                 "insert into netnodes (nodeid, nodename, installed, os) values (:id, :name, "
                 "cast(:installed as timestamp), :os)",
                 {{"id", r.id},
                  {"name", QString::fromUtf8(r.name)},
                  {"installed", r.installed ? QVariant(QString(r.installed)) : QVariant()},
                  {"os", r.os ? QVariant(QString(r.os)) : QVariant()}});
    if (GetParam() == Backend::Sqlite)  // a day alone, as SQLite may keep it
        db_->ExecSQL("update netnodes set installed = '2001-01-21' where nodeid = 9");
    const struct {
        QString selection;
        QString readable;  // the rows the statement may read
        QList<int> ids;
    } cases[] = {
        {"{os} = 'Linux'", "1, 4, 6", {1, 4, 6}},
        {"{netnodes.os} <> 'Linux '", "2, 3, 7", {2, 3, 7}},
        {"{nodename} >= 'PC2' AND {nodename} < 'PC3'", "2, 6", {2, 6}},
        {"{nodename} > 'PC\uFFFD' AND 'Q' > {nodename}", "8", {8}},
        {"{installed} >= DATETIME(2001,1,10) AND {installed} < DATE(2001,3,1)", "2, 3, 9", {2, 9}},
        {"{installed} = DATETIME(2002,6,1,0,0,0)", "4", {4}},
        {"'Linux' = {os} AND {installed} > DATE(2001,2,1) AND {ram} > 0", "4", {4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selection.toStdString());
        TReportFile file = Nodes(c.selection);
        // Every record the selection alone chooses from all the rows.
        file.Selection = "NOT (NOT (" + c.selection + "))";
        TSelection whole = CheckSelection(file);
        QList<int> chosen;
        for (const QStringList& line : DetailLines(RunReport(file, whole, *db_)))
            chosen << line.at(0).toInt();
        EXPECT_EQ(chosen, c.ids);

        file.Selection = c.selection;
        const QString j =
            QString("case when nodeid in (%1) then '1' else nodename end").arg(c.readable);
        file.SqlByKind = {{"F", "select nodeid, nodename, installed, ram, os, json(" + j +
                                    ") as j "
                                    "from netnodes order by nodeid -- by node"},
                          {"C2", "select nodeid, nodename, installed, ram, os, cast(" + j +
                                     " as integer) as j from netnodes order by nodeid -- by node"}};
        TSelection s = CheckSelection(file);
        QList<int> ids;
        for (const QStringList& line : DetailLines(RunReport(file, s, *db_)))
            ids << line.at(0).toInt();
        EXPECT_EQ(ids, c.ids);
    }
}

// A subreport reads only the rows linked to the records selected, batch by
// batch: the row of a node no record shows is never read (reading it would
// fail the statement on either kind), also when its statement ends in a
// comment.
TEST_P(ReportEngine, ASubreportReadsOnlyTheLinkedRows) {
    db_->ExecSQL("create table nodenotes (nodeid integer, note varchar(20))");
    for (const auto& [id, note] : {std::pair{1, "10"}, {4, "20"}, {99, "not a number"}})
        ExecWith(*db_, "insert into nodenotes values (:id, :note)", {{"id", id}, {"note", note}});
    TReportFile file;
    file.Sql = "select n.nodeid from netnodes n, netnodes m, netnodes o, netnodes p";
    file.Selection = "{netnodes.nodeid} <= 4";  // 500 records of 625
    file.Detail = {{"nodeid"}};
    TSubreport notes;
    notes.SqlByKind = {
        {"F", "select nodeid, json(note) as n from nodenotes -- by node"},
        {"C2", "select nodeid, cast(note as integer) as n from nodenotes -- by node"}};
    notes.Link = {{"nodeid", "nodeid"}};
    notes.Detail = {{"n"}};
    notes.Footer = "Notes: {count}";
    file.Subreports << notes;
    TSelection s = CheckSelection(file);
    const TReportData data = RunReport(file, s, *db_);
    EXPECT_EQ(data.Records, 500);
    QMap<QString, int> printed;
    for (const TReportBand& b : data.Bands.All())
        if (b.Type != TReportBand::Detail) ++printed[b.Texts.join("|")];
    EXPECT_EQ(printed,
              (QMap<QString, int>{{"10", 125}, {"20", 125}, {"Notes: 1", 250}, {"Notes: 0", 250}}));
}

// Texts the fast glyph path cannot draw (characters that need shaping, or
// a text too wide for its cell) still print, the wide one cut with "…".
TEST(ReportPages, EveryTextPrintsInItsCell) {
    TestApplication();
    TReportData data;
    data.Title = "Names";
    data.Headings = {"Name", "Note"};
    for (const QStringList& line :
         {QStringList{"Ωmega Straße", QString("x").repeated(300)}, QStringList{"O'Brien", "plain"}})
        data.Bands << TReportBand{TReportBand::Detail, 0, line};
    QTemporaryDir dir;
    const QString pdf = dir.filePath("names.pdf");
    ASSERT_EQ(WriteReportPdf(data, pdf), 1);
    QProcess text;
    text.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(out.contains("Ωmega Straße")) << out.toStdString();
    EXPECT_TRUE(out.contains("O'Brien")) << out.toStdString();
    EXPECT_TRUE(out.contains("xxx…")) << out.toStdString();
    EXPECT_FALSE(out.contains(QString("x").repeated(300)));
    EXPECT_TRUE(out.contains("Page 1 of 1"));
}

// Dates print as year-month-day, with hours and minutes when there is a
// time; years of other than four digits as Qt writes them; no date as none.
TEST(ReportText, DatesPrintAsYearMonthDayWithTheTimeWhenThereIsOne) {
    const struct {
        QVariant value;
        QString text;
    } cases[] = {
        {QDateTime(QDate(2024, 3, 5), QTime(0, 0)), "2024-03-05"},
        {QDateTime(QDate(2024, 3, 5), QTime(8, 7, 59)), "2024-03-05 08:07"},
        {QDateTime(QDate(9999, 12, 31), QTime(23, 59)), "9999-12-31 23:59"},
        {QDate(1999, 1, 2), "1999-01-02"},
        {QDate(999, 1, 2), QDate(999, 1, 2).toString("yyyy-MM-dd")},
        {QDateTime(QDate(999, 1, 2), QTime(1, 2)),
         QDateTime(QDate(999, 1, 2), QTime(1, 2)).toString("yyyy-MM-dd HH:mm")},
        {QDateTime(), QString()},
        {QVariant(), QString()},
    };
    for (const auto& c : cases) {
        const QString text = ReportText(c.value);
        EXPECT_EQ(text, c.text) << c.value.toString().toStdString();
        EXPECT_EQ(text.isNull(), c.text.isNull()) << c.value.toString().toStdString();
    }
}

// A long read reports its progress and stops when asked to.
TEST_P(ReportEngine, AReadStopsWhenItsProgressSaysSo) {
    TReportFile file = Nodes("", 3);  // 125 records
    QList<int> seen;
    TSelection s = CheckSelection(file);
    const TSqlDialect& dialect = TSqlDialect::ForKind(GetParam() == Backend::Sqlite ? "F" : "C2");
    EXPECT_EQ(RunReport(file, s, *db_, dialect,
                        [&](int records) {
                            seen << records;
                            return true;
                        })
                  .Records,
              125);
    EXPECT_EQ(seen, QList<int>{99});
    TSelection again = CheckSelection(file);
    EXPECT_THROW(RunReport(file, again, *db_, dialect, [](int) { return false; }),
                 EReportCancelled);
}

// Every statement of a file is checked, when the file is read, as its run
// checks it: a text that one database kind reads as two statements is
// refused then; a file that is read runs.
TEST_P(ReportEngine, AFileIsRefusedWhenReadIfItsRunWouldRefuseIt) {
    const QString del = "delete from netnodes";
    const struct {
        QString sql;
        bool sub;  // the subreport's statement
        bool loads;
    } cases[] = {
        {"select nodeid from netnodes where os <> E'\\'';" + del + " --'", false, false},
        {"select $$ ' $$ as nodeid; " + del + "; select $$ ' $$", false, false},
        {"select 1 as [x'];" + del + ";select [']", false, false},
        {"select 1 as `x'`;" + del + ";select `'`", true, false},
        {"select 1 as nodeid --\r;" + del, false, false},
        {"select nodeid from netnodes; " + del, true, false},
        {"select nodeid from netnodes where os <> 'a;b' -- ;\n", false, true},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql.toStdString());
        const QString plain = "select nodeid from netnodes";
        QJsonObject sub{{"sql", c.sub ? c.sql : plain},
                        {"link", QJsonArray{QJsonArray{"nodeid", "nodeid"}}},
                        {"detail", QJsonArray{QJsonArray{"nodeid"}}}};
        const QJsonObject json{{"qxr", 2},
                               {"sql", c.sub ? plain : c.sql},
                               {"detail", QJsonArray{QJsonArray{"nodeid"}}},
                               {"subreports", QJsonArray{sub}}};
        QFile f(dir.filePath("case.qxr"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QJsonDocument(json).toJson());
        f.close();
        try {
            TReportFile file = LoadReportFile(f.fileName());
            EXPECT_TRUE(c.loads);
            TSelection s = CheckSelection(file);
            EXPECT_EQ(RunReport(file, s, *db_).Records, 4);
        } catch (const EReportError& e) {
            EXPECT_FALSE(c.loads) << e.what();
            EXPECT_TRUE(QString(e.what()).contains("sql must be one SELECT")) << e.what();
        }
        EXPECT_EQ(SelectRows(*db_, "select nodeid from netnodes").Count(), 5);
    }
}

TEST(ReportFile, AVersionTwoFileIsCheckedAsItIsRead) {
    const struct {
        const char* json;
        const char* error;  // empty: read
    } cases[] = {
        {R"({"qxr": 2, "sql": {"F": "select a from t", "C2": "select b from t"}, "detail": [["a"]]})",
         ""},
        {R"({"qxr": 1, "sql": {"F": "select a from t"}, "detail": [["a"]]})", "one SELECT"},
        {R"({"qxr": 2, "sql": "select a from t", "detail": [["a"]], "password": "x"})", "no login"},
        {R"({"qxr": 2, "sql": "select a from t", "detail": [["a"]], "groups": [{"header": "x"}]})",
         "name its column"},
        {R"({"qxr": 2, "sql": "select a from t", "detail": [["a"]], "groups": {"by": "a"}})",
         "groups must be a list"},
        {R"({"qxr": 2, "sql": "select a from t", "detail": [["a"]], "subreports": "x"})",
         "subreports must be a list"},
        {R"({"qxr": 2, "sql": "select a from t", "detail": [["a"]], "formulas": {"f": 1}})",
         "must be a text"},
        {R"({"qxr": 2, "sql": "select a from t", "detail": [["a"]],
             "subreports": [{"sql": "select a from u", "detail": [["a"]], "link": [["a"]]}]})",
         "link pairs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            const TReportFile r = TReportFile::Parse(c.json);
            EXPECT_STREQ(c.error, "");
            EXPECT_EQ(r.SqlFor("C2"), "select b from t");
            EXPECT_EQ(r.SqlFor("C1"), "");
        } catch (const EReportError& e) {
            EXPECT_TRUE(QString(e.what()).contains(c.error)) << e.what();
            EXPECT_STRNE(c.error, "");
        }
    }
    for (const char* bad : {"'open", "\"a\" \"b\"", "{x}", "1 + 1"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(FormulaValue(bad), EReportError);
    }
    EXPECT_EQ(FormulaValue("'it''s'"), "it's");
    EXPECT_EQ(FormulaValue(QuotedFormulaText("say \"x\"")), "say \"x\"");
}

INSTANTIATE_TEST_SUITE_P(Backends, ReportEngine,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
