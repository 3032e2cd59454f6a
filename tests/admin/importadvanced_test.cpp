// The import's "Advanced parameters" dialog driven with keys and mouse: what
// it shows of a setting, its enabling rules, the checks of OK, what OK
// writes back and what Cancel keeps; and the short date format.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTabBar>
#include <QTest>

#include "admin/importexport/importsetting.h"
#include "admin/importexport/shortdateformat.h"
#include "admin/importexport/widgets/frmadvanceddlg.h"
#include "platform/ui/messages.h"
#include "tests/admin/wizardinput.h"
#include "tests/support/modalwatch.h"
#include "tests/support/screenshot.h"
#include "tests/support/testapp.h"
#include "tests/support/userinput.h"

// Lets gtest print QString values as text in failure messages. It sits outside the anonymous
// namespace, where gtest's lookup for QString can find it.
inline void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }

namespace {

using quenadmin::TFrmAdvancedDlg;

// Clicks the centre of the tab's header, as a user would, rather than setting the page directly,
// then checks that the page changed.
void ShowTab(TFrmAdvancedDlg& d, QWidget* tab) {
    QTabBar* bar = d.PageControl1->tabBar();
    ClickOn(bar, bar->tabRect(d.PageControl1->indexOf(tab)).center());
    EXPECT_EQ(d.PageControl1->currentWidget(), tab);
}

// What the dialog can change of a setting, for comparing.
QStringList Advanced(const TImportSetting& s) {
    // Turns a flag into "1" or "0". Related flags are joined into one string in a fixed order, so
    // the mode entry "01100" reads: appendRecords off, updateIndex on, keyLookUp on, appendFields
    // off, appendIfEof off.
    auto b = [](bool v) { return QString(v ? "1" : "0"); };
    // Ten entries in a fixed order. Index 6 holds the import-mode flags, which tests read alone.
    // The last entry joins the date, time and decimal separator characters, so a null one stays in
    // the string as a null QChar.
    return {QString::number(s.recSeparator),
            s.recSepOther,
            QString::number(s.recLength),
            b(s.oemConvert) + b(s.upper) + b(s.lower),
            QString::number(s.startingLine),
            QString::number(s.maxLines),
            b(s.appendRecords) + b(s.updateIndex) + b(s.keyLookUp) + b(s.appendFields) +
                b(s.appendIfEof),
            s.indexName,
            QString::number(s.dateOrder) + b(s.fourDigits) + b(s.leadingZeroes),
            QString(s.dateSeparator) + s.timeSeparator + s.decimalSeparator};
}

// recSeparator 4 shows as "no separator" and dateOrder 2 as YMD. With appendRecords false, the
// setting opens in update mode.
TImportSetting AnUpdateSetting() {
    TImportSetting s;
    s.recSeparator = 4;
    s.recLength = 80;
    s.lower = true;
    s.startingLine = 3;
    s.maxLines = 10;
    s.appendRecords = false;
    s.appendIfEof = true;
    s.keyLookUp = true;
    s.dateOrder = 2;
    s.decimalSeparator = u',';
    return s;
}

class ImportAdvanced : public ::testing::Test {
protected:
    void SetUp() override { TestApplication(); }

    // Runs the dialog on `s` through the wizard's call, `steps` acting as the user.
    bool Edit(TImportSetting& s, std::function<void(TFrmAdvancedDlg&)> steps,
              bool tableSource = false) {
        // The dialog is modal, so the watcher is armed before the wizard's call. The steps run
        // while the dialog is shown and must close it with OK or Cancel.
        auto watch = WhenModalShows<TFrmAdvancedDlg>([&](TFrmAdvancedDlg* d) { steps(*d); });
        // In these tests it returns true after OK and false after Cancel.
        const bool ok = quenadmin::EditImportAdvanced(s, tableSource, nullptr);
        EXPECT_EQ(watch.Shown(), 1);
        return ok;
    }
};

TEST_F(ImportAdvanced, ShowsTheSettingOnThreeTabs) {
    const TImportSetting s = AnUpdateSetting();
    // Built directly and shown without blocking, so its widgets can be read; false means the
    // source is not a table.
    TFrmAdvancedDlg d(s, false);
    d.show();
    EXPECT_EQ(d.windowTitle(), "Advanced parameters");
    ASSERT_EQ(d.PageControl1->count(), 3);
    EXPECT_EQ(d.PageControl1->currentWidget(), d.TabGeneral);
    EXPECT_EQ(d.PageControl1->tabText(1), "Import Mode");
    EXPECT_EQ(d.PageControl1->tabText(2), "Formats");
    EXPECT_TRUE(d.RBtnNoSep->isChecked());
    EXPECT_EQ(d.EdtRecLength->text(), "80");
    EXPECT_TRUE(d.CBoxLower->isChecked());
    EXPECT_EQ(d.EdtStart->text(), "3");
    EXPECT_FALSE(d.CBoxImportAll->isChecked());
    EXPECT_TRUE(d.EdtNumber->isEnabled());
    EXPECT_EQ(d.EdtNumber->text(), "10");
    SaveScreenshot(&d, "import_advanced_general");

    ShowTab(d, d.TabImportMode);
    EXPECT_TRUE(d.RBtnUpdate->isChecked());
    EXPECT_TRUE(d.RBtnDefault->isChecked());
    EXPECT_TRUE(d.CBoxAppendIfEof->isChecked());
    EXPECT_TRUE(d.CBoxAppendIfEof->isEnabled());
    EXPECT_TRUE(d.CBoxKeyLookUp->isChecked());
    EXPECT_FALSE(d.CBoxKeyLookUp->isEnabled());  // only with an index
    EXPECT_EQ(d.CBoxIndex->currentText(), "No index");
    EXPECT_FALSE(d.CBoxIndex->isEnabled());
    SaveScreenshot(&d, "import_advanced_mode");

    ShowTab(d, d.TabFormats);
    EXPECT_EQ(d.TabFormats->CBoxDateOrder->currentText(), "YMD");
    // Characters the setting leaves to the system show the run's.
    EXPECT_EQ(d.TabFormats->EdtDateSep->text(), "/");
    EXPECT_EQ(d.TabFormats->EdtTimeSep->text(), ":");
    EXPECT_EQ(d.TabFormats->EdtDecimal->text(), ",");
    EXPECT_TRUE(d.TabFormats->CBoxFourDigits->isChecked());
    SaveScreenshot(&d, "import_advanced_formats");

    // A table source has no record separator to choose.
    TFrmAdvancedDlg table(s, true);
    EXPECT_FALSE(table.GroupBox1->isEnabled());
    EXPECT_TRUE(table.GroupBox3->isEnabled());
}

TEST_F(ImportAdvanced, ControlsFollowTheChoices) {
    TFrmAdvancedDlg d(TImportSetting{}, false);
    d.show();
    // Makes the dialog active, so that focus moves can be checked through
    // QApplication::focusWidget.
    QApplication::setActiveWindow(&d);
    ui::ScriptedAnswerer answers;

    // Choosing a separator kind moves focus to the field that goes with it.
    Tick(d.RBtnOther);
    EXPECT_EQ(QApplication::focusWidget(), d.EdtOther);
    Tick(d.RBtnNoSep);
    EXPECT_EQ(QApplication::focusWidget(), d.EdtRecLength);
    TypeText(d.EdtRecLength, "1x2-");  // digits only
    EXPECT_EQ(d.EdtRecLength->text(), "12");
    // A default setting imports every line, so this tick clears the box and enables the line
    // count.
    Tick(d.CBoxImportAll);
    EXPECT_TRUE(d.EdtNumber->isEnabled());
    EXPECT_TRUE(d.LblNumber->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), d.EdtNumber);
    Tick(d.CBoxUpper);
    // Upper and lower case exclude each other: ticking lower clears upper.
    Tick(d.CBoxLower);
    EXPECT_FALSE(d.CBoxUpper->isChecked());

    ShowTab(d, d.TabImportMode);
    for (QWidget* w : std::initializer_list<QWidget*>{d.RBtnIndex, d.RBtnDefault, d.CBoxKeyLookUp,
                                                      d.CBoxAppendFields, d.CBoxAppendIfEof})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();  // append mode
    // Update mode enables the index choice and appending fields. Key lookup stays disabled until
    // an index is chosen.
    Tick(d.RBtnUpdate);
    EXPECT_TRUE(d.RBtnIndex->isEnabled());
    EXPECT_TRUE(d.CBoxAppendFields->isEnabled());
    EXPECT_FALSE(d.CBoxKeyLookUp->isEnabled());
    // No index to offer: update by index cannot stay chosen.
    Tick(d.RBtnIndex);
    EXPECT_EQ(answers.Texts(), QStringList{"Table has no index"});
    // A warning, not an error, after which the dialog falls back to the default update.
    EXPECT_EQ(answers.Records().front().kind, ui::Kind::Warning);
    EXPECT_TRUE(d.RBtnDefault->isChecked());
    EXPECT_FALSE(d.CBoxIndex->isEnabled());
    EXPECT_FALSE(d.CBoxKeyLookUp->isEnabled());
}

TEST_F(ImportAdvanced, OkChecksItsNumbersAndTheIndex) {
    struct Case {
        const char* what;
        std::function<void(TFrmAdvancedDlg&)> steps;
        QString message;  // empty: accepted
        const char* focus;
    };
    const Case cases[] = {
        {"no record length",
         [](TFrmAdvancedDlg& d) {
             Tick(d.RBtnNoSep);
             Retype(d.EdtRecLength, "");
         },
         "Illegal Number", "EdtRecLength"},
        {"a record length the setting cannot hold",
         [](TFrmAdvancedDlg& d) {
             Tick(d.RBtnNoSep);
             Retype(d.EdtRecLength, "70000");
         },
         "Illegal Number", "EdtRecLength"},
        {"a record length not used is not checked",
         [](TFrmAdvancedDlg& d) { Retype(d.EdtRecLength, ""); }, "", nullptr},
        {"a start line that is no number", [](TFrmAdvancedDlg& d) { Retype(d.EdtStart, "1a"); },
         "Illegal Number", "EdtStart"},
        {"start line 0", [](TFrmAdvancedDlg& d) { Retype(d.EdtStart, "0"); }, "Illegal Number",
         "EdtStart"},
        {"no number of lines",
         [](TFrmAdvancedDlg& d) {
             Tick(d.CBoxImportAll);
             Retype(d.EdtNumber, "");
         },
         "Illegal Number", "EdtNumber"},
        {"a number of lines that is no number",
         [](TFrmAdvancedDlg& d) {
             Tick(d.CBoxImportAll);
             Retype(d.EdtNumber, "ten");
         },
         "Illegal Number", "EdtNumber"},
        {"the number of lines is not checked when everything is imported",
         [](TFrmAdvancedDlg& d) { Retype(d.EdtNumber, "ten"); }, "", nullptr},
        {"update by an index with none chosen",
         [](TFrmAdvancedDlg& d) {
             ShowTab(d, d.TabImportMode);
             Tick(d.RBtnUpdate);
             Tick(d.RBtnIndex);
             ShowTab(d, d.TabGeneral);
         },
         "You must choose an index", "CBoxIndex"},
    };
    // Each case gets a fresh dialog with two index names. The answerer is created after the steps,
    // so only the messages raised by OK are counted.
    for (const Case& c : cases) {
        // Indexes to choose from, so that the index check can be reached.
        TFrmAdvancedDlg d(TImportSetting{}, false, {"byname", "bycode"});
        d.show();
        QApplication::setActiveWindow(&d);
        c.steps(d);
        ui::ScriptedAnswerer answers;
        ClickOn(d.BtnOk);
        if (c.message.isEmpty()) {
            EXPECT_EQ(d.result(), QDialog::Accepted) << c.what;
            EXPECT_EQ(answers.Count(), 0) << c.what;
            continue;
        }
        // A rejected OK keeps the dialog open, shows exactly one error box and moves focus to the
        // field at fault, found by its object name. In the index case, focus reaches CBoxIndex
        // although the General tab was showing.
        EXPECT_TRUE(d.isVisible()) << c.what;
        ASSERT_EQ(answers.Count(), 1) << c.what;
        EXPECT_EQ(answers.Records()[0].kind, ui::Kind::Error) << c.what;
        EXPECT_EQ(answers.Texts()[0], c.message) << c.what;
        ASSERT_TRUE(QApplication::focusWidget()) << c.what;
        EXPECT_EQ(QApplication::focusWidget()->objectName(), c.focus) << c.what;
    }
}

TEST_F(ImportAdvanced, OkWritesTheChoicesBack) {
    TImportSetting s = AnUpdateSetting();
    s.appendFields = true;
    const bool ok = Edit(s, [](TFrmAdvancedDlg& d) {
        Tick(d.RBtnOther);
        TypeText(d.EdtOther, "##");
        Tick(d.CBoxOem);
        Tick(d.CBoxUpper);  // clears lower case
        Retype(d.EdtStart, "2");
        Retype(d.EdtNumber, "25");
        ShowTab(d, d.TabImportMode);
        Tick(d.RBtnAppend);  // drops every update option
        ShowTab(d, d.TabFormats);
        d.TabFormats->CBoxDateOrder->setFocus();
        PressKey(d.TabFormats->CBoxDateOrder, Qt::Key_Up);  // YMD to MDY
        Retype(d.TabFormats->EdtDateSep, "-");
        Retype(d.TabFormats->EdtTimeSep, "");  // left empty: the setting keeps its own
        Retype(d.TabFormats->EdtDecimal, ".");
        Tick(d.TabFormats->CBoxFourDigits);
        ClickOn(d.BtnOk);
    });
    EXPECT_TRUE(ok);
    // Traced: 3 is the "other" separator with "##", and the length 80 is kept. "110" means OEM on,
    // upper on, lower off; start 2 and 25 lines follow. "10000" is append only, and the index is
    // empty. "101" is MDY with four digits ticked off and zeroes kept. The time separator stays
    // the setting's null character.
    EXPECT_EQ(Advanced(s), QStringList({"3", "##", "80", "110", "2", "25", "10000", "", "101",
                                        QString("-") + QChar() + "."}));

    // Update mode keeps its options; record length and index as chosen.
    TImportSetting u;
    ASSERT_TRUE(Edit(u, [](TFrmAdvancedDlg& d) {
        Tick(d.RBtnNoSep);
        TypeText(d.EdtRecLength, "120");
        Tick(d.CBoxImportAll);
        // A line count of 0 passes OK's check, unlike an empty field.
        TypeText(d.EdtNumber, "0");
        ShowTab(d, d.TabImportMode);
        Tick(d.RBtnUpdate);
        Tick(d.CBoxAppendFields);
        Tick(d.CBoxAppendIfEof);
        ClickOn(d.BtnOk);
    }));
    // Separators the default setting left to the system are stored on OK as the ones shown, "/:.".
    // Update mode keeps appendFields and appendIfEof as "00011".
    EXPECT_EQ(Advanced(u),
              QStringList({"4", " ", "120", "000", "1", "0", "00011", "", "011", "/:."}));
}

TEST_F(ImportAdvanced, AChosenIndexIsWrittenBack) {
    TImportSetting s;
    s.indexName = "old";
    TFrmAdvancedDlg d(s, false, {"byname", "bycode"});
    d.show();
    ShowTab(d, d.TabImportMode);
    Tick(d.RBtnUpdate);
    Tick(d.RBtnIndex);
    EXPECT_TRUE(d.CBoxIndex->isEnabled());
    EXPECT_TRUE(d.CBoxKeyLookUp->isEnabled());
    EXPECT_TRUE(d.LblNote->isEnabled());
    d.CBoxIndex->setFocus();
    // Two Down presses end on "bycode", the second of the names passed in.
    PressKey(d.CBoxIndex, Qt::Key_Down);
    PressKey(d.CBoxIndex, Qt::Key_Down);
    Tick(d.CBoxKeyLookUp);
    ClickOn(d.BtnOk);
    ASSERT_EQ(d.result(), QDialog::Accepted);
    // With the dialog built directly, the choice is written into the setting by ApplyAdvanced, not
    // by EditImportAdvanced.
    ApplyAdvanced(d.Chosen(), s);
    EXPECT_EQ(Advanced(s)[6], "01100");
    EXPECT_EQ(s.indexName, "bycode");
}

// A target without a key is only appended to: "Update records" cannot be
// chosen and a setting that asks for it is stored as appending.
TEST_F(ImportAdvanced, ATargetWithoutAKeyIsOnlyAppendedTo) {
    TImportSetting s = AnUpdateSetting();
    auto watch = WhenModalShows<TFrmAdvancedDlg>([](TFrmAdvancedDlg* d) {
        ShowTab(*d, d->TabImportMode);
        EXPECT_TRUE(d->RBtnAppend->isChecked());
        EXPECT_FALSE(d->RBtnUpdate->isEnabled());
        EXPECT_FALSE(d->CBoxAppendIfEof->isEnabled());
        Tick(d->RBtnUpdate);
        EXPECT_TRUE(d->RBtnAppend->isChecked());
        SaveScreenshot(d, "import_advanced_append_only");
        ClickOn(d->BtnOk);
    });
    // The last argument marks the target as having no key.
    ASSERT_TRUE(quenadmin::EditImportAdvanced(s, false, nullptr, true));
    EXPECT_EQ(watch.Shown(), 1);
    // The update request from AnUpdateSetting is stored as appending, with keyLookUp and
    // appendIfEof dropped.
    EXPECT_EQ(Advanced(s)[6], "10000");
}

TEST_F(ImportAdvanced, CancelLeavesTheSetting) {
    TImportSetting s = AnUpdateSetting();
    const QStringList before = Advanced(s);
    const bool ok = Edit(s, [](TFrmAdvancedDlg& d) {
        // Changes on all three kinds of choice, none of which may reach the setting after Cancel.
        Tick(d.RBtnCR);
        Retype(d.EdtStart, "9");
        ShowTab(d, d.TabImportMode);
        Tick(d.RBtnAppend);
        ClickOn(d.BtnCancel);
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(Advanced(s), before);
}

TEST(ShortDateFormat, FollowsOrderZeroesAndYearDigits) {
    struct Case {
        int order;
        bool zeroes, four;
        QChar separator;
        QString format;
    };
    // Orders 0 to 5 put day, month and year in the six possible sequences. Out-of-range orders
    // (-1, 6) fall back to order 0. Zeroes double d and M, and four-digit years give yyyy instead
    // of yy.
    const Case cases[] = {
        {0, true, true, u'/', "dd/MM/yyyy"},  {1, true, true, u'/', "MM/dd/yyyy"},
        {2, true, true, u'-', "yyyy-MM-dd"},  {3, true, false, u'.', "yy.dd.MM"},
        {4, false, true, u'/', "M/yyyy/d"},   {5, false, false, u'/', "d/yy/M"},
        {-1, true, true, u'/', "dd/MM/yyyy"}, {6, true, true, u'/', "dd/MM/yyyy"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MakeShortDateFormat(c.order, c.zeroes, c.four, c.separator), c.format) << c.order;
    }
    // Order 4 without zeroes or four digits gives "M/yy/d", so 5 March 2026 is written as
    // "3/26/5".
    EXPECT_EQ(QDate(2026, 3, 5).toString(MakeShortDateFormat(4, false, false, u'/')), "3/26/5");
}

TEST(ShortDateFormat, ANewSettingTakesTheDayFirstWhenTheSystemDoes) {
    const QPair<QString, int> cases[] = {
        {"dd/MM/yyyy", 0}, {"D.M.YY", 0}, {"M/d/yy", 1}, {"yyyy-MM-dd", 1}, {"", 1}};
    for (const auto& [format, order] : cases)
        EXPECT_EQ(DateOrderOf(format), order) << format.toStdString();
}

// A separator that is a letter of the pattern language, or its quote, still
// stands for itself in the date and the time written.
TEST(ShortDateFormat, SeparatorsStandForThemselves) {
    struct Case {
        QChar separator;
        QString date;  // 5 March 2026, day-month-year
        QString time;  // 10:30:15
    };
    const Case cases[] = {
        {u'd', "05d03d2026", "10d30d15"},  {u'y', "05y03y2026", "10y30y15"},
        {u'M', "05M03M2026", "10M30M15"},  {u'h', "05h03h2026", "10h30h15"},
        {u's', "05s03s2026", "10s30s15"},  {u'a', "05a03a2026", "10a30a15"},
        {u'\'', "05'03'2026", "10'30'15"}, {u'/', "05/03/2026", "10/30/15"},
        {u':', "05:03:2026", "10:30:15"},  {QChar(), "05032026", "103015"},
    };
    for (const Case& c : cases) {
        // Every separator is checked in both the day-month-year date format and the time format.
        // The quote comes out as one quote character, and a null separator leaves none.
        EXPECT_EQ(QDate(2026, 3, 5).toString(MakeShortDateFormat(0, true, true, c.separator)),
                  c.date)
            << int(c.separator.unicode());
        EXPECT_EQ(QTime(10, 30, 15).toString(MakeTimeFormat(c.separator)), c.time)
            << int(c.separator.unicode());
    }
    // A pattern letter used as a separator is wrapped in single quotes, so Qt's format reads it as
    // literal text.
    EXPECT_EQ(MakeShortDateFormat(2, false, false, u'd'), "yy'd'M'd'd");
    // ':' is not a pattern letter, so it stays unquoted.
    EXPECT_EQ(MakeTimeFormat(u':'), "hh:mm:ss");
}

}  // namespace
