// Calls exported from a data area and read back, compared with the database
// row by row, column by column: equal apart from the stated losses (line
// breaks become blanks; dBase keeps the date without its time, names of 10
// characters, text in code page 1252 without trailing blanks; a fixed-width
// column keeps the blanks that fill it). Files written by the export run
// are read by other programs' readers (Python's csv and dbfread); files the
// administrator exports from "Import/Export Data" in every format are read
// by our own import into an empty copy of the table, by both dBase readers
// and by our Paradox reader.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include "admin/importexport/exportline.h"
#include "admin/importexport/exportrun.h"
#include "admin/importexport/importrun.h"
#include "admin/importexport/importsource.h"
#include "admin/importexport/widgets/frmdbexport.h"
#include "admin/importexport/widgets/importexport.h"
#include "platform/dbf/dbfreader.h"
#include "platform/dbf/paradoxreader.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "platform/odbc/reader.h"
#include "platform/odbc/selectvalue.h"
#include "platform/ui/messages.h"
#include "tests/admin/adminsession.h"
#include "tests/admin/importexportwindow.h"

inline void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }

namespace {

using odbcvalue::Kind;
using quenadmin::TFrmDBExport;

// Runs a Python reader over `file`; its output is one JSON list per record.
QJsonArray ReadWithPython(const QString& script, const QString& file) {
    QProcess py;
    py.start("/usr/bin/python3", {"-c", script, file});
    EXPECT_TRUE(py.waitForFinished(60000));
    const QByteArray err = py.readAllStandardError();
    EXPECT_TRUE(err.isEmpty()) << err.toStdString();
    return QJsonDocument::fromJson(py.readAllStandardOutput()).array();
}

// Reads `file` with dbfread as JSON: one list of values per record.
QJsonArray ReadWithDbfread(const QString& file) {
    return ReadWithPython(
        "import sys, json, dbfread, datetime\n"
        "t = dbfread.DBF(sys.argv[1], encoding='cp1252')\n"
        "print(json.dumps([[v.isoformat() if isinstance(v, datetime.date) else v\n"
        "                   for v in r.values()] for r in t]))\n",
        file);
}

// The same records read by our own dBase or Paradox reader: numbers as
// numbers, text without its trailing blanks, dates as written, blanks of the
// other kinds as nulls.
QJsonArray ReadWithOurReader(TTableReader& r) {
    QJsonArray rows;
    while (r.Next()) {
        QJsonArray row;
        for (int c = 0; c < r.FieldCount(); ++c) {
            const char type = r.Fields()[c].type;
            QString t = r.Text(c);
            if (r.IsNull(c) && type != 'C' && type != 'A') {
                row << QJsonValue();
            } else if (QByteArrayView("NFSI$#").contains(type)) {
                row << t.toDouble();
            } else {
                while (t.endsWith(u' ')) t.chop(1);
                row << t;
            }
        }
        rows << row;
    }
    return rows;
}

// Rows read back against the database's, column by column: numbers as
// numbers, the rest as text, nulls as nulls; the columns marked in
// `padded` without their trailing blanks.
void ExpectRows(const QJsonArray& read, const QJsonArray& expected, const QStringList& names,
                const QList<bool>& padded = {}) {
    ASSERT_EQ(read.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const QJsonArray want = expected[i].toArray();
        const QJsonArray got = read[i].toArray();
        ASSERT_EQ(got.size(), want.size());
        for (int c = 0; c < want.size(); ++c) {
            const QJsonValue w = want[c];
            const QJsonValue g = got[c];
            if (w.isDouble()) {
                EXPECT_DOUBLE_EQ(g.toDouble(), w.toDouble()) << names[c].toStdString();
                continue;
            }
            QString wt = w.toVariant().toString(), gt = g.toVariant().toString();
            if (padded.value(c)) {
                while (wt.endsWith(u' ')) wt.chop(1);
                while (gt.endsWith(u' ')) gt.chop(1);
            }
            EXPECT_EQ(gt.toStdString(), wt.toStdString()) << names[c].toStdString() << " row " << i;
            EXPECT_EQ(g.isNull(), w.isNull()) << names[c].toStdString() << " row " << i;
        }
    }
}

class ExportRoundTrip : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        session_ = std::make_unique<AdminSession>(GetParam());
        db_ = &session_->Db();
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
    QJsonArray Expected(bool dbase, QStringList* names) { return Rows(*db_, dbase, names); }
    // `dbase`: as a desktop table gives them back (numbers as numbers,
    // text without trailing blanks, dates without their time unless
    // `withTime`).
    static QJsonArray Rows(THdbc& db, bool dbase, QStringList* names, QList<Kind>* kinds = nullptr,
                           bool withTime = false) {
        TOEReader r(db);
        r.SetSQL("select * from qxcalls order by callnumber");
        r.Open();
        TExportSettings s;
        const TExportLine render(s, {});
        QJsonArray rows;
        while (r.Next()) {
            QJsonArray row;
            names->clear();
            if (kinds) kinds->clear();
            for (int c = 0; c < r.ColumnCount(); ++c) {
                const TColumnInfo& info = r.ColumnInfo(c);
                *names << info.name;
                if (kinds) *kinds << info.kind;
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
                    v = !dbase     ? render.ValueText(r, c)
                        : withTime ? r.AsDateTime(c).toString(u"yyyy-MM-dd hh:mm:ss"_qs)
                                   : r.AsDateTime(c).date().toString(Qt::ISODate);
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
    QString Path(const QString& name) const { return QDir(session_->Area().Dir()).filePath(name); }

    // The administrator's export of qxcalls: "Import/Export Data", the table,
    // "Export", then in the wizard the format, the file name, for the fixed
    // format a width that holds each date and memo whole, for the HTML page
    // no header row, and Finish.
    // `widths` receives the width of every field.
    void ExportFromTheMenu(TExportFormat format, const QString& file, QList<int>* widths) {
        if (!window_) {
            main_ = session_->LogIn("admin", session_->Area().AdminPassword());
            window_ = OpenImportExport(*main_);
            ASSERT_NE(window_, nullptr);
            ChooseTransferTable(window_, *db_, "QXCALLS");
            ChooseAction(window_->RGActionExport);
        }
        ui::ScriptedAnswerer answers;
        auto watch = WhenModalShows<TFrmDBExport>([&](TFrmDBExport* w) {
            w->CBoxTypeFormat->setFocus();
            PressKey(w->CBoxTypeFormat, Qt::Key_Home);
            for (int i = 0; i < int(format); ++i) PressKey(w->CBoxTypeFormat, Qt::Key_Down);
            ASSERT_EQ(w->Settings().format, format);
            w->EdtFileName->selectAll();
            TypeText(w->EdtFileName, file);
            if (format == TExportFormat::Fixed) {
                ClickOn(w->BtnNext);
                ASSERT_EQ(w->NbkFormats->currentWidget(), w->FixPage);
                QListWidget* list = w->LBoxFixedFields;
                for (int i = 0; i < list->count(); ++i) {
                    list->scrollToItem(list->item(i));
                    ClickOn(list->viewport(), list->visualItemRect(list->item(i)).center());
                    const Kind kind = kinds_.value(names_.indexOf(list->item(i)->text()));
                    if (kind == Kind::Memo || kind == Kind::DateTime) {
                        w->MEdtSize->selectAll();
                        TypeText(w->MEdtSize, kind == Kind::Memo ? "80" : "19");
                    }
                    *widths << w->MEdtSize->value();
                }
            }
            if (format == TExportFormat::HtmlPage) {
                // A page to read back has no header row.
                ClickOn(w->BtnNext);
                ASSERT_EQ(w->NbkFormats->currentWidget(), w->HtmlPage);
                QCheckBox* header = w->CBoxHtmlFieldNames;
                ClickOn(header, QPoint(8, header->height() / 2));
                ASSERT_FALSE(header->isChecked());
            }
            ClickOn(w->BtnFinish);
            ClickOn(w->BtnCancel);
        });
        ClickOn(window_->Button1);
        EXPECT_EQ(watch.Shown(), 1);
        // The summary names what the file could not hold: line breaks in a
        // text file, the time of a date in a dBase table.
        QString summary = "End of export\r\nNumber of exported records : 3\r\n";
        if (format == TExportFormat::DBase)
            summary += "Values changed or cut to fit the file in field dateopen : 3\r\n";
        else if (format != TExportFormat::Paradox)
            summary +=
                "Values changed or cut to fit the file in field client_co : 1\r\n"
                "Values changed or cut to fit the file in field probdesc : 1\r\n";
        EXPECT_EQ(answers.Texts(), QStringList({summary}));
    }

    // A text file read by our import into the empty qxcalls of a fresh data
    // area, its columns assigned to the fields in order; the rows read back.
    QJsonArray ImportBack(TExportFormat format, const QString& file, const QList<int>& widths) {
        if (!back_) back_ = std::make_unique<TestDataArea>(GetParam());
        std::unique_ptr<THdbc> db = back_->Connect();
        db->ExecSQL("delete from qxcalls");
        TImportSetting setting;
        TTextLayout layout;
        layout.format = format == TExportFormat::Fixed       ? 1
                        : format == TExportFormat::Delimited ? 0
                                                             : 4;
        int offset = 1;
        for (int i = 0; i < names_.size(); ++i) {
            TImportColumn& column = setting.columns[i];
            column.field = names_[i];
            if (kinds_[i] == Kind::DateTime) column.dateOrder = 0;
            if (format == TExportFormat::Fixed) {
                layout.columns << TFixedColumn{offset, widths.value(i)};
                offset += widths.value(i);
            }
        }
        TImportRun run(*db, "qxcalls", ImportFieldsOf(*db, "qxcalls"), setting);
        QStringList shown;
        run.prompts.askContinue = [&](const QString& q) {
            shown << q;
            return true;
        };
        run.prompts.showError = [&](const QString& e) { shown << e; };
        // The lines of an HTML page around its rows hold no call.
        bool noCall = false;
        run.events.beforeFieldAssign = [&](const QString& field, TImportKind, int, QString& v) {
            if (field == "callnumber") noCall = v.trimmed().isEmpty();
        };
        run.events.beforePost = [&](bool& cancelRecord, bool&) { cancelRecord = noCall; };
        TTextImportSource source(file, layout);
        run.Execute(source);
        EXPECT_EQ(run.Imported(), 3);
        EXPECT_TRUE(shown.isEmpty()) << shown.join("\n").toStdString();
        QStringList names;
        return Rows(*db, false, &names);
    }

    std::unique_ptr<AdminSession> session_;
    THdbc* db_ = nullptr;
    QStringList names_;
    QList<Kind> kinds_;
    std::unique_ptr<quenadmin::Tmainscreen> main_;
    quenadmin::TImportExport* window_ = nullptr;
    std::unique_ptr<TestDataArea> back_;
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
    ASSERT_EQ(expected.size(), 3);
    ASSERT_EQ(run.Execute(Path("calls.dbf")), 3);
    ExpectRows(ReadWithDbfread(Path("calls.dbf")), expected, names);
}

TEST_P(ExportRoundTrip, EveryFormatExportedFromTheMenuReadsBack) {
    const QJsonArray expected = Rows(*db_, false, &names_, &kinds_);
    ASSERT_EQ(expected.size(), 3);
    struct Case {
        TExportFormat format;
        QString file;
    };
    const Case texts[] = {{TExportFormat::Delimited, "calls.csv"},
                          {TExportFormat::Fixed, "calls.txt"},
                          {TExportFormat::HtmlTags, "tags.txt"},
                          {TExportFormat::HtmlPage, "calls.html"}};
    for (const Case& c : texts) {
        SCOPED_TRACE(c.file.toStdString());
        QList<int> widths;
        ExportFromTheMenu(c.format, Path(c.file), &widths);
        // A fixed-width column is filled with blanks, read as part of the text.
        QList<bool> padded;
        for (Kind k : kinds_)
            padded << (c.format == TExportFormat::Fixed && (k == Kind::String || k == Kind::Memo));
        ExpectRows(ImportBack(c.format, Path(c.file), widths), expected, names_, padded);
    }

    QStringList names;
    const QJsonArray dbase = Rows(*db_, true, &names);
    QList<int> none;
    ExportFromTheMenu(TExportFormat::DBase, Path("menu.dbf"), &none);
    ExpectRows(ReadWithDbfread(Path("menu.dbf")), dbase, names);
    TDbfReader dbf(Path("menu.dbf"));
    ExpectRows(ReadWithOurReader(dbf), dbase, names);

    // Paradox keeps the time of a date.
    const QJsonArray paradox = Rows(*db_, true, &names, nullptr, true);
    ExportFromTheMenu(TExportFormat::Paradox, Path("menu.db"), &none);
    ExpectRows(ReadWithOurReader(*OpenParadoxTable(Path("menu.db"))), paradox, names);
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Backends, ExportRoundTrip,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });
