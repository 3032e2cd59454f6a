// What goes out comes back: a table holding NULLs, an empty text, dates with
// times, decimals, accents and characters code page 1252 lacks is exported
// through the export wizard in every format and imported back through the
// import wizard with its default choices, on a data area of each kind.
// Every value comes back, or the export's summary names the field whose
// values the format could not hold.
#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "admin/importexport/dbimportdialog.h"
#include "admin/importexport/widgets/frmdbexport.h"
#include "admin/importexport/widgets/frmdbimport.h"
#include "admin/importexport/widgets/importlauncher.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/selectrows.h"
#include "platform/ui/messages.h"
#include "tests/admin/wizardinput.h"
#include "tests/support/backends.h"
#include "tests/support/modalwatch.h"
#include "tests/support/testapp.h"
#include "tests/support/userinput.h"

inline void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }

namespace {

const char* kColumns =
    "(id integer not null primary key, name varchar(20), note text, at timestamp, "
    "price numeric(10,2))";

class TransferRoundTrip : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        TestApplication();
        database_ = std::make_unique<TestDatabase>(GetParam());
        db_ = database_->Connect();
        db_->ExecSQL(QString("create table rt ") + kColumns);
        db_->ExecSQL(QString("create table back ") + kColumns);
        db_->ExecSQL(
            u"insert into rt values (1, 'Café Zoë', 'Ωmega Łódź', {ts '2026-03-05 10::15::30'}, "
            u"12.75)"_qs);
        db_->ExecSQL("insert into rt values (2, null, '', null, null)");
        db_->ExecSQL(
            u"insert into rt values (3, 'crème brûlée', 'plain', {ts '2026-12-31 00::00::00'}, "
            u"-3.5)"_qs);
    }
    // The rows of a table, a column per field.
    QList<QStringList> Rows(const QString& table) {
        QList<QStringList> rows;
        for (const auto& row :
             SelectRows(*db_, "select id, name, note, at, price from " + table + " order by id")
                 .rows) {
            QStringList cells;
            for (const QVariant& v : row)
                cells << (v.isNull() ? "NULL"
                          : v.typeId() == QMetaType::QDateTime
                              ? v.toDateTime().toString(Qt::ISODate)
                          : v.typeId() == QMetaType::Double ? QString::number(v.toDouble())
                                                            : v.toString());
            rows << cells;
        }
        return rows;
    }
    // Exports rt through the wizard in the format of that index; the summary.
    QString Export(int format, const QString& file) {
        quenadmin::TFrmDBExport w(*db_, KindOf(GetParam()), "rt");
        w.ShowProgress = false;
        w.Prepare();
        w.show();
        ui::ScriptedAnswerer answers;
        Pick(w.CBoxTypeFormat, w.CBoxTypeFormat->itemText(format));
        Retype(w.EdtFileName, file);
        ClickOn(w.BtnFinish);
        EXPECT_EQ(answers.Count(), 1) << answers.Texts().join("\n").toStdString();
        return answers.Texts().value(0);
    }
    // Imports the file into back through the wizard with its default
    // choices (an HTML file, of tags or a page, is named as such); the summary.
    QString Import(const QString& file, bool html) {
        db_->ExecSQL("delete from back");
        TImportDataSet target{db_.get(), "back"};
        TDBImportDialog dialog;
        dialog.DataSet = &target;
        dialog.IniFile = QDir(dir_.path()).filePath("import.ini");
        dialog.LoadLastSetting = false;
        dialog.ShowProgress = false;
        ui::ScriptedAnswerer answers;
        auto watch = WhenModalShows<quenadmin::TFrmDBImport>([&](quenadmin::TFrmDBImport* w) {
            Retype(w->EdtFileName, file);
            if (html) Pick(w->CBoxTypeFormat, "HTML Tags");
            ClickOn(w->BtnFinish);
            ClickOn(w->BtnCancel);
        });
        quenadmin::ExecuteImport(dialog, nullptr);
        EXPECT_EQ(watch.Shown(), 1);
        return answers.Texts().join("\n");
    }

    QTemporaryDir dir_;
    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<THdbc> db_;
};

TEST_P(TransferRoundTrip, EveryFormatGivesBackEveryValueOrNamesIt) {
    const QStringList names = {"id", "name", "note", "at", "price"};
    const QList<QStringList> original = Rows("rt");
    struct Case {
        int format;  // in the export wizard's list
        const char* file;
        QStringList named;  // the fields the export's summary names
    } cases[] = {
        {0, "rt.csv", {"note"}},                                // the empty text
        {1, "rt.txt", {"note"}},                                // columns guessed from the blanks
        {3, "rt.htm", {"note"}},                                // read as HTML cells
        {2, "tags.txt", {"note"}},     {4, "rt.db", {"note"}},  // Paradox
        {5, "rt.dbf", {"note", "at"}},  // dBase: no Ω, Ł; a date without its time
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString file = QDir(dir_.path()).filePath(c.file);
        const QString summary = Export(c.format, file);
        QStringList named;
        const QRegularExpression field("in field (\\w+) : ");
        for (auto m = field.globalMatch(summary); m.hasNext();) named << m.next().captured(1);
        EXPECT_EQ(named, c.named) << summary.toStdString();
        EXPECT_EQ(Import(file, c.format == 2 || c.format == 3), Summary(3));
        const QList<QStringList> back = Rows("back");
        ASSERT_EQ(back.size(), original.size());
        for (int r = 0; r < back.size(); ++r)
            for (int f = 0; f < names.size(); ++f)
                if (!named.contains(names[f]))
                    EXPECT_EQ(back[r][f], original[r][f]) << names[f].toStdString() << " row " << r;
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, TransferRoundTrip,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
