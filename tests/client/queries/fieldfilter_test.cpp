// The criteria editor and its value picker driven as a user drives them, on
// a real data area of each kind: rules made per field_type, refused values
// that the query could not run with, deleting rules, leaving with and
// without saving, and values and data variables picked from the database.
#include "client/queries/widgets/fieldfilter.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <functional>

#include "client/queries/criteriarules.h"
#include "client/queries/querydictionary.h"
#include "client/queries/widgets/fieldfiltervalues.h"
#include "framework/app/clock.h"
#include "framework/login/logincontext.h"
#include "framework/sql/sqldialect.h"
#include "platform/odbc/hdbc.h"
#include "platform/ui/messages.h"
#include "tests/support/dataarea.h"
#include "tests/support/modalwatch.h"
#include "tests/support/screenshot.h"
#include "tests/support/seeds.h"
#include "tests/support/testapp.h"
#include "tests/support/userinput.h"

// gtest prints QString values in failure messages through this overload, as readable text.
inline void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }

namespace {

const char* const kOBrien = "Equal To 'O''Brien'";

// Each test gets a fresh data area of its backend, connects to it, and reads the Calls query table
// that the editor works on.
class FieldFilter : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        TestApplication();
        area_ = std::make_unique<TestDataArea>(GetParam());
        db_ = area_->Connect();
        // The login context uses the connection, the backend's SQL dialect and clock_, so the
        // connection must exist before it.
        login_ = std::make_unique<TLoginContext>(*db_, TSqlDialect::ForKind(area_->Kind()), clock_);
        login_->UserCode = "JANE";
        calls_ = ReadQueryTable(*db_, "Calls");
    }

    // Opens the editor on the column and its criteria, runs the step on the
    // shown dialog, and gives what the builder gets back.
    bool Edit(const QString& code, QString& criteria,
              const std::function<void(TFieldFilter*)>& step) {
        // The step runs when the editor shows modally. Criteria goes in as the column's current
        // text and comes back as the builder's result. Exactly one editor must appear.
        auto watch = WhenModalShows<TFieldFilter>([&](TFieldFilter* d) { step(d); });
        const bool saved = EditColumnCriteria(nullptr, *login_, calls_, code, criteria);
        EXPECT_EQ(watch.Shown(), 1);
        return saved;
    }

    THdbc& Db() { return *db_; }
    std::unique_ptr<TestDataArea> area_;
    std::unique_ptr<THdbc> db_;
    TClock clock_;
    // Declared after db_ and clock_, login_ is destroyed before them.
    std::unique_ptr<TLoginContext> login_;
    TQueryTable calls_;
};

// The operator chosen with the keyboard, as a user picks it.
void ChooseOperator(TFieldFilter* d, const QString& phrase) {
    d->CBFiltType->setFocus();
    // Home goes to the first phrase, then at most seven Down presses (one per phrase) look for the
    // wanted one; the assertion fails if it is never reached.
    PressKey(d->CBFiltType, Qt::Key_Home);
    for (int i = 0; i < 7 && d->CBFiltType->currentText() != phrase; ++i)
        PressKey(d->CBFiltType, Qt::Key_Down);
    ASSERT_EQ(d->CBFiltType->currentText(), phrase);
}

void ClickRow(QTableWidget* grid, int row) {
    ClickOn(grid->viewport(), grid->visualRect(grid->model()->index(row, 0)).center());
}

// Steps of a user, one per word: "op:<phrase>", "from:<text>", "to:<text>"
// (typed into the value boxes), "add", "row:<n>" (a click on a rule),
// "delete", "deleteall"; the last step is "save" or "exit".
void DoSteps(TFieldFilter* d, const QStringList& steps) {
    for (const QString& step : steps) {
        // section(':', 1) keeps everything after the first colon, so "from:10:30 50%" types "10:30
        // 50%".
        const QString arg = step.section(':', 1);
        // The checks are independent ifs; "add", "save" and the others match only as whole words.
        if (step.startsWith("op:")) ChooseOperator(d, arg);
        if (step.startsWith("from:")) TypeText(d->valfrom, arg);
        if (step.startsWith("to:")) TypeText(d->valueto, arg);
        if (step.startsWith("row:")) ClickRow(d->FiltGrid, arg.toInt());
        if (step == "add") ClickOn(d->SpeedButton3);
        if (step == "delete") ClickOn(d->sbDeleteRule);
        if (step == "deleteall") ClickOn(d->SpeedButton2);
        if (step == "save") ClickOn(d->SpeedButton1);
        if (step == "exit") ClickOn(d->SpeedButton4);
    }
}

TEST_P(FieldFilter, RulesAreMadeRefusedDeletedAndSaved) {
    struct Case {
        const char* what;
        const char* code;
        QString start;
        QStringList steps;
        QStringList rules;     // listed before leaving
        QStringList messages;  // the boxes shown
        bool saved;
        QString criteria;  // what the builder holds afterwards
    };
    // This is the criteria text of two rules, as the builder stores it.
    const QString two = "\"Equal To 'A'\",\"Equal To 'B'\"";
    // A refusal reaches the user with this prefix and a closing period added to MakeRule's text.
    const QString notANumber = "The rule was not added. The value must be a number.";
    const QString notADate = "The rule was not added. The value must be a date as dd/mm/yyyy.";
    const Case cases[] = {
        {"Between on a number",
         "QXCALLSPRIORITY",
         "",
         {"op:Between", "from:1", "to:5", "add", "save"},
         {"Between 1 AND 5"},
         {},
         true,
         "\"Between 1 AND 5\""},
        {"Between on text, after two rules",
         "QXCALLSCLPER_CO",
         two,
         {"op:Between", "from:A", "to:M", "add", "save"},
         {"Equal To 'A'", "Equal To 'B'", "Between 'A' AND 'M'"},
         {},
         true,
         two + ",\"Between 'A' AND 'M'\""},
        {"a quote doubled",
         "QXCALLSCLPER_CO",
         "",
         {"from:O'Brien", "add", "save"},
         {kOBrien},
         {},
         true,
         QString("\"") + kOBrien + "\""},
        {"a colon and a percent sign as typed",
         "QXCALLSCLPER_CO",
         "",
         {"from:10:30 50%", "add", "save"},
         {"Equal To '10:30 50%'"},
         {},
         true,
         "\"Equal To '10:30 50%'\""},
        {"an empty text value",
         "QXCALLSCLPER_CO",
         "",
         {"op:Not Equal To", "add", "save"},
         {"Not Equal To ''"},
         {},
         true,
         "\"Not Equal To ''\""},
        {"an empty number refused",
         "QXCALLSPRIORITY",
         "\"Less Than 9\"",
         {"op:Greater Than", "add", "save"},
         {"Less Than 9"},
         {notANumber},
         true,
         "\"Less Than 9\""},
        {"a missing second number refused",
         "QXCALLSPRIORITY",
         "",
         {"op:Between", "from:3", "add", "save"},
         {},
         {notANumber},
         true,
         ""},
        {"an invalid date refused, a valid one kept",
         "QXCALLSDATEOPEN",
         "",
         {"op:Less Than", "from:31/02/2026", "add", "from:01/02/2026", "add", "save"},
         {"Less Than '01/02/2026'"},
         {notADate},
         true,
         "\"Less Than '01/02/2026'\""},
        {"exit without saving",
         "QXCALLSCLPER_CO",
         two,
         {"from:C", "add", "row:0", "delete", "exit"},
         {"Equal To 'B'", "Equal To 'C'"},
         {},
         false,
         two},
        {"Delete Rule takes the clicked rule",
         "QXCALLSCLPER_CO",
         two + ",\"Equal To 'C'\"",
         {"row:1", "delete", "save"},
         {"Equal To 'A'", "Equal To 'C'"},
         {},
         true,
         "\"Equal To 'A'\",\"Equal To 'C'\""},
        {"Delete all Rules leaves no criteria",
         "QXCALLSCLPER_CO",
         two,
         {"deleteall", "save"},
         {},
         {},
         true,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh answerer per case records only that case's boxes.
        ui::ScriptedAnswerer answers;
        QString criteria = c.start;
        QStringList listed;
        const bool saved = Edit(c.code, criteria, [&](TFieldFilter* d) {
            EXPECT_EQ(d->windowTitle(), "Filter Options");
            EXPECT_EQ(d->CBFiltType->currentText(), "Equal To");
            EXPECT_FALSE(d->valueto->isVisibleTo(d));
            // All steps but the last run first, so the rules can be read while the dialog is still
            // open; the last step (save or exit) closes it.
            DoSteps(d, c.steps.mid(0, c.steps.size() - 1));
            listed = d->Rules();
            DoSteps(d, c.steps.mid(c.steps.size() - 1));
        });
        EXPECT_EQ(listed, c.rules);
        // In the "exit" case the rules change in the dialog, yet the builder's criteria and the
        // saved flag are left as they were.
        EXPECT_EQ(answers.Texts(), c.messages);
        EXPECT_EQ(saved, c.saved);
        EXPECT_EQ(criteria, c.criteria);
    }
}

TEST_P(FieldFilter, ValueBoxesFollowTheColumnAndTheOperator) {
    ui::ScriptedAnswerer answers;
    QString criteria = "\"Between 1 AND 5\",\"Greater Than 90\"";
    Edit("QXCALLSPRIORITY", criteria, [&](TFieldFilter* d) {
        EXPECT_EQ(d->CBFiltType->count(), 7);
        EXPECT_FALSE(d->labeland->isVisibleTo(d));
        EXPECT_FALSE(d->Bvalueto->isVisibleTo(d));
        ChooseOperator(d, "Between");
        EXPECT_TRUE(d->labeland->isVisibleTo(d));
        EXPECT_TRUE(d->valueto->isVisibleTo(d));
        EXPECT_TRUE(d->Bvalueto->isVisibleTo(d));
        // The mask for a number is 22 digit places, so typing "7a" leaves "7".
        EXPECT_EQ(d->valfrom->inputMask(), QString(22, '0'));  // digits only
        TypeText(d->valfrom, "7a");
        EXPECT_EQ(d->valfrom->text(), "7");
        SaveScreenshot(d, QStringLiteral("criteria_editor_%1").arg(NameOf(GetParam())));
        ChooseOperator(d, "Less Than or Equal To");
        EXPECT_FALSE(d->valueto->isVisibleTo(d));
        ClickOn(d->SpeedButton4);
    });
    Edit("QXCALLSDATEOPEN", criteria, [&](TFieldFilter* d) {
        EXPECT_EQ(d->valfrom->inputMask(), "00/00/9999");
        // Rules are listed from the criteria text whatever the column is.
        EXPECT_EQ(d->Rules(), (QStringList{"Between 1 AND 5", "Greater Than 90"}));
        ClickOn(d->SpeedButton4);
    });
    Edit("QXCALLSCLPER_CO", criteria, [&](TFieldFilter* d) {
        EXPECT_EQ(d->valfrom->inputMask(), "");
        ClickOn(d->SpeedButton4);
    });
    // None of the three editors showed any box.
    EXPECT_TRUE(answers.Texts().isEmpty());
}

TEST_P(FieldFilter, ThePickerOffersValuesAndVariables) {
    SeedClient(Db(), "ACME", "Acme Corp");
    SeedClient(Db(), "ZETA", "Zeta Ltd");
    const QDateTime day1(QDate(2026, 2, 1), QTime(10, 0));
    const QDateTime day3(QDate(2026, 2, 3), QTime(9, 0));
    const struct {
        int number;
        const char* openBy;
        int priority;
        QDateTime opened;
    } calls[] = {{1, "JANE", 50, day1}, {2, "BOB", 7, day1.addSecs(3600)}, {3, "JANE", 50, day3}};
    for (const auto& c : calls)
        SeedRow(Db(), "qxcalls",
                {{"callnumber", c.number},
                 {"open_by", c.openBy},
                 {"priority", c.priority},
                 {"dateopen", c.opened},
                 {"stat", "O"}});

    struct Case {
        const char* code;
        QStringList values;  // in the order listed ("R": ascending)
        bool sorted;         // compared after sorting ("V", "C": no order)
        QStringList variables;
    };
    const Case cases[] = {
        {"QXCALLSOPEN_BY", {"BOB", "JANE"}, false, {"User Logged In"}},
        {"QXCALLSPRIORITY", {"7", "50"}, false, {}},
        {"QXCALLSDATEOPEN", {"01/02/2026", "03/02/2026"}, false, {}},
        {"QXCALLSCLIENTNAME", {"Acme Corp", "Zeta Ltd"}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ui::ScriptedAnswerer answers;
        // The column must exist in the table; ColumnByCode's result is dereferenced unchecked.
        TQueryEntry entry = *calls_.ColumnByCode(c.code);
        TFieldFilterValues picker(*login_, entry);
        picker.show();
        EXPECT_EQ(picker.windowTitle(), "FieldFilterValues");
        EXPECT_TRUE(picker.RGQueryValues->isChecked());
        QStringList listed = picker.Listed();
        if (c.sorted) listed.sort();
        EXPECT_EQ(listed, c.values);
        ClickOn(picker.RGQueryVariables);
        EXPECT_EQ(picker.Listed(), c.variables);
        ClickOn(picker.RGQueryValues);
        // Going back to values lists the same number of entries again.
        EXPECT_EQ(picker.Listed().size(), c.values.size());
        EXPECT_TRUE(answers.Texts().isEmpty());
    }

    // A calculated column: the hours open of the two calls of day 1 apart
    // and of day 3, as numbers.
    TFieldFilterValues hours(*login_, *calls_.ColumnByCode("QXCALLSHOURSOPEN"));
    EXPECT_EQ(hours.Listed().size(), 3);
    for (const QString& v : hours.Listed()) {
        bool number = false;
        v.toDouble(&number);
        EXPECT_TRUE(number) << v.toStdString();
    }
}

TEST_P(FieldFilter, ADoubleClickedValueMakesTheRule) {
    SeedRow(Db(), "qxcalls",
            {{"callnumber", 1},
             {"open_by", "BOB"},
             {"dateopen", QDateTime::currentDateTime()},
             {"stat", "O"}});
    SeedRow(Db(), "qxcalls",
            {{"callnumber", 2},
             {"open_by", "JANE"},
             {"dateopen", QDateTime::currentDateTime()},
             {"stat", "O"}});
    ui::ScriptedAnswerer answers;
    QString criteria;
    int picked = 0;
    // All three picker watches share picked, so the final 3 means each click on a value button
    // opened exactly one picker.
    const bool saved = Edit("QXCALLSOPEN_BY", criteria, [&](TFieldFilter* d) {
        // A value of the column, double-clicked.
        {
            auto watch = WhenModalShows<TFieldFilterValues>(
                [&](TFieldFilterValues* p) {
                    EXPECT_EQ(p->Listed(), (QStringList{"BOB", "JANE"}));
                    SaveScreenshot(p, QStringLiteral("criteria_values_%1").arg(NameOf(GetParam())));
                    // Row 1 of the picker is JANE, which the listing above checks.
                    DoubleClickOn(
                        p->DBGrid1->viewport(),
                        p->DBGrid1->visualRect(p->DBGrid1->model()->index(1, 0)).center());
                },
                &picked);
            ClickOn(d->Button1);
        }
        EXPECT_EQ(d->valfrom->text(), "JANE");
        // SpeedButton3 adds "Equal To 'JANE'" before the operator changes.
        ClickOn(d->SpeedButton3);
        // The data variable, double-clicked into the second box of Between.
        ChooseOperator(d, "Between");
        TypeText(d->valfrom, "A");
        {
            auto watch = WhenModalShows<TFieldFilterValues>(
                [&](TFieldFilterValues* p) {
                    ClickOn(p->RGQueryVariables);
                    SaveScreenshot(p,
                                   QStringLiteral("criteria_variables_%1").arg(NameOf(GetParam())));
                    DoubleClickOn(
                        p->DBGrid1->viewport(),
                        p->DBGrid1->visualRect(p->DBGrid1->model()->index(0, 0)).center());
                },
                &picked);
            // Bvalueto fills the second box, so the variable lands in valueto.
            ClickOn(d->Bvalueto);
        }
        EXPECT_EQ(d->valueto->text(), "User Logged In");
        ClickOn(d->SpeedButton3);
        // Cancel leaves the box as typed.
        TypeText(d->valfrom, "kept");
        {
            auto watch = WhenModalShows<TFieldFilterValues>(
                [](TFieldFilterValues* p) { ClickOn(p->BitBtn2); }, &picked);
            ClickOn(d->Button1);
        }
        EXPECT_EQ(d->valfrom->text(), "kept");
        ClickOn(d->SpeedButton1);
    });
    EXPECT_EQ(picked, 3);
    EXPECT_TRUE(saved);
    // The Between rule quotes both sides because the column is text.
    EXPECT_EQ(criteria, "\"Equal To 'JANE'\",\"Between 'A' AND 'User Logged In'\"");
    EXPECT_TRUE(answers.Texts().isEmpty());
}

TEST_P(FieldFilter, WhatCannotBeListedOrTakenIsReported) {
    // A statement the database refuses: its error shown, the grid empty.
    {
        ui::ScriptedAnswerer answers;
        // no_such_column makes the database refuse the listing statement; exactly one Error box is
        // expected and the list stays empty.
        TQueryEntry missing;
        missing.code = "QXCALLSGONE";
        missing.tbl = "qxcalls";
        missing.field_name = "no_such_column";
        missing.field_real = "R";
        missing.field_type = "C";
        TFieldFilterValues picker(*login_, missing);
        EXPECT_TRUE(picker.Listed().isEmpty());
        ASSERT_EQ(answers.Count(), 1);
        EXPECT_EQ(answers.Records()[0].kind, ui::Kind::Error);
    }
    // A variable picked for a number box: refused, the typed number kept.
    SeedRow(Db(), "qxddvari", {{"code", "QXCALLSPRIORITY"}, {"vardesc", "User Logged In"}});
    ui::ScriptedAnswerer answers;
    QString criteria;
    Edit("QXCALLSPRIORITY", criteria, [&](TFieldFilter* d) {
        TypeText(d->valfrom, "12");
        auto watch = WhenModalShows<TFieldFilterValues>([](TFieldFilterValues* p) {
            ClickOn(p->RGQueryVariables);
            // BitBtn1 takes the picked variable; for a number box it is refused and "12" stays.
            ClickOn(p->BitBtn1);
        });
        ClickOn(d->Button1);
        EXPECT_EQ(watch.Shown(), 1);
        EXPECT_EQ(d->valfrom->text(), "12");
        ClickOn(d->SpeedButton3);
        ClickOn(d->SpeedButton1);
    });
    EXPECT_EQ(answers.Texts(),
              QStringList{"\"User Logged In\" cannot be used as a value of this column."});
    // The added number rule is stored unquoted.
    EXPECT_EQ(criteria, "\"Equal To 12\"");
}

// A refusal names the box whose value the query could not run with, so the
// editor puts the cursor there.
TEST(CriteriaRules, ARefusalNamesTheValueBox) {
    // bad is 1 for the from box, 2 for the to box and 0 when the rule is accepted. When both boxes
    // are empty, the from box is named. An unpadded date "1/2/2026" is refused in the from box.
    const struct {
        const char* phrase;
        const char* from;
        const char* to;
        const char* type;
        int bad;
    } cases[] = {
        {"Between", "x", "5", "N", 1},
        {"Between", "1", "", "N", 2},
        {"Between", "", "", "N", 1},
        {"Equal To", "", "9", "N", 1},
        {"Between", "01/02/2026", "31/02/2026", "D", 2},
        {"Between", "1/2/2026", "01/03/2026", "D", 1},
        {"Between", "1", "5", "N", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeRule(c.phrase, c.from, c.to, c.type).badValue, c.bad)
            << c.phrase << " " << c.from << " " << c.to;
}

INSTANTIATE_TEST_SUITE_P(Kinds, FieldFilter, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
