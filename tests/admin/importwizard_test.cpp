// The import wizard driven as the administrator does, through the import
// component: a delimited, a fixed-width and an HTML text file, a dBase table
// and an ODBC table imported into the application's tables on a data area
// of each kind, with the mapping page, saved settings and what Finish keeps.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <list>
#include <optional>

#include "admin/importexport/dbimportdialog.h"
#include "admin/importexport/importsetting.h"
#include "admin/importexport/importwizardrules.h"
#include "admin/importexport/inifile.h"
#include "admin/importexport/widgets/frmdbimport.h"
#include "admin/importexport/widgets/frmimpsettings.h"
#include "admin/importexport/widgets/importlauncher.h"
#include "platform/dbf/dbfwriter.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/reader.h"
#include "platform/odbc/selectvalue.h"
#include "platform/ui/messages.h"
#include "tests/admin/wizardinput.h"
#include "tests/support/dataarea.h"
#include "tests/support/itemtexts.h"
#include "tests/support/modalwatch.h"
#include "tests/support/python.h"
#include "tests/support/screenshot.h"
#include "tests/support/testapp.h"
#include "tests/support/userinput.h"

// Lets GoogleTest print a QString as readable text in failure messages; it sits in the global
// namespace so that argument-dependent lookup finds it for QString.
inline void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }

namespace {

using quenadmin::TFrmDBImport;
using namespace importwizard;

// Stops at whichever is smaller, `count` or the grid's column count, so asking for more headers
// than the grid has is allowed: asking for 5 on a two-column grid gives 2 headers.
QStringList Headers(const QTableWidget* grid, int count) {
    QStringList headers;
    for (int c = 0; c < count && c < grid->columnCount(); ++c)
        headers << grid->horizontalHeaderItem(c)->text();
    return headers;
}

// Each test runs once per Backend given at the foot of the file, on a fresh data area and a fresh
// temporary directory.
class ImportWizard : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        // Sets up the application object before any widget of the wizard is made.
        TestApplication();
        area_ = std::make_unique<TestDataArea>(GetParam());
        db_ = area_->Connect();
        // The target names the table that the imports write to, and it holds a raw pointer to the
        // connection that db_ owns.
        target_ = {db_.get(), "qxclient"};
        dialog_.DataSet = &target_;
        // Keeping the settings file inside the test's temporary directory means each test starts
        // without saved settings and without a last file, unless it writes them itself.
        dialog_.IniFile = Path("import.ini");
        // With this off, the wizard opens on its defaults; only the ODBC test turns it on to start
        // from the setting saved under kLastSetting.
        dialog_.LoadLastSetting = false;
        dialog_.ShowProgress = false;
    }

    // Builds a file name inside the temporary directory, which is removed together with everything
    // in it when the fixture is destroyed.
    QString Path(const QString& name) const { return QDir(dir_.path()).filePath(name); }
    // Writes the bytes exactly as given, so the CRLF line ends in the tests' literals reach the
    // file unchanged.
    QString Write(const QString& name, const QByteArray& bytes) const {
        QFile f(Path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // Returns the full path, which is what the tests type into the wizard's file name box.
        return f.fileName();
    }
    // A file written by Python's csv module (CRLF line ends) from rows given
    // as a Python list, with the writer's `options` (e.g. "delimiter='\\t'").
    QString WriteCsv(const QString& name, const QString& rows, const QString& options = {}) {
        // The rows text is spliced into the script as a Python literal, while the path goes in as
        // the script's first argument.
        const QString file = Path(name);
        // newline='' keeps Python from translating the csv writer's own CRLF line ends; the writer
        // quotes any value that holds the delimiter, a quote or a line break, and it doubles the
        // quotes inside it.
        RunPython(
            "import csv, sys\n"
            "with open(sys.argv[1], 'w', newline='', encoding='utf-8') as f:\n"
            "    csv.writer(f" +
                (options.isEmpty() ? QString() : ", " + options) + ").writerows(" + rows + ")\n",
            {file});
        return file;
    }
    // Runs the import component with the wizard driven by `step`; the wizard
    // is cancelled afterwards when the step leaves it open.
    bool Run(const std::function<void(TFrmDBImport&)>& step) {
        // The watch has to be armed before ExecuteImport, because the wizard's modal loop blocks
        // until it closes; `step` runs inside that loop.
        auto watch = WhenModalShows<TFrmDBImport>([&](TFrmDBImport* w) {
            step(*w);
            // Closing a wizard that the step left open lets ExecuteImport return instead of
            // waiting forever.
            if (w->isVisible()) ClickOn(w->BtnCancel);
        });
        const bool imported = quenadmin::ExecuteImport(dialog_, nullptr);
        // Checks that exactly one wizard was shown; a check that failed before any wizard opened
        // would show 0 here.
        EXPECT_EQ(watch.Shown(), 1);
        return imported;
    }
    // Reads a query's rows as text through the test's own connection, after the import has
    // finished.
    QList<QStringList> Rows(const QString& sql) {
        TOEReader r(*db_);
        r.SetSQL(sql);
        r.Open();
        QList<QStringList> rows;
        while (r.Next()) {
            QStringList row;
            // Each value is trimmed, so blank padding doesn't count and an empty value can't be
            // told from a NULL here; tests that need either one use a coalesce or a separate
            // query.
            for (int i = 0; i < r.ColumnCount(); ++i) row << r.AsString(i).trimmed();
            rows << row;
        }
        return rows;
    }

    // Declared first so that it is destroyed last: the connection, the data area and the dialog
    // all go before the directory and the settings file in it.
    QTemporaryDir dir_;
    std::unique_ptr<TestDataArea> area_;
    std::unique_ptr<THdbc> db_;
    // dialog_ points at target_ and target_ points at db_'s connection; because members are
    // destroyed in reverse order, neither pointer outlives what it points to.
    TImportDataSet target_;
    TDBImportDialog dialog_;
};

TEST_P(ImportWizard, DelimitedFileMappedColumnByColumn) {
    // The second value holds a comma inside quotes, the third doubles its quotes, and the last
    // record ends with an empty city field.
    const QString file =
        Write("clients.csv",
              "T01,\"Acme, Inc.\",Paris\r\nT02,Bolt & Co,Lyon\r\nT03,\"Cogs \"\"R\"\" Us\",\r\n");
    // Turned on only in this test, so one import runs with its progress display.
    dialog_.ShowProgress = true;
    ui::ScriptedAnswerer answers;
    const bool imported = Run([&](TFrmDBImport& w) {
        EXPECT_EQ(w.NbkFormats->currentWidget(), w.IdxSelectTypePage);
        EXPECT_EQ(ItemTexts(w.CBoxTypeFormat), FormatNames());
        // Both buttons stay disabled until a file has been given.
        EXPECT_FALSE(w.BtnNext->isEnabled());
        EXPECT_FALSE(w.BtnPrev->isEnabled());
        // Typing the name is enough for the wizard to read the file and guess its format, with no
        // Browse needed.
        TypeText(w.EdtFileName, file);
        EXPECT_EQ(w.CBoxTypeFormat->currentText(), "Variable length records (delimited fields)");
        EXPECT_EQ(w.LblPreview->text(), "File preview  :");
        ASSERT_EQ(w.PreviewGrid->rowCount(), 3);
        // The first page previews whole lines, with no splitting into fields.
        EXPECT_EQ(w.PreviewGrid->item(1, 0)->text(), "T02,Bolt & Co,Lyon");
        EXPECT_TRUE(w.BtnNext->isEnabled());
        EXPECT_TRUE(w.BtnFinish->isEnabled());  // the fields in their order

        ClickOn(w.BtnNext);
        ASSERT_EQ(w.NbkFormats->currentWidget(), w.IdxVarPage);
        EXPECT_TRUE(w.CBoxComma->isChecked());
        // The delimited page's grid has 100 columns, whatever the number of fields the file has.
        EXPECT_EQ(w.PreviewGrid->columnCount(), 100);
        EXPECT_EQ(w.PreviewGrid->item(0, 1)->text(), "Acme, Inc.");
        EXPECT_EQ(w.PreviewGrid->item(2, 1)->text(), "Cogs \"R\" Us");
        // Unticking the only separator leaves one field per line, as the next check shows; ticking
        // it again brings the comma back.
        Tick(w.CBoxComma);  // no separator: one field per line
        EXPECT_EQ(w.PreviewGrid->item(1, 0)->text(), "T02,Bolt & Co,Lyon");
        Tick(w.CBoxComma);
        EXPECT_EQ(w.Setting().separators, ",");

        ClickOn(w.BtnNext);
        ASSERT_EQ(w.NbkFormats->currentWidget(), w.IdxLastPage);
        EXPECT_FALSE(w.BtnNext->isEnabled());
        // The default mapping gives the file's columns the table's fields in table order, so the
        // third column goes to ad1 until it is changed.
        EXPECT_EQ(Headers(w.PreviewGrid, 3), QStringList({"code", "clname", "ad1"}));
        EXPECT_EQ(w.ComBoxDBFields->currentText(), "code");
        EXPECT_EQ(ItemTexts(w.ComBoxDBFields).mid(w.ComBoxDBFields->count() - 2),
                  QStringList({"Ignored", "Ignore all"}));
        // With every column ignored, nothing is mapped, so both Finish and saving a setting are
        // refused.
        Choose(w.ComBoxDBFields, "Ignore all");
        EXPECT_EQ(Headers(w.PreviewGrid, 100), QStringList(100, "Ignored"));
        EXPECT_FALSE(w.BtnFinish->isEnabled());
        EXPECT_FALSE(w.BtnSaveSetting->isEnabled());
        const QStringList fields = {"code", "clname", "city"};
        // Each column shows Ignored before it is mapped, because Ignore all reached all 100
        // columns.
        for (int c = 0; c < fields.size(); ++c) {
            ClickColumn(w, c);
            EXPECT_EQ(w.CurrentColumn(), c);
            EXPECT_EQ(w.ComBoxDBFields->currentText(), "Ignored");
            Choose(w.ComBoxDBFields, fields[c]);
        }
        ClickColumn(w, 0);  // the first column shows its field like the others
        EXPECT_EQ(w.ComBoxDBFields->currentText(), "code");
        // The fourth column keeps Ignored, so the file's three fields go to code, clname and city
        // and ad1 stays empty.
        EXPECT_EQ(Headers(w.PreviewGrid, 4), QStringList({"code", "clname", "city", "Ignored"}));
        EXPECT_FALSE(w.ComBoxDateType->isVisible());
        EXPECT_TRUE(w.BtnFinish->isEnabled());
        EXPECT_TRUE(w.BtnSaveSetting->isEnabled());
        // Lets pending layout and paint events run so the screenshot shows the finished page.
        QCoreApplication::processEvents();
        SaveScreenshot(&w, "import_wizard_mapping");

        // The scripted answerer takes the summary box that Finish shows; Summary(3) is the text
        // expected for three records.
        ClickOn(w.BtnFinish);
        EXPECT_EQ(answers.Texts(), QStringList{Summary(3)});
    });
    EXPECT_TRUE(imported);
    EXPECT_EQ(
        Rows("select code, clname, city, ad1 from qxclient where code like 'T%' order by code"),
        QList<QStringList>({{"T01", "Acme, Inc.", "Paris", ""},
                            {"T02", "Bolt & Co", "Lyon", ""},
                            {"T03", "Cogs \"R\" Us", "", ""}}));
    // Finish keeps the file and the setting it ran with.
    TIniFile ini(Path("import.ini"));
    // Finish stores the file's path in the settings file, where the next run can offer it again.
    EXPECT_EQ(ini.ReadString("general", "LastFile", ""), file);
    EXPECT_TRUE(ini.ValueExists("settings", kLastSetting));
    // The setting that Finish keeps under kLastSetting is not among the settings that ListSettings
    // names.
    EXPECT_TRUE(ListSettings(ini).isEmpty());
    EXPECT_EQ(ini.ReadInteger(kLastSetting, "nbFields", 0), 3);
    // Fields are counted from 0, so Field2 is the third column, which was mapped to city.
    EXPECT_EQ(ini.ReadString(kLastSetting, "Field2", ""), "city");
}

TEST_P(ImportWizard, FixedWidthFromASavedSettingAndSavedAgain) {
    const QString file =
        Write("clients.txt", "T10 Alpha Ltd Paris\r\nT11 Beta SA   Lyon\r\nT12 Gamma     Nice\r\n");
    {
        TIniFile ini(Path("import.ini"));
        TImportSetting s;
        s.typeFormat = Fixed;
        // A marker between characters 4 and 14 splits "T11 Beta SA   Lyon" into "T11 ", "Beta SA
        // " and "Lyon".
        s.breaks = {4, 14};
        s.columns[0] = {"code", -1, 1, 99};  // places the markers give again
        s.columns[1] = {"clname", -1, 99, 1};
        s.columns[2] = {"city", -1, 0, 0};
        // The setting is stored before the wizard opens, so the settings dialog has exactly one
        // entry to offer.
        SaveImportSetting(ini, "Fixed clients", s);
        ASSERT_TRUE(ini.Save());
    }
    dialog_.ImportCaption = "Import";
    ui::ScriptedAnswerer answers;
    Run([&](TFrmDBImport& w) {
        EXPECT_EQ(w.windowTitle(), "Import");
        TypeText(w.EdtFileName, file);
        // The settings dialog is modal too, so its watch is armed before BtnSettings is clicked.
        auto pick = WhenModalShows<TFrmImpSettings>([](TFrmImpSettings* d) {
            ASSERT_EQ(d->LBoxSettings->count(), 1);
            ClickOn(d->LBoxSettings->viewport(),
                    d->LBoxSettings->visualItemRect(d->LBoxSettings->item(0)).center());
            ClickOn(d->BtnOpen);
        });
        ClickOn(w.BtnSettings);
        // Opening a named setting adds its name to the caption after the ImportCaption.
        EXPECT_EQ(w.windowTitle(), "Import - Fixed clients");
        EXPECT_EQ(w.CBoxTypeFormat->currentText(), "Fixed length records (aligned fields)");

        ClickOn(w.BtnNext);
        ASSERT_EQ(w.NbkFormats->currentWidget(), w.IdxFixPage);
        // The fixed-width page shows its own grid in place of the shared preview grid.
        EXPECT_TRUE(w.FixedPreviewGrid->isVisible());
        EXPECT_FALSE(w.PreviewGrid->isVisible());
        // The markers come from the setting's breaks, not from a fresh guess over the file.
        EXPECT_EQ(w.Markers().Positions(), QList<int>({4, 14}));
        QCoreApplication::processEvents();  // the grid takes the preview's room
        SaveScreenshot(&w, "import_wizard_markers");

        ClickOn(w.BtnNext);
        ASSERT_EQ(w.NbkFormats->currentWidget(), w.IdxLastPage);
        ASSERT_EQ(w.PreviewGrid->columnCount(), 3);
        EXPECT_EQ(Headers(w.PreviewGrid, 3), QStringList({"code", "clname", "city"}));
        // The middle column keeps its trailing blanks in the preview; the stored rows lose them,
        // as the final check shows.
        EXPECT_EQ(w.PreviewGrid->item(1, 1)->text(), "Beta SA   ");
        // The offsets and lengths come from the markers: the break at 4 gives offset 5 (counted
        // from 1) and the break at 14 gives length 14 - 4 = 10.
        EXPECT_EQ(w.Setting().columns[1].offset, 5);
        EXPECT_EQ(w.Setting().columns[1].length, 10);
        ClickOn(w.BtnFinish);
        EXPECT_EQ(answers.Texts(), QStringList{Summary(3)});

        // An empty name, and one the settings file could not give back, are
        // refused and asked again.
        std::optional<ModalWatch> again, third;
        // Each dialog's watch must exist before that dialog opens, so the second is armed inside
        // the first one's handler before Return is pressed, and the third inside the second's.
        auto first = WhenModalShows<QInputDialog>([&](QInputDialog* d) {
            EXPECT_EQ(d->windowTitle(), "New Setting");
            EXPECT_EQ(d->labelText(), "Type in the name of the new setting:");
            EXPECT_EQ(d->textValue(), "Fixed clients");
            // The second answer starts with '[' and is refused; the third one is accepted.
            again.emplace(WhenModalShows<QInputDialog>([&](QInputDialog* d2) {
                third.emplace(WhenModalShows<QInputDialog>([](QInputDialog* d3) {
                    QLineEdit* edit = d3->findChild<QLineEdit*>();
                    edit->selectAll();
                    TypeText(edit, "Clients by width");
                    PressKey(edit, Qt::Key_Return);
                }));
                // Typed without selecting first, so this relies on the refused empty name leaving
                // the box empty.
                TypeText(d2->findChild<QLineEdit*>(), "[Clients]");
                PressKey(d2->findChild<QLineEdit*>(), Qt::Key_Return);
            }));
            QLineEdit* edit = d->findChild<QLineEdit*>();
            edit->selectAll();
            PressKey(edit, Qt::Key_Delete);
            PressKey(edit, Qt::Key_Return);
        });
        // The name dialog opens with the current setting's name already in it, as the first
        // handler checks.
        ClickOn(w.BtnSaveSetting);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->Shown(), 1);
        ASSERT_TRUE(third);
        EXPECT_EQ(third->Shown(), 1);
        // The last two scripted answers are the two refusals, in the order in which the names were
        // given.
        EXPECT_EQ(answers.Texts().mid(answers.Texts().size() - 2),
                  QStringList({"You must type at least 1 caracter.",
                               "A setting name cannot contain '=' or begin with ';' or '['."}));
        EXPECT_EQ(w.windowTitle(), "Import - Clients by width");
        EXPECT_EQ(w.SettingName(), "Clients by width");
        TIniFile saved(Path("import.ini"));
        EXPECT_EQ(ListSettings(saved), QStringList({"Fixed clients", "Clients by width"}));
        // Columns are numbered from 0 in the saved keys too: Offset1 and Length1 belong to the
        // middle column, and Break1 is the second marker.
        EXPECT_EQ(saved.ReadInteger("Clients by width", "Offset1", 0), 5);
        EXPECT_EQ(saved.ReadInteger("Clients by width", "Length1", 0), 10);
        EXPECT_EQ(saved.ReadInteger("Clients by width", "nbBreaks", 0), 2);
        EXPECT_EQ(saved.ReadInteger("Clients by width", "Break1", 0), 14);

        // Deleting the setting the caption names takes its name off.
        auto drop = WhenModalShows<TFrmImpSettings>([](TFrmImpSettings* d) {
            ASSERT_EQ(d->LBoxSettings->count(), 2);
            ClickOn(d->LBoxSettings->viewport(),
                    d->LBoxSettings->visualItemRect(d->LBoxSettings->item(1)).center());
            ClickOn(d->BtnDelete);
            ClickOn(d->BtnClose);
        });
        // Item 1 is the setting saved just now, whose name is in the caption, so deleting it takes
        // the caption back to plain "Import".
        ClickOn(w.BtnSettings);
        EXPECT_EQ(w.windowTitle(), "Import");
    });
    // The trimmed rows come from the import that Finish ran with the markers at 4 and 14.
    EXPECT_EQ(
        Rows("select code, clname, city from qxclient where code like 'T%' order by code"),
        QList<QStringList>(
            {{"T10", "Alpha Ltd", "Paris"}, {"T11", "Beta SA", "Lyon"}, {"T12", "Gamma", "Nice"}}));
    // Only the setting that was there before the test remains, because the one added during the
    // test was deleted.
    EXPECT_EQ(ListSettings(TIniFile(Path("import.ini"))), QStringList{"Fixed clients"});
}

TEST_P(ImportWizard, HtmlRowsWithTheDefaultMapping) {
    // Both records use entities, and the rows have two cells each.
    const QString file = Write("clients.htm",
                               "<TR><TD>T20</TD><TD>Nuts &amp; Bolts</TD></TR>\r\n"
                               "<TR><TD>T21</TD><TD>a &lt;b&gt;</TD></TR>\r\n");
    ui::ScriptedAnswerer answers;
    Run([&](TFrmDBImport& w) {
        TypeText(w.EdtFileName, file);
        // Changing the format keeps the lines already read, so the preview doesn't need the file
        // to be read again.
        Pick(w.CBoxTypeFormat, "HTML Tags");
        EXPECT_EQ(w.PreviewGrid->rowCount(), 2);  // the lines read stay
        ClickOn(w.BtnNext);
        ASSERT_EQ(w.NbkFormats->currentWidget(), w.IdxLastPage);
        EXPECT_EQ(w.PreviewGrid->item(0, 1)->text(), "Nuts & Bolts");
        EXPECT_EQ(w.PreviewGrid->item(1, 2), nullptr);  // the row's end closes no cell
        // The HTML format has no page of its own, so Prev on the mapping page goes straight back
        // to the first page.
        ClickOn(w.BtnPrev);
        EXPECT_EQ(w.NbkFormats->currentWidget(), w.IdxSelectTypePage);
        // Finish on the first page imports with the default mapping, as the stored rows show; the
        // wizard stays open for the checks that follow.
        ClickOn(w.BtnFinish);

        // A database source is chosen from its tables; back to a text
        // format, the file is read and its layout guessed again.
        Pick(w.CBoxTypeFormat, "Access");
        // A database source replaces the file name box with a table list, which stays disabled and
        // keeps Next off until a database is chosen.
        EXPECT_EQ(w.BtnBrowseFiles->text(), "&Database...");
        EXPECT_FALSE(w.EdtFileName->isVisible());
        EXPECT_TRUE(w.lstTables->isVisible());
        EXPECT_FALSE(w.lstTables->isEnabled());
        EXPECT_FALSE(w.BtnNext->isEnabled());
        EXPECT_EQ(w.LblPreview->text(), "Table preview");
        // Going back to a text format reads the typed file again, so the two-row preview returns.
        Pick(w.CBoxTypeFormat, "Variable length records (delimited fields)");
        EXPECT_EQ(w.Setting().typeFormat, Delimited);  // as guessed
        EXPECT_EQ(w.BtnBrowseFiles->text(), "&Browse...");
        EXPECT_TRUE(w.EdtFileName->isVisible());
        EXPECT_TRUE(w.BtnNext->isEnabled());
        EXPECT_EQ(w.PreviewGrid->rowCount(), 2);
    });
    // Only one summary is given, because Finish ran only once.
    EXPECT_EQ(answers.Texts(), QStringList{Summary(2)});
    EXPECT_EQ(Rows("select code, clname, ad1 from qxclient where code like 'T%' order by code"),
              QList<QStringList>({{"T20", "Nuts & Bolts", ""}, {"T21", "a <b>", ""}}));
}

// A CSV file as Python's csv module (and a spreadsheet) writes it: CRLF
// line ends and a value with a line break inside its quotes.
TEST_P(ImportWizard, ACrLfFileWithAQuotedLineBreakKeepsEveryValue) {
    // Python's \n goes inside a quoted value, while records end in CRLF; the second value has both
    // a comma and quotes.
    const QString file = WriteCsv("clients.csv",
                                  "[['T40', 'Line A\\nLine B', 'Paris'], ['T41', 'Bolt, \"Co\"', "
                                  "'Lyon'], ['T42', 'Cogs', '']]");
    ui::ScriptedAnswerer answers;
    Run([&](TFrmDBImport& w) {
        TypeText(w.EdtFileName, file);
        // The record separator is guessed as CRLF, so the lone LF inside the quotes doesn't end a
        // record.
        EXPECT_EQ(w.Setting().recSeparator, kRecCrLf);
        // Three rows: the quoted line break stays inside its value.
        EXPECT_EQ(w.PreviewGrid->rowCount(), 3);
        ClickOn(w.BtnFinish);
    });
    EXPECT_EQ(answers.Texts(), QStringList{Summary(3)});
    EXPECT_EQ(Rows("select code, clname, ad1, city from qxclient where code like 'T%' order by "
                   "code"),
              QList<QStringList>({{"T40", "Line A\nLine B", "Paris", ""},
                                  {"T41", "Bolt, \"Co\"", "Lyon", ""},
                                  {"T42", "Cogs", "", ""}}));
    // Rows can't tell NULL from empty, so this count checks that the empty third field of T42
    // became NULL in ad1.
    EXPECT_EQ(SelectValue(*db_, "select count(*) from qxclient where ad1 is null and code = 'T42'")
                  .toInt(),
              1);
}

// A tab-separated file as Python's csv module writes it, with a line break
// inside a quoted value: the comma is guessed, and once the separators are
// set right the preview reads its records again, the break inside the value.
TEST_P(ImportWizard, TheDelimitedPageReadsItsRecordsAgainWhenTheSeparatorsChange) {
    // The tab delimiter is passed to the csv writer, which quotes the first value because it holds
    // quotes and a CRLF.
    const QString file = WriteCsv("clients.tsv",
                                  "[['T50', 'He said \"hi\", then\\r\\nleft', 'Paris'], "
                                  "['T51', 'Bolt', 'Lyon']]",
                                  "delimiter='\\t'");
    ui::ScriptedAnswerer answers;
    Run([&](TFrmDBImport& w) {
        TypeText(w.EdtFileName, file);
        ClickOn(w.BtnNext);
        ASSERT_EQ(w.NbkFormats->currentWidget(), w.IdxVarPage);
        // The comma inside the quoted value makes the comma the guessed separator.
        EXPECT_EQ(w.Setting().separators, ",");
        EXPECT_EQ(w.PreviewGrid->rowCount(), 3);  // cut at the break, as the comma reads it
        // Unticking the comma and ticking tab leaves tab as the only separator, and the preview is
        // read again.
        Tick(w.CBoxComma);
        Tick(w.CBoxTab);
        EXPECT_EQ(w.Setting().separators, "\t");
        // Read with tabs, the quoted CRLF stays in its value, which joins the three pieces back
        // into two records.
        ASSERT_EQ(w.PreviewGrid->rowCount(), 2);
        EXPECT_EQ(w.PreviewGrid->item(0, 1)->text(), "He said \"hi\", then\r\nleft");
        EXPECT_EQ(w.PreviewGrid->item(1, 2)->text(), "Lyon");
        QCoreApplication::processEvents();
        SaveScreenshot(&w, "import_wizard_tab_separated");
        ClickOn(w.BtnFinish);
    });
    EXPECT_EQ(answers.Texts(), QStringList{Summary(2)});
    EXPECT_EQ(Rows("select code, clname, ad1 from qxclient where code like 'T%' order by code"),
              QList<QStringList>(
                  {{"T50", "He said \"hi\", then\r\nleft", "Paris"}, {"T51", "Bolt", "Lyon"}}));
}

// Same as the parent fixture, but it imports into a table made by the test, whose defaults and
// constraints are known.
class ImportWizardStock : public ImportWizard {
protected:
    void SetUp() override {
        ImportWizard::SetUp();
        // qty defaults to 7, city defaults to 'Paris' and takes no NULL, and code is the primary
        // key, so duplicates are refused.
        db_->ExecSQL(
            "create table stock (code varchar(10) not null primary key, name varchar(40), "
            "qty integer default 7, city varchar(20) default 'Paris' not null, note varchar(20))");
        target_ = {db_.get(), "stock"};
    }
    // coalesce shows a NULL as 'NULL' or -1, so the trimming in Rows can't hide it.
    QList<QStringList> Stock() {
        return Rows(
            "select code, coalesce(name, 'NULL'), coalesce(qty, -1), city, coalesce(note, 'NULL') "
            "from stock order by code");
    }
};

// Appending, a record narrower than the mapping leaves the fields it lacks
// to the table's defaults, as an insert that does not name them.
TEST_P(ImportWizardStock, ANarrowRecordLeavesTheFieldsItLacksToTheirDefaults) {
    // S2 has two fields and S3 has three; S4 has an empty qty and an empty note.
    const QString file =
        WriteCsv("stock.csv",
                 "[['S1', 'Nuts', '3', 'Lyon', 'x'], ['S2', 'Bolts'], ['S3', 'Cogs', '5'], "
                 "['S4', 'Pins', '', 'Oslo', '']]");
    ui::ScriptedAnswerer answers;
    Run([&](TFrmDBImport& w) {
        TypeText(w.EdtFileName, file);
        // On a new table the wizard appends records by default.
        EXPECT_TRUE(w.Setting().appendRecords);
        ClickOn(w.BtnFinish);
    });
    EXPECT_EQ(answers.Texts(), QStringList{Summary(4)});
    // An empty field is a value: NULL where the column takes it.
    EXPECT_EQ(Stock(), QList<QStringList>({{"S1", "Nuts", "3", "Lyon", "x"},
                                           {"S2", "Bolts", "7", "Paris", "NULL"},
                                           {"S3", "Cogs", "5", "Paris", "NULL"},
                                           {"S4", "Pins", "-1", "Oslo", "NULL"}}));
}

// A fixed-width file as another tool writes it (Python's format here): texts
// on the left with blanks inside them, numbers on the right, a date with
// its time. The wizard's guess keeps each value whole.
TEST_P(ImportWizardStock, AFixedWidthFileOfAnotherToolKeepsValuesWithBlanks) {
    // The format string gives columns 4, 16 and 6 wide, then two blanks, then 10, then the date;
    // for example "S1  " followed by "Nuts and bolts  ".
    const QString file = Path("stock.txt");
    RunPython(
        "import sys\n"
        "rows = [('S1', 'Nuts and bolts', 3, 'New York', '05/03/2026 10:15'),\n"
        "        ('S2', 'Cogs', 1250, 'Oslo', '06/03/2026 08:00'),\n"
        "        ('S3', 'Big red pins', 40, 'Le Mans', '')]\n"
        "with open(sys.argv[1], 'w', newline='\\r\\n', encoding='utf-8') as f:\n"
        "    for r in rows:\n"
        "        f.write('%-4s%-16s%6d  %-10s%s\\n' % r)\n",
        {file});
    ui::ScriptedAnswerer answers;
    Run([&](TFrmDBImport& w) {
        TypeText(w.EdtFileName, file);
        EXPECT_EQ(w.CBoxTypeFormat->currentText(), "Fixed length records (aligned fields)");
        // The widest number, 1250, starts at 22 inside the right-aligned field at 20..25, so the
        // break falls there; 28 is after the two blanks and 38 is where the date starts.
        EXPECT_EQ(w.Markers().Positions(), QList<int>({4, 22, 28, 38}));
        ClickOn(w.BtnFinish);
    });
    EXPECT_EQ(answers.Texts(), QStringList{Summary(3)});
    // Blanks inside "Nuts and bolts" and "New York" don't split a value, and S3's empty date
    // becomes NULL.
    EXPECT_EQ(Stock(),
              QList<QStringList>({{"S1", "Nuts and bolts", "3", "New York", "05/03/2026 10:15"},
                                  {"S2", "Cogs", "1250", "Oslo", "06/03/2026 08:00"},
                                  {"S3", "Big red pins", "40", "Le Mans", "NULL"}}));
}

// The questions about a record name the file's line where it begins: the
// line breaks inside a quoted value are lines of the file.
TEST_P(ImportWizardStock, QuestionsNameTheFilesOwnLine) {
    // S1's name spans three lines of the file, S2 has a text qty, and the third record repeats the
    // key S1.
    const QString file =
        WriteCsv("stock.csv",
                 "[['S1', 'two\\r\\nline\\r\\nbreaks', '3', 'Lyon', 'x'], "
                 "['S2', 'Bolts', 'many', 'Nice', 'y'], ['S1', 'Again', '5', 'Oslo', 'z'], "
                 "['S4', 'Pins', '6', 'Rome', 'w']]");
    ui::ScriptedAnswerer answers;
    Run([&](TFrmDBImport& w) {
        TypeText(w.EdtFileName, file);
        ClickOn(w.BtnFinish);
    });
    const QStringList texts = answers.Texts();
    ASSERT_EQ(texts.size(), 3) << texts.join("\n").toStdString();
    EXPECT_TRUE(texts[0].startsWith("Error at line 4, Field 'qty' : \r\n"))
        << texts[0].toStdString();
    EXPECT_TRUE(texts[1].startsWith("Error at line 5 : \r\n")) << texts[1].toStdString();
    EXPECT_EQ(texts[2], Summary(2, 2));
    // Only the first S1 and S4 reach the table; the refused records leave nothing behind.
    EXPECT_EQ(Stock(), QList<QStringList>({{"S1", "two\r\nline\r\nbreaks", "3", "Lyon", "x"},
                                           {"S4", "Pins", "6", "Rome", "w"}}));
}

// Finish on the first page of a fixed-width file imports the columns the
// guessed markers give, as the mapping page would, without their padding.
TEST_P(ImportWizard, FixedWidthFinishedOnTheFirstPage) {
    const QString file = Write(
        "clients.txt", "TXA  Acme      Paris\r\nTXB  Bolt      Lyon \r\nTXC  Cogs      Nice \r\n");
    ui::ScriptedAnswerer answers;
    Run([&](TFrmDBImport& w) {
        TypeText(w.EdtFileName, file);
        EXPECT_EQ(w.CBoxTypeFormat->currentText(), "Fixed length records (aligned fields)");
        // The markers fall where the second and third columns start after their blanks: 5 for
        // "Acme" and 15 for "Paris".
        EXPECT_EQ(w.Markers().Positions(), QList<int>({5, 15}));
        ClickOn(w.BtnFinish);
    });
    // The concatenation is read as one value, so the trimming in Rows can't hide any padding left
    // around code, clname or ad1.
    EXPECT_EQ(answers.Texts(), QStringList{Summary(3)});
    // Not trimmed here: the values as they are kept.
    EXPECT_EQ(Rows("select '<' || code || '|' || clname || '|' || ad1 || '>' from qxclient where "
                   "code like 'T%' order by code"),
              QList<QStringList>({{"<TXA|Acme|Paris>"}, {"<TXB|Bolt|Lyon>"}, {"<TXC|Cogs|Nice>"}}));
}

// A setting may not take the name of one of the settings file's own
// sections: the name is refused and asked again, the file's own entries stay.
TEST_P(ImportWizard, SettingNamesOfTheFilesOwnSectionsAreRefused) {
    const QString file = Write("clients.csv", "T60,Acme\r\n");
    {
        // Prepares a last file and a named setting, so the wizard opens on that file and the file
        // already has a setting section.
        TIniFile ini(Path("import.ini"));
        SetLastFile(ini, file);
        SaveImportSetting(ini, "alpha", TImportSetting{});
        ASSERT_TRUE(ini.Save());
    }
    ui::ScriptedAnswerer answers;
    // The second name has a leading blank, and the refusal message quotes it without the blank.
    QStringList names = {"General", " settings", "beta"};
    // A std::list never moves its elements as it grows, so each watch stays where it was armed
    // while more are added.
    std::list<ModalWatch> watches;
    std::function<void()> answerNext = [&] {
        if (names.isEmpty()) return;
        const QString name = names.takeFirst();
        // `name` is captured by value because `names` changes before the handler runs.
        watches.push_back(WhenModalShows<QInputDialog>([&, name](QInputDialog* d) {
            // Arms the watch for the next name dialog before this one is answered, since a refusal
            // opens the next dialog at once.
            answerNext();
            QLineEdit* edit = d->findChild<QLineEdit*>();
            edit->selectAll();
            TypeText(edit, name);
            PressKey(edit, Qt::Key_Return);
        }));
    };
    // Arms the first watch before the wizard opens.
    answerNext();
    Run([&](TFrmDBImport& w) {
        // The file saved as the last file is put in the file name box when the wizard opens.
        EXPECT_EQ(w.EdtFileName->text(), file);  // the last file
        ClickOn(w.BtnNext);
        ClickOn(w.BtnNext);
        ASSERT_TRUE(w.BtnSaveSetting->isEnabled());
        ClickOn(w.BtnSaveSetting);
    });
    EXPECT_TRUE(names.isEmpty());
    // "General" is refused even though the section is read as "general" elsewhere, so the check
    // for the file's own entries ignores case.
    EXPECT_EQ(answers.Texts(),
              QStringList({"The settings file keeps its own entries under the name \"General\": "
                           "choose another name.",
                           "The settings file keeps its own entries under the name \"settings\": "
                           "choose another name."}));
    const TIniFile saved(Path("import.ini"));
    // The first two names left the file as it was; only beta was added.
    EXPECT_EQ(ListSettings(saved), QStringList({"alpha", "beta"}));
    EXPECT_EQ(LastFile(saved), file);
}

TEST_P(ImportWizard, DBaseTableWithADateColumn) {
    // Written with the platform's dBase writer, so the test doesn't depend on a file kept on disk.
    const QString file = Path("CALLS.DBF");
    {
        TDbfWriter w;
        w.Create(file, {{"CALLNUM", TWriterField::Long, 9},
                        {"OPENED", TWriterField::DateTime},
                        {"PROBLEM", TWriterField::Memo},
                        {"STAT", TWriterField::Text, 1}});
        // The memo value holds a CRLF.
        w.Append({9001, QDateTime(QDate(2026, 3, 5), QTime()), "Printer\r\njams", "O"});
        w.Append({9002, QDateTime(QDate(2026, 12, 31), QTime()), "No mail", "C"});
        w.Close();
    }
    QFile whole(file);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    // A file of only the first 40 bytes, which stops inside the header.
    const QString broken = Write("BROKEN.DBF", whole.read(40));  // cut inside the header
    target_.table = "qxcalls";
    ui::ScriptedAnswerer answers;
    Run([&](TFrmDBImport& w) {
        // The error box comes as soon as the name is typed, before any page change.
        TypeText(w.EdtFileName, broken);
        EXPECT_EQ(answers.Texts(),
                  QStringList{"Error in accessing table BROKEN.DBF, bad table or locked by "
                              "another user."});
        // The broken table leaves an empty preview and keeps Next off.
        EXPECT_EQ(w.PreviewGrid->columnCount(), 0);
        EXPECT_FALSE(w.BtnNext->isEnabled());
        answers.Clear();
        w.EdtFileName->clear();
        TypeText(w.EdtFileName, file);
        EXPECT_EQ(w.CBoxTypeFormat->currentText(), "DBase");
        EXPECT_EQ(w.LblPreview->text(), "Table preview");
        EXPECT_EQ(Headers(w.PreviewGrid, 4), QStringList({"CALLNUM", "OPENED", "PROBLEM", "STAT"}));
        // The memo's CR and LF each show as a blank, and they are imported the same way.
        EXPECT_EQ(w.PreviewGrid->item(0, 2)->text(), "Printer  jams");
        ClickOn(w.BtnNext);
        ASSERT_EQ(w.NbkFormats->currentWidget(), w.IdxLastPage);
        // The default mapping follows qxcalls' fields in their order, whatever the dBase field
        // names are.
        EXPECT_EQ(Headers(w.PreviewGrid, 4),
                  QStringList({"callnumber", "dateopen", "open_by", "omethod"}));
        ClickColumn(w, 2);
        Choose(w.ComBoxDBFields, "probdesc");
        ClickColumn(w, 3);
        Choose(w.ComBoxDBFields, "stat");
        // A date field shows the setting's date order, then the one chosen.
        ClickColumn(w, 1);
        // The date order box shows only while the current column's field is a date.
        EXPECT_TRUE(w.ComBoxDateType->isVisible());
        Choose(w.ComBoxDBFields, "Ignored");
        EXPECT_FALSE(w.ComBoxDateType->isVisible());
        Choose(w.ComBoxDBFields, "dateopen");
        EXPECT_TRUE(w.ComBoxDateType->isVisible());
        // Mapping a date field starts it on the setting's date order; YMD is then index 2 in the
        // box.
        EXPECT_EQ(w.ComBoxDateType->currentIndex(), w.Setting().dateOrder);
        EXPECT_EQ(w.Setting().columns[1].dateOrder, w.Setting().dateOrder);
        Choose(w.ComBoxDateType, "YMD");
        EXPECT_EQ(w.Setting().columns[1].dateOrder, 2);
        ClickOn(w.BtnFinish);
    });
    // Two records, one per row appended.
    EXPECT_EQ(answers.Texts(), QStringList{Summary(2)});
    EXPECT_EQ(
        Rows("select callnumber, probdesc, stat, open_by from qxcalls where callnumber > 9000 "
             "order by callnumber"),
        QList<QStringList>({{"9001", "Printer  jams", "O", ""}, {"9002", "No mail", "C", ""}}));
    // Only the date part is compared, so whatever time of day the column holds doesn't matter.
    EXPECT_EQ(SelectValue(*db_, "select dateopen from qxcalls where callnumber = 9002")
                  .toDateTime()
                  .date(),
              QDate(2026, 12, 31));
}

TEST_P(ImportWizard, OdbcTableFromTheLastSetting) {
    // A separate SQLite database acts as the ODBC source, with a table name that needs quoting and
    // a second table.
    TestDatabase source(Backend::Sqlite);
    {
        auto s = source.Connect();
        s->ExecSQL("create table \"client list\" (code varchar(10), clname varchar(40))");
        s->ExecSQL("insert into \"client list\" values ('T30', 'Odbc One')");
        s->ExecSQL("insert into \"client list\" values ('T31', 'Odbc Two')");
        s->ExecSQL("create table other (x integer)");
    }
    {
        TIniFile ini(Path("import.ini"));
        TImportSetting s;
        s.typeFormat = Odbc;
        s.columns[0].field = "code";
        s.columns[1].field = "clname";
        // Stored under kLastSetting with type Odbc, so loading it chooses the ODBC format.
        SaveImportSetting(ini, kLastSetting, s);
        ASSERT_TRUE(ini.Save());
    }
    // Loads that setting when the wizard opens.
    dialog_.LoadLastSetting = true;
    // Adds a first page for choosing the target table.
    dialog_.MultiTable = true;
    // The password is kept out of the saved last file, as the checks after the run show.
    dialog_.ConnectString = source.ConnectString() + ";PWD=secret";
    dialog_.ImportTable = "client list";
    // Hiding Paradox leaves six formats in the box.
    dialog_.FilterFileType = [](int format, bool& hide) { hide = format == Paradox; };
    // Tables starting with qxdd are kept out of the target list.
    dialog_.FilterTable = [](const QString& table, bool& hide) { hide = table.startsWith("qxdd"); };
    ui::ScriptedAnswerer answers;
    EXPECT_TRUE(Run([&](TFrmDBImport& w) {
        // The table page first, on the target.
        ASSERT_EQ(w.NbkFormats->currentWidget(), w.IdxSelectTablePage);
        // The table page starts on the target that target_ names.
        EXPECT_EQ(w.LBoxTables->currentItem()->text(), "qxclient");
        EXPECT_FALSE(w.BtnPrev->isEnabled());
        EXPECT_TRUE(w.BtnNext->isEnabled());
        EXPECT_EQ(w.PreviewGrid->horizontalHeaderItem(0)->text(), "code");
        const QStringList tables = ItemTexts(w.LBoxTables);
        EXPECT_TRUE(tables.contains("qxcalls"));
        EXPECT_TRUE(tables.filter("qxdd").isEmpty());
        // Another table becomes the target, with its fields.
        auto clickTable = [&](const QString& name) {
            QListWidgetItem* item = w.LBoxTables->item(int(tables.indexOf(name)));
            // Scrolled into view first, so the item's rectangle lies inside the viewport that is
            // clicked.
            w.LBoxTables->scrollToItem(item);
            ClickOn(w.LBoxTables->viewport(), w.LBoxTables->visualItemRect(item).center());
        };
        // Choosing another table swaps the field list and the grid's headers for that table's
        // fields.
        clickTable("qxcalls");
        EXPECT_EQ(w.TargetTable(), "qxcalls");
        EXPECT_EQ(w.ComBoxDBFields->itemText(0), "callnumber");
        EXPECT_EQ(w.PreviewGrid->horizontalHeaderItem(0)->text(), "callnumber");
        clickTable("qxclient");
        EXPECT_EQ(w.ComBoxDBFields->itemText(0), "code");
        ClickOn(w.BtnNext);
        ASSERT_EQ(w.NbkFormats->currentWidget(), w.IdxSelectTypePage);
        EXPECT_EQ(w.CBoxTypeFormat->currentText(), "ODBC");
        EXPECT_EQ(w.CBoxTypeFormat->count(), 6);
        EXPECT_EQ(w.CBoxTypeFormat->findText("Paradox"), -1);
        EXPECT_FALSE(w.EdtFileName->isVisible());
        EXPECT_TRUE(w.lstTables->isVisible());
        // The source's tables are listed in the same place the file name box would be.
        EXPECT_EQ(ItemTexts(w.lstTables), QStringList({"client list", "other"}));
        EXPECT_EQ(w.lstTables->currentText(), "client list");
        EXPECT_EQ(w.BtnBrowseFiles->text(), "&Connect...");
        EXPECT_EQ(w.LblPreview->text(), "Table preview");
        EXPECT_EQ(w.PreviewGrid->item(1, 1)->text(), "Odbc Two");
        QCoreApplication::processEvents();
        SaveScreenshot(&w, "import_wizard_odbc_source");
        ClickOn(w.BtnNext);
        ASSERT_EQ(w.NbkFormats->currentWidget(), w.IdxLastPage);
        // Two of the five headers asked for exist, so the mapping has just the two fields of the
        // setting.
        EXPECT_EQ(Headers(w.PreviewGrid, 5), QStringList({"code", "clname"}));
        // With a table page, Prev from the mapping page goes back to it.
        ClickOn(w.BtnPrev);  // back to the table page
        EXPECT_EQ(w.NbkFormats->currentWidget(), w.IdxSelectTablePage);
        ClickOn(w.BtnNext);
        // Two Nexts bring the wizard back to the mapping page before Finish.
        ClickOn(w.BtnNext);
        ClickOn(w.BtnFinish);
    }));
    EXPECT_EQ(answers.Texts(), QStringList{Summary(2)});
    EXPECT_EQ(Rows("select code, clname from qxclient where code like 'T%' order by code"),
              QList<QStringList>({{"T30", "Odbc One"}, {"T31", "Odbc Two"}}));
    TIniFile ini(Path("import.ini"));
    const QString last = ini.ReadString("general", "LastFile", "");
    // The last file is the connect string without the password part, and the ODBC table is kept
    // under LastTable.
    EXPECT_TRUE(last.startsWith(source.ConnectString())) << last.toStdString();
    EXPECT_FALSE(last.contains("secret"));
    EXPECT_EQ(ini.ReadString("general", "LastTable", ""), "client list");

    // A source that does not connect is said so; nothing can be chosen.
    answers.Clear();
    // Without the table page, the wizard starts on the format page.
    dialog_.MultiTable = false;
    dialog_.ConnectString = "Driver=NoSuchDriver";
    Run([&](TFrmDBImport& w) {
        // The failed connection gives one error box, titled as ODBC's, and the table list stays
        // empty.
        ASSERT_EQ(answers.Count(ui::Kind::Error), 1);
        EXPECT_EQ(answers.Records()[0].title, "ODBC Error");
        EXPECT_EQ(w.lstTables->count(), 0);
        EXPECT_FALSE(w.BtnNext->isEnabled());
        EXPECT_FALSE(w.BtnFinish->isEnabled());
    });

    // The component's checks come as boxes, and no wizard opens.
    answers.Clear();
    // With no settings file the component refuses before any wizard is made, so Run isn't used.
    dialog_.IniFile.clear();
    EXPECT_FALSE(quenadmin::ExecuteImport(dialog_, nullptr));
    EXPECT_EQ(answers.Texts(), QStringList{"Property IniFile missing"});
    // A target that cannot be read is said so before any page shows.
    answers.Clear();
    dialog_.IniFile = Path("import.ini");
    // The setting file is back, so only the unknown target table makes this run fail.
    target_.table = "nosuchtable";
    EXPECT_FALSE(quenadmin::ExecuteImport(dialog_, nullptr));
    EXPECT_EQ(answers.Count(ui::Kind::Error), 1);
}

// The test names carry the backend's name, taken from NameOf.
INSTANTIATE_TEST_SUITE_P(Backends, ImportWizardStock,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });
// The same two backends for the tests on the application's own tables.
INSTANTIATE_TEST_SUITE_P(Backends, ImportWizard,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
