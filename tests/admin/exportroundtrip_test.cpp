// Calls exported from a data area to a delimited file and a dBase table and
// read back by other programs' readers (Python's csv and dbfread), compared
// with the database row by row, column by column: equal apart from the
// stated losses (line breaks become blanks; dBase keeps the date without its
// time, names of 10 characters, text in code page 1252 without trailing
// blanks).
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include "admin/importexport/exportline.h"
#include "admin/importexport/exportrun.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "platform/odbc/reader.h"
#include "tests/support/dataarea.h"

namespace {

using odbcvalue::Kind;

// Runs a Python reader over `file`; its output is one JSON list per record.
QJsonArray ReadWithPython(const QString& script, const QString& file) {
    QProcess py;
    py.start("/usr/bin/python3", {"-c", script, file});
    EXPECT_TRUE(py.waitForFinished(60000));
    const QByteArray err = py.readAllStandardError();
    EXPECT_TRUE(err.isEmpty()) << err.toStdString();
    return QJsonDocument::fromJson(py.readAllStandardOutput()).array();
}

class ExportRoundTrip : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        area_ = std::make_unique<TestDataArea>(GetParam());
        db_ = area_->Connect();
        const QString texts[] = {"He said \"hi\", then <left>", "Line one\r\nline two\nthree",
                                 "Café & crème, 5 < 6"};
        for (int i = 0; i < 3; ++i) {
            THstmt q(*db_);
            q.SetSQL(
                "insert into qxcalls (callnumber, dateopen, stat, client_co, priority, probdesc, "
                "typemajr) values (:n, :d, 'O', :c, :p, :m, :t)");
            q.ParamByName("n") = 5000 + i;
            q.ParamByName("d") = QDateTime(QDate(2026, 4, 1 + i), QTime(9, 15 + i, 30));
            q.ParamByName("c") = texts[(i + 1) % 3].left(10);
            q.ParamByName("p") = i * 7;
            q.ParamByName("m") = texts[i];
            q.ParamByName("t") = i == 2 ? QVariant() : QVariant("HARD,WARE");
            q.Execute();
        }
    }
    // Every exported column of every call, as the readers should see it.
    QJsonArray Expected(bool dbase, QStringList* names) {
        TOEReader r(*db_);
        r.SetSQL("select * from qxcalls order by callnumber");
        r.Open();
        TExportSettings s;
        const TExportLine render(s, {});
        QJsonArray rows;
        while (r.Next()) {
            QJsonArray row;
            names->clear();
            for (int c = 0; c < r.ColumnCount(); ++c) {
                const TColumnInfo& info = r.ColumnInfo(c);
                *names << info.name;
                QJsonValue v;
                if (r.IsNull(c)) {
                    v = dbase && (info.kind == Kind::Integer || info.kind == Kind::Float ||
                                  info.kind == Kind::DateTime || info.kind == Kind::Memo)
                            ? QJsonValue()
                            : QJsonValue(dbase ? QString() : QString());
                } else if (info.kind == Kind::Integer) {
                    v = dbase ? QJsonValue(double(r.AsInteger(c))) : QJsonValue(r.ExactText(c));
                } else if (info.kind == Kind::Float) {
                    v = dbase ? QJsonValue(r.AsFloat(c)) : QJsonValue(r.ExactText(c));
                } else if (info.kind == Kind::DateTime) {
                    v = dbase ? r.AsDateTime(c).date().toString(Qt::ISODate)
                              : render.ValueText(r, c);
                } else {
                    QString t = render.ValueText(r, c);
                    // A dBase text field is padded with blanks, which readers strip.
                    while (dbase && info.kind == Kind::String && t.endsWith(u' ')) t.chop(1);
                    v = t;
                }
                row << v;
            }
            rows << row;
        }
        return rows;
    }
    QString Path(const QString& name) const { return QDir(area_->Dir()).filePath(name); }

    std::unique_ptr<TestDataArea> area_;
    std::unique_ptr<THdbc> db_;
};

TEST_P(ExportRoundTrip, DelimitedFileReadsBackWithACsvReader) {
    QStringList names;
    const QJsonArray expected = Expected(false, &names);
    ASSERT_EQ(expected.size(), 3);
    TExportSettings s;
    s.fields = names;
    s.exportFldNames = true;
    TExportRun run(*db_, "qxcalls", s);
    ASSERT_EQ(run.Execute(Path("calls.txt")), 3);
    const QJsonArray read = ReadWithPython(
        "import sys, csv, json\n"
        "rows = list(csv.reader(open(sys.argv[1], newline='', encoding='utf-8')))\n"
        "print(json.dumps(rows))\n",
        Path("calls.txt"));
    ASSERT_EQ(read.size(), 4);
    EXPECT_EQ(read[0].toArray().toVariantList(), QVariant(names).toList());
    for (int i = 0; i < 3; ++i) {
        const QJsonArray want = expected[i].toArray();
        const QJsonArray got = read[i + 1].toArray();
        ASSERT_EQ(got.size(), want.size());
        for (int c = 0; c < want.size(); ++c) {
            EXPECT_EQ(got[c].toString(), want[c].toString()) << names[c].toStdString();
        }
    }
}

TEST_P(ExportRoundTrip, DbaseTableReadsBackWithDbfread) {
    QStringList names;
    const QJsonArray expected = Expected(true, &names);
    TExportSettings s;
    s.format = TExportFormat::DBase;
    s.fields = names;
    TExportRun run(*db_, "qxcalls", s);
    ASSERT_EQ(run.Execute(Path("calls.dbf")), 3);
    const QJsonArray read = ReadWithPython(
        "import sys, json, dbfread, datetime\n"
        "t = dbfread.DBF(sys.argv[1], encoding='cp1252')\n"
        "print(json.dumps([[v.isoformat() if isinstance(v, datetime.date) else v\n"
        "                   for v in r.values()] for r in t]))\n",
        Path("calls.dbf"));
    ASSERT_EQ(read.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const QJsonArray want = expected[i].toArray();
        const QJsonArray got = read[i].toArray();
        ASSERT_EQ(got.size(), want.size());
        for (int c = 0; c < want.size(); ++c) {
            const QJsonValue w = want[c];
            const QJsonValue g = got[c];
            if (w.isDouble()) {
                EXPECT_DOUBLE_EQ(g.toDouble(), w.toDouble()) << names[c].toStdString();
            } else {
                EXPECT_EQ(g.toVariant().toString().toStdString(),
                          w.toVariant().toString().toStdString())
                    << names[c].toStdString() << " row " << i;
                EXPECT_EQ(g.isNull(), w.isNull()) << names[c].toStdString() << " row " << i;
            }
        }
    }
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Backends, ExportRoundTrip,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });
