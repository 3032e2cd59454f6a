// The export wizard's saved settings (saved, listed, opened in another
// wizard, deleted), the last file and setting each Finish keeps, the date
// formats of the advanced parameters, and the preview: made five rows at a
// time, and how its lines differ from the file's.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <optional>

#include "admin/importexport/exportrun.h"
#include "admin/importexport/exportsettingfile.h"
#include "admin/importexport/exportwizardrules.h"
#include "admin/importexport/inifile.h"
#include "admin/importexport/settingsfile.h"
#include "admin/importexport/transfererror.h"
#include "admin/importexport/widgets/frmdbexport.h"
#include "admin/importexport/widgets/frmeadvanceddlg.h"
#include "admin/importexport/widgets/frmsettings.h"
#include "platform/dbf/writercodepage.h"
#include "platform/odbc/hdbc.h"
#include "platform/ui/messages.h"
#include "tests/admin/exportwizard_fixture.h"
#include "tests/support/itemtexts.h"
#include "tests/support/modalwatch.h"
#include "tests/support/screenshot.h"
#include "tests/support/testapp.h"
#include "tests/support/userinput.h"

namespace {

using quenadmin::TFrmDBExport;
using quenadmin::TFrmSettings;

const QStringList kAllFields = {"callnumber", "probdesc", "stat", "dateopen", "cost", "notes"};

// Clicks eight pixels in from the left edge, halfway down, which is where a radio button's or
// check box's indicator sits, rather than at the centre of its label.
void ClickBox(QAbstractButton* b) { ClickOn(b, QPoint(8, b->height() / 2)); }

// Types a name into the setting-name prompt and presses OK.
void AnswerName(QInputDialog* d, const QString& name) {
    auto* edit = d->findChild<QLineEdit*>();
    edit->selectAll();
    PressKey(edit, Qt::Key_Delete);
    if (!name.isEmpty()) TypeText(edit, name);
    ClickOn(d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
}

// The keys of one section of a settings file, in the file's order.
QStringList SectionKeys(const QString& path, const QString& section) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList keys;
    bool inside = false;
    for (const QString& raw : QString::fromUtf8(f.readAll()).split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith(u'[')) {
            // Section names are compared exactly here, so a header written in a different letter
            // case is not matched.
            inside = line == "[" + section + "]";
        } else if (inside && line.contains(u'=')) {
            keys << line.section(u'=', 0, 0);
        }
    }
    return keys;
}

// Each test runs once per backend given to INSTANTIATE_TEST_SUITE_P. The settings file is shared
// by every wizard a test creates, so one wizard's Save or Finish is what the next wizard reads.
class ExportSettings : public ExportCallsTest {
protected:
    void SetUp() override {
        ExportCallsTest::SetUp();
        // Adds a numeric cost column and a text notes column to the calls table. Every row gets
        // 12.75 and a two-line note containing a CRLF and a euro sign, which the later tests use
        // to check quoting, line flattening and code-page conversion.
        CreateCalls({}, ", cost numeric(8,2), notes text",
                    QStringLiteral(", 12.75, 'Line one\r\nLine two \u20AC'"));
        ini_ = Path("transfer.ini");
    }
    // The settings file path and LoadLastSetting are assigned before Prepare(). The tests then
    // check, straight after this call, which file name and setting the wizard has loaded. Progress
    // and summary are switched off so that Finish shows neither of them.
    std::unique_ptr<TFrmDBExport> Wizard(bool loadLastSetting = true) {
        auto w = std::make_unique<TFrmDBExport>(*db_, KindOf(GetParam()), "calls");
        w->IniFile = ini_;
        w->LoadLastSetting = loadLastSetting;
        w->ShowProgress = false;
        w->ShowSummary = false;
        w->Prepare();
        w->show();
        return w;
    }
    // Reads the named file from the test directory as UTF-8 and splits it on CRLF, the record
    // separator used when no other is chosen. A missing file gives an empty list.
    QStringList FileLines(const QString& name) const {
        QFile f(Path(name));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split("\r\n");
    }

    QString ini_;
};

// Sets up a setting in the first wizard: semicolon as separator, and notes excluded. It then saves
// it under a name, opens it in a second wizard and deletes it there.
TEST_P(ExportSettings, SavedListedOpenedInAnotherWizardAndDeleted) {
    auto first = Wizard();
    TFrmDBExport& w = *first;
    EXPECT_TRUE(w.BtnSettings->isVisible());
    EXPECT_TRUE(w.BtnSettings->isEnabled());
    EXPECT_TRUE(w.BtnSaveSetting->isVisible());
    EXPECT_FALSE(w.BtnSaveSetting->isEnabled());  // no file name yet
    TypeText(w.EdtFileName, Path("weekly.txt"));
    EXPECT_TRUE(w.BtnSaveSetting->isEnabled());
    ClickOn(w.BtnNext);
    ClickBox(w.RBtnSemiColon);
    ClickOn(w.BtnNext);
    // The selection is cleared first so that only notes, row 5 of the six fields, is moved out of
    // the selected list.
    w.LBoxSelFields->clearSelection();
    w.LBoxSelFields->item(5)->setSelected(true);  // notes
    ClickOn(w.ExcludeBtn);

    // An empty name, or one the file cannot keep, is refused with a warning
    // and asked again.
    ui::ScriptedAnswerer answers;
    QStringList asked;
    // Each handler registers the watch for the next prompt before it answers the current one.
    // Answering with a bad name makes the wizard warn and ask again within that same click. A
    // watch registered afterwards would miss the repeated dialog.
    std::optional<ModalWatch> retry, lastTry;
    auto watch = WhenModalShows<QInputDialog>([&](QInputDialog* d) {
        asked << d->windowTitle() << d->labelText();
        retry.emplace(WhenModalShows<QInputDialog>([&](QInputDialog* d2) {
            lastTry.emplace(
                WhenModalShows<QInputDialog>([&](QInputDialog* d3) { AnswerName(d3, "Weekly"); }));
            AnswerName(d2, "Week=ly");
        }));
        AnswerName(d, "");
    });
    ClickOn(w.BtnSaveSetting);
    EXPECT_EQ(asked, QStringList({"Save Setting", "Type in the name of the setting:"}));
    // Three prompts in all: the first is answered with an empty name, the second with "Week=ly",
    // and the third with "Weekly", which is accepted.
    ASSERT_EQ(lastTry->Shown(), 1);
    ASSERT_EQ(answers.Count(ui::Kind::Warning), 2);
    EXPECT_EQ(answers.Texts(),
              QStringList({"You must type at least 1 character.",
                           "A setting name cannot contain '=' or begin with ';' or '['."}));
    EXPECT_EQ(w.windowTitle(), "Export Data - Weekly");
    // Twenty-two option keys, then Field0 to Field4 for the five selected fields. There are no
    // Size keys here, while the fixed-width setting in the key-order test below writes Size0 and
    // Size1.
    EXPECT_EQ(SectionKeys(ini_, "Weekly"), QStringList({"TypeFormat",
                                                        "Separator",
                                                        "Delimiter",
                                                        "NbFields",
                                                        "ExportFldNames",
                                                        "ExportHtmlFldNames",
                                                        "ExportHtmlTableName",
                                                        "HtmlTitle",
                                                        "HtmlTemplate",
                                                        "RecFieldSeparator",
                                                        "RecSepOther",
                                                        "MaxLines",
                                                        "OemConvert",
                                                        "Upper",
                                                        "Lower",
                                                        "StartingLine",
                                                        "DateOrder",
                                                        "LeadingZeroes",
                                                        "FourDigits",
                                                        "DateSeparator",
                                                        "TimeSeparator",
                                                        "DecimalSeparator",
                                                        "Field0",
                                                        "Field1",
                                                        "Field2",
                                                        "Field3",
                                                        "Field4"}));
    TIniFile saved(ini_);
    // The semicolon separator is stored as 1; comma, the default, is written as 0 and tab as 3 in
    // the other tests.
    EXPECT_EQ(saved.ReadInteger("Weekly", "Separator", -1), 1);
    EXPECT_EQ(saved.ReadInteger("Weekly", "nbFields", -1), 5);  // keys match in any case

    // Another wizard opens it from "Settings...".
    auto second = Wizard();
    TFrmDBExport& other = *second;
    // Saving a named setting does not change what a new wizard starts with: the second wizard
    // still shows the default title and comma. Only Finish writes the automatic setting.
    EXPECT_EQ(other.windowTitle(), "Export Data");
    EXPECT_TRUE(other.RBtnComma->isChecked());
    auto open = WhenModalShows<TFrmSettings>([&](TFrmSettings* d) {
        EXPECT_EQ(d->windowTitle(), "Export Settings");
        EXPECT_EQ(d->Label1->text(), "Available settings:");
        EXPECT_EQ(ItemTexts(d->LBoxSettings), QStringList({"Weekly"}));
        EXPECT_TRUE(d->BtnOpen->isDefault());
        SaveScreenshot(d, "export_settings");
        DoubleClickOn(d->LBoxSettings->viewport(),
                      d->LBoxSettings->visualItemRect(d->LBoxSettings->item(0)).center());
    });
    ClickOn(other.BtnSettings);
    EXPECT_EQ(open.Shown(), 1);
    EXPECT_EQ(other.windowTitle(), "Export Data - Weekly");
    EXPECT_EQ(other.SettingName(), "Weekly");
    EXPECT_TRUE(other.RBtnSemiColon->isChecked());
    // The five fields that were selected when the setting was saved, with notes left in the
    // available list.
    EXPECT_EQ(ItemTexts(other.LBoxSelFields), kAllFields.mid(0, 5));
    EXPECT_EQ(ItemTexts(other.LBoxAvailFields), QStringList({"notes"}));
    ASSERT_NE(other.PreviewGrid->item(0, 0), nullptr);
    // The preview is rebuilt from the opened setting, so its first row already uses the semicolon
    // separator and a quoted string field.
    EXPECT_TRUE(other.PreviewGrid->item(0, 0)->text().startsWith("1001;\"Printer 1\";"));
    SaveScreenshot(&other, "export_wizard_settings");

    // Delete asks first; No keeps the setting.
    answers.Clear();
    // The first delete prompt is answered No and the second Yes. That is why the list still has
    // one entry after the first click and none after the second.
    answers.Answer({false, true});
    auto remove = WhenModalShows<TFrmSettings>([&](TFrmSettings* d) {
        ClickOn(d->BtnDelete);
        EXPECT_EQ(d->LBoxSettings->count(), 1);
        ClickOn(d->BtnDelete);
        EXPECT_EQ(d->LBoxSettings->count(), 0);
        // With the list empty, Delete and Open are both disabled.
        EXPECT_FALSE(d->BtnDelete->isEnabled());
        EXPECT_FALSE(d->BtnOpen->isEnabled());
        ClickOn(d->BtnClose);
    });
    ClickOn(other.BtnSettings);
    EXPECT_EQ(answers.Texts(),
              QStringList(2, "Are you sure that you want to delete the setting 'Weekly' ?"));
    EXPECT_EQ(answers.Records()[0].kind, ui::Kind::YesNo);
    TIniFile reread(ini_);
    // The deletion removes both the name from the list of settings and its own section from the
    // file.
    EXPECT_TRUE(ListSettings(reread).isEmpty());
    EXPECT_FALSE(reread.SectionExists("Weekly"));
}

// Each case writes a setting section together with its entry in the "settings" section, so it
// appears in the dialog, then tries to open it.
TEST_P(ExportSettings, ASettingThatDoesNotFitIsRefusedAndTheDefaultKept) {
    struct Case {
        QString name;
        QList<QPair<QString, QString>> keys;
        QString message;
    };
    const Case cases[] = {
        {"Other",
         {{"TypeFormat", "1"}, {"nbFields", "2"}, {"Field0", "callnumber"}, {"Field1", "nosuch"}},
         "This setting is incompatible with current table (calls)"},
        {"Broken",
         {{"TypeFormat", "9"}, {"NbFields", "1"}, {"Field0", "stat"}},
         "INI file corrupted"},
    };
    {
        TIniFile ini(ini_);
        for (const Case& c : cases) {
            for (const auto& [key, value] : c.keys) ini.WriteString(c.name, key, value);
            // The list of settings stores each name as a key with an empty value.
            ini.WriteString("settings", c.name, QString());
        }
        ASSERT_TRUE(ini.Save());
    }
    auto wizard = Wizard();
    TFrmDBExport& w = *wizard;
    for (int row = 0; row < 2; ++row) {
        const Case& c = cases[row];
        ui::ScriptedAnswerer answers;
        auto open = WhenModalShows<TFrmSettings>([&](TFrmSettings* d) {
            // Row order in the dialog follows the order in which the sections were written, so row
            // 0 is "Other" and row 1 is "Broken".
            d->LBoxSettings->setCurrentRow(row);
            ClickOn(d->BtnOpen);
        });
        ClickOn(w.BtnSettings);
        ASSERT_EQ(answers.Count(), 1) << c.name.toStdString();
        EXPECT_EQ(answers.Records()[0].kind, ui::Kind::Error);
        EXPECT_EQ(answers.Records()[0].text, c.message);
        // After the error the wizard keeps its untitled default state: delimited format and all
        // six fields.
        EXPECT_EQ(w.windowTitle(), "Export Data");
        EXPECT_EQ(w.Settings().format, TExportFormat::Delimited);
        EXPECT_EQ(ItemTexts(w.LBoxSelFields), kAllFields);
    }
}

// Finish writes two things. The last file name goes under "general" and the current options go
// under an automatic setting. A wizard created later reads both back.
TEST_P(ExportSettings, FinishKeepsTheLastFileAndSettingForTheNextWizard) {
    {
        auto wizard = Wizard();
        TFrmDBExport& w = *wizard;
        TypeText(w.EdtFileName, Path("calls.txt"));
        ClickOn(w.BtnNext);
        ClickBox(w.RBtnTab);
        ClickOn(w.BtnFinish);
        // The tab separator chosen before Finish is the one that appears in the file.
        EXPECT_TRUE(FileLines("calls.txt").first().startsWith("1001\t\"Printer 1\"\t"));
    }
    TIniFile ini(ini_);
    EXPECT_EQ(ini.ReadString("general", "LastFile", QString()), Path("calls.txt"));
    EXPECT_TRUE(SettingListed(ini, "__LastSetting__"));
    // Tab is stored as separator 3.
    EXPECT_EQ(ini.ReadInteger("__LastSetting__", "Separator", -1), 3);

    // The next wizard starts where the last Finish left off; the automatic
    // setting is never listed.
    auto next = Wizard();
    EXPECT_EQ(next->EdtFileName->text(), Path("calls.txt"));
    EXPECT_TRUE(next->RBtnTab->isChecked());
    EXPECT_EQ(next->windowTitle(), "Export Data");
    auto list = WhenModalShows<TFrmSettings>([&](TFrmSettings* d) {
        // The automatic setting is named in the settings list in the file, yet the dialog shows no
        // rows, so Open and Delete start disabled.
        EXPECT_EQ(d->LBoxSettings->count(), 0);
        EXPECT_FALSE(d->BtnOpen->isEnabled());
        EXPECT_FALSE(d->BtnDelete->isEnabled());
        ClickOn(d->BtnClose);
    });
    ClickOn(next->BtnSettings);
    EXPECT_EQ(list.Shown(), 1);

    // Without LoadLastSetting only the file name comes back.
    auto plain = Wizard(false);
    EXPECT_EQ(plain->EdtFileName->text(), Path("calls.txt"));
    // With LoadLastSetting false the separator stays at the default comma, even though the last
    // setting stored tab.
    EXPECT_TRUE(plain->RBtnComma->isChecked());
}

TEST_P(ExportSettings, FormatsTabChangesTheFileDatesAndNumbers) {
    auto wizard = Wizard();
    TFrmDBExport& w = *wizard;
    TypeText(w.EdtFileName, Path("dates.txt"));
    ClickOn(w.BtnNext);
    ClickBox(w.RBtnSemiColon);
    // In the advanced dialog, tab 1 is Formats. Apply is disabled until something changes.
    auto watch = WhenModalShows<quenadmin::TFrmEAdvancedDlg>([&](quenadmin::TFrmEAdvancedDlg* d) {
        QTabBar* tabs = d->PageControl1->tabBar();
        EXPECT_EQ(tabs->tabText(1), "Formats");
        ClickOn(tabs, tabs->tabRect(1).center());
        TFormatsTab* f = d->TabFormats;
        EXPECT_EQ(f->CBoxDateOrder->currentText(), "DMY");
        EXPECT_EQ(f->EdtDateSep->text(), "/");
        EXPECT_FALSE(d->BtnApply->isEnabled());
        f->CBoxDateOrder->setFocus();
        // Two Down presses move the order from DMY at index 0 to YMD at index 2. That matches the
        // DateOrder value of 2 read back below.
        PressKey(f->CBoxDateOrder, Qt::Key_Down);
        PressKey(f->CBoxDateOrder, Qt::Key_Down);  // YMD
        EXPECT_TRUE(d->BtnApply->isEnabled());
        for (auto [edit, text] : {std::pair{f->EdtDateSep, "-"}, std::pair{f->EdtTimeSep, "."},
                                  std::pair{f->EdtDecimal, ","}}) {
            edit->selectAll();
            TypeText(edit, text);
        }
        // Four-digit years start checked, so this click turns them off. This gives the two-digit
        // year "26" in the expected line.
        ClickBox(f->CBoxFourDigits);
        SaveScreenshot(d, "export_advanced_formats");
        ClickOn(d->BtnOk);
    });
    ClickOn(w.BtnAdvanced);
    ASSERT_EQ(watch.Shown(), 1);
    // The date comes out as YMD with '-' and the time with '.'. The cost 12.75 is written as
    // "12,75", and the note's CRLF becomes two spaces. In the file the text field is quoted; the
    // preview line below leaves it unquoted.
    const QString expected =
        "1001;\"Printer 1\";\"O\";26-03-05 10.00.00;12,75;"
        "\"Line one  Line two \u20AC\"";
    EXPECT_EQ(w.PreviewGrid->item(0, 0)->text(),
              "1001;\"Printer 1\";\"O\";26-03-05 10.00.00;"
              "12,75;Line one  Line two \u20AC");
    ClickOn(w.BtnFinish);
    EXPECT_EQ(FileLines("dates.txt").first(), expected);
    // The setting keeps them.
    TIniFile ini(ini_);
    EXPECT_EQ(ini.ReadInteger("__LastSetting__", "DateOrder", -1), 2);
    EXPECT_EQ(ini.ReadString("__LastSetting__", "DateSeparator", QString()), "-");
    EXPECT_FALSE(ini.ReadBool("__LastSetting__", "FourDigits", true));
}

// The wizard is built without the fixture's settings file, so only the preview's own behaviour is
// checked.
TEST_P(ExportSettings, PreviewMakesFiveRowsAtATimeFromTheTopRowInView) {
    auto w = std::make_unique<TFrmDBExport>(*db_, KindOf(GetParam()), "calls");
    int fieldEvents = 0;
    // The hook counts one call for each field of each row that is rendered. With six fields, five
    // rows give 30 calls.
    w->BeforeFieldExport = [&](const QString&, const TColumnInfo&, QString&) { ++fieldEvents; };
    w->Prepare();
    w->show();
    QApplication::processEvents();
    QTableWidget* grid = w->PreviewGrid;
    // All 20 rows exist in the grid, but cells are filled only for the rows that have been
    // rendered.
    EXPECT_EQ(grid->rowCount(), 20);  // at most 20 records are read
    EXPECT_EQ(w->PreviewRowsRendered(), 5);
    EXPECT_EQ(fieldEvents, 5 * 6);
    EXPECT_NE(grid->item(4, 0), nullptr);
    EXPECT_EQ(grid->item(5, 0), nullptr);

    // Scrolling to row 10 renders rows 10 to 14. Rows 5 to 9 stay empty, so ten rows have been
    // rendered in all.
    grid->verticalScrollBar()->setValue(10);  // the user scrolls down
    EXPECT_EQ(w->PreviewRowsRendered(), 10);
    EXPECT_EQ(fieldEvents, 10 * 6);
    EXPECT_EQ(grid->item(9, 0), nullptr);
    ASSERT_NE(grid->item(10, 0), nullptr);
    EXPECT_TRUE(grid->item(10, 0)->text().startsWith("1011,\"Printer 11\","));
    // Scrolling to row 8 asks for rows 8 to 12. Only 8 and 9 are new, so the count goes from 10 to
    // 12.
    grid->verticalScrollBar()->setValue(8);  // rows 10 and 11 are not made again
    EXPECT_EQ(w->PreviewRowsRendered(), 12);
}

// Each case runs a full export to a file and builds preview row 0 from the same settings and
// hooks. This shows where the file's first line and the preview differ.
TEST_P(ExportSettings, PreviewLinesDifferFromTheFileAsTheWizardShowsThem) {
    struct Case {
        const char* what;
        std::function<void(TExportSettings&, TExportHooks&)> set;
        std::optional<QString> preview;  // nothing: the row is not shown
        QString file;                    // the file's first line
    };
    const Case cases[] = {
        {"case conversion applies to the whole preview line",
         [](TExportSettings& s, TExportHooks&) {
             s.format = TExportFormat::HtmlTags;
             s.fields = {"callnumber", "probdesc"};
             s.upper = true;
         },
         "<CALLNUMBER>1001</CALLNUMBER><PROBDESC>PRINTER 1</PROBDESC>",
         "<callnumber>1001</callnumber><probdesc>PRINTER 1</probdesc>"},
        {"only string fields are quoted in the preview",
         [](TExportSettings& s, TExportHooks&) {
             s.fields = {"probdesc", "notes"};
         },
         "\"Printer 1\",Line one  Line two \u20AC", "\"Printer 1\",\"Line one  Line two \u20AC\""},
        {"the field event sees every field in the preview",
         [](TExportSettings& s, TExportHooks& h) {
             s.fields = {"callnumber", "probdesc"};
             h.BeforeFieldExport = [](const QString&, const TColumnInfo&, QString& v) { v += "*"; };
         },
         "1001*,\"Printer 1\"*", "1001,\"Printer 1\"*"},
        {"the code page is applied to the whole line",
         [](TExportSettings& s, TExportHooks&) {
             s.fields = {"stat", "notes"};
             s.oemConvert = true;
         },
         "\"O\",Line one  Line two ?", "\"O\",\"Line one  Line two ?\""},
        {"a record the record event cancels is not shown",
         [](TExportSettings& s, TExportHooks& h) {
             s.fields = {"callnumber"};
             h.BeforeRecordExport = [](QString& line, bool& cancel, bool&) {
                 cancel = line == "1001";
             };
         },
         std::nullopt, "1002"},
    };
    for (const Case& c : cases) {
        TExportSettings s;
        TExportHooks hooks;
        c.set(s, hooks);
        TExportRun run(*db_, "calls", s);
        run.hooks = hooks;
        run.showSummary = false;
        // Execute is expected to return 25 in every case, including the one in which the record
        // hook cancels a row.
        ASSERT_EQ(run.Execute(Path("diff.txt")), 25) << c.what;
        QFile f(Path("diff.txt"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        const QString text =
            s.oemConvert ? writercodepage::FromCp850(bytes) : QString::fromUtf8(bytes);
        EXPECT_EQ(text.section("\r\n", 0, 0), c.file) << c.what;
        const auto records = exportwizard::ReadPreviewRecords(*db_, KindOf(GetParam()), "calls", s);
        EXPECT_EQ(exportwizard::PreviewRow(s, records, 0, hooks.BeforeFieldExport,
                                           hooks.BeforeRecordExport),
                  c.preview)
            << c.what;
    }
}

// Each case changes some options from a shared default, saves them under one section, reads them
// back against the same defaults, and compares every stored option.
TEST(ExportSettingFile, EverySettingReadsBackAsWritten) {
    QTemporaryDir dir;
    const QStringList fields = {"callnumber", "probdesc", "stat"};
    TExportSettings defaults;
    defaults.fields = fields;
    defaults.widths = {{"callnumber", 11}, {"probdesc", 40}, {"stat", 1}};
    struct Case {
        const char* what;
        std::function<void(TExportSettings&)> set;
    };
    const Case cases[] = {
        {"fixed widths, the chosen quote kept for later",
         [](TExportSettings& s) {
             s.format = TExportFormat::Fixed;
             // The delimiter is kept even though fixed width does not use it, so it is still there
             // if the format is switched back to delimited.
             s.delimiter = u'\'';
             s.widths["probdesc"] = 12;
             s.fields = {"stat", "probdesc"};
         }},
        {"delimited without a delimiter, tab, header line",
         [](TExportSettings& s) {
             s.noDelimiter = true;
             s.separator = u'\t';
             s.exportFldNames = true;
         }},
        {"html page",
         [](TExportSettings& s) {
             s.format = TExportFormat::HtmlPage;
             s.htmlTitle = "Calls";
             s.htmlTemplate = "/tmp/page.html";
             s.exportHtmlFldNames = false;
             s.exportHtmlTableName = true;
         }},
        {"records, conversions and formats",
         [](TExportSettings& s) {
             s.recFieldSeparator = 3;
             s.recSepOther = "||";
             s.oemConvert = s.lower = true;
             s.startingLine = 4;
             s.maxLines = 7;
             s.dateOrder = 5;
             s.leadingZeroes = s.fourDigits = false;
             s.dateSeparator = u'.';
             s.timeSeparator = u'-';
             s.decimalSeparator = u',';
         }},
    };
    for (const Case& c : cases) {
        TExportSettings s = defaults;
        c.set(s);
        // The quoting flag and the date and time formats are derived from the other options. They
        // are rebuilt before saving so that the written values can be compared with what is read
        // back.
        s.UpdateQuoting();
        s.RebuildFormats();
        TIniFile ini(dir.filePath("t.ini"));
        SaveExportSetting(ini, "One", s);
        ASSERT_TRUE(ini.Save());
        const TExportSettings r =
            ReadExportSetting(TIniFile(dir.filePath("t.ini")), "One", defaults, fields, "calls");
        EXPECT_EQ(r.format, s.format) << c.what;
        EXPECT_EQ(r.fields, s.fields) << c.what;
        for (const QString& f : s.fields)
            EXPECT_EQ(r.widths.value(f), s.widths.value(f)) << c.what << " " << f.toStdString();
        EXPECT_EQ(r.separator, s.separator) << c.what;
        EXPECT_EQ(r.delimiter, s.delimiter) << c.what;
        EXPECT_EQ(r.noDelimiter, s.noDelimiter) << c.what;
        EXPECT_EQ(r.quoting, s.quoting) << c.what;
        EXPECT_EQ(r.exportFldNames, s.exportFldNames) << c.what;
        EXPECT_EQ(r.exportHtmlFldNames, s.exportHtmlFldNames) << c.what;
        EXPECT_EQ(r.exportHtmlTableName, s.exportHtmlTableName) << c.what;
        EXPECT_EQ(r.htmlTitle, s.htmlTitle) << c.what;
        EXPECT_EQ(r.htmlTemplate, s.htmlTemplate) << c.what;
        EXPECT_EQ(r.RecordSeparator(), s.RecordSeparator()) << c.what;
        EXPECT_EQ(r.oemConvert, s.oemConvert) << c.what;
        EXPECT_EQ(r.upper, s.upper) << c.what;
        EXPECT_EQ(r.lower, s.lower) << c.what;
        EXPECT_EQ(r.startingLine, s.startingLine) << c.what;
        EXPECT_EQ(r.maxLines, s.maxLines) << c.what;
        EXPECT_EQ(r.dateFormat, s.dateFormat) << c.what;
        EXPECT_EQ(r.timeFormat, s.timeFormat) << c.what;
        EXPECT_EQ(r.decimalSeparator, s.decimalSeparator) << c.what;
    }
}

TEST(ExportSettingFile, KeysAreWrittenInTheirOrderAndMissingOnesReadAsDefaults) {
    QTemporaryDir dir;
    TExportSettings s;
    s.format = TExportFormat::Fixed;
    s.fields = {"stat", "probdesc"};
    s.widths = {{"stat", 1}, {"probdesc", 12}};
    TIniFile ini(dir.filePath("t.ini"));
    SaveExportSetting(ini, "One", s);
    ASSERT_TRUE(ini.Save());
    QStringList written;
    // The keys are listed from a fresh read of the file, so the expected list below also shows the
    // order in which they are written.
    for (const QString& key : TIniFile(dir.filePath("t.ini")).Keys("One"))
        written << key + "=" + ini.ReadString("One", key, "?");
    EXPECT_EQ(written, QStringList({"TypeFormat=1",
                                    "Separator=0",
                                    "Delimiter=0",
                                    "NbFields=2",
                                    "ExportFldNames=0",
                                    "ExportHtmlFldNames=1",
                                    "ExportHtmlTableName=0",
                                    "HtmlTitle=",
                                    "HtmlTemplate=",
                                    "RecFieldSeparator=0",
                                    "RecSepOther= ",
                                    "MaxLines=0",
                                    "OemConvert=0",
                                    "Upper=0",
                                    "Lower=0",
                                    "StartingLine=1",
                                    "DateOrder=0",
                                    "LeadingZeroes=1",
                                    "FourDigits=1",
                                    "DateSeparator=/",
                                    "TimeSeparator=:",
                                    "DecimalSeparator=.",
                                    "Field0=stat",
                                    "Field1=probdesc",
                                    "Size0=1",
                                    "Size1=12"}));

    // A section naming only its fields: every other key takes its default.
    TIniFile bare(dir.filePath("bare.ini"));
    bare.WriteString("Two", "nbfields", "1");
    bare.WriteString("Two", "Field0", "probdesc");
    TExportSettings defaults;
    defaults.widths = {{"probdesc", 40}};
    defaults.exportHtmlFldNames = false;  // the key's own default wins
    defaults.exportFldNames = true;
    // Only nbfields (in lower case) and Field0 exist, so every other option takes the default of
    // its own key. Those defaults can differ from the defaults object passed in, as with the
    // header-line flags.
    const TExportSettings r = ReadExportSetting(bare, "Two", defaults, {"probdesc"}, "calls");
    EXPECT_EQ(r.format, TExportFormat::Delimited);
    EXPECT_EQ(r.separator, u',');
    EXPECT_EQ(r.delimiter, u'"');
    EXPECT_TRUE(r.quoting);
    EXPECT_FALSE(r.exportFldNames);
    EXPECT_TRUE(r.exportHtmlFldNames);
    EXPECT_FALSE(r.exportHtmlTableName || r.oemConvert || r.upper || r.lower);
    EXPECT_EQ(r.RecordSeparator(), "\r\n");
    EXPECT_EQ(r.startingLine, 1);
    EXPECT_TRUE(r.ExportAll());
    EXPECT_EQ(r.fields, QStringList({"probdesc"}));
    // With no Size0 key, the width comes from the defaults passed in.
    EXPECT_EQ(r.widths.value("probdesc"), 40);
}

TEST(ExportSettingFile, AValueOutOfItsRangeReadsAsCorrupted) {
    QTemporaryDir dir;
    TExportSettings defaults;
    defaults.fields = {"stat"};
    // Each value lies just outside its range. The other tests accept StartingLine 1, DateOrder 5
    // and separator values up to 3 (tab), and MaxLines 0.
    const QPair<QString, QString> cases[] = {
        {"MaxLines", "-1"},         {"StartingLine", "0"}, {"DateOrder", "6"},
        {"RecFieldSeparator", "4"}, {"Separator", "4"},    {"Size0", "10000"},
    };
    for (const auto& [key, value] : cases) {
        TIniFile ini(dir.filePath(key + ".ini"));
        ini.WriteString("One", "nbFields", "1");
        ini.WriteString("One", "Field0", "stat");
        ini.WriteString("One", key, value);
        ASSERT_TRUE(ini.Save());
        QString message;
        // Reading is expected to fail by throwing an EError whose message is "INI file corrupted".
        // If no exception is thrown, the message stays empty and the check fails.
        try {
            ReadExportSetting(TIniFile(dir.filePath(key + ".ini")), "One", defaults, {"stat"},
                              "calls");
        } catch (const EError& e) {
            message = e.Message();
        }
        EXPECT_EQ(message, "INI file corrupted") << key.toStdString();
    }
}

}  // namespace

// The suite runs once on SQLite and once on PostgreSQL, and each backend's name is added to the
// test names.
INSTANTIATE_TEST_SUITE_P(Backends, ExportSettings,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });
