// The escalation conditions window and its "Field Condition" dialog on real
// data areas of each kind: the literals rule values are stored as, line
// numbers, the action links and their order, and what a new condition's
// rule lines and a refused save leave behind.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>

#include "client/agentsetup/conditionrulevalues.h"
#include "framework/sql/sqldialect.h"
#include "framework/widgets/datagrid.h"
#include "platform/odbc/selectrows.h"
#include "platform/odbc/selectvalue.h"
#include "tests/client/conditions_window.h"
#include "tests/support/screenshot.h"
#include "tests/support/seeds.h"

// Lets gtest print QString values as readable text in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }

namespace {

class ConditionsWindow : public ::testing::TestWithParam<Backend> {
protected:
    // NOTE1 and NOTE2 share one description, so the lists can tell them apart only by code. LATE
    // is linked to NOTE1 then BUMP, and OLD to CLOSE. OLD also gets one rule line, so the
    // rule-line count starts at 1 and OLD already owns seq 1.
    void SetUp() override {
        for (const auto& [code, desc] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"NOTE1", "Notify the boss"},
                 {"BUMP", "Raise priority"},
                 {"NOTE2", "Notify the boss"},
                 {"CLOSE", "Close the call"}})
            SeedRow(Db(), "qx_act", {{"code", code}, {"actdesc", desc}, {"acttype", "N"}});
        AddCondition("LATE", {"NOTE1", "BUMP"});
        AddCondition("OLD", {"CLOSE"});
        // Gives the Major Call Type rule below the code HW to compare with.
        SeedRow(Db(), "qxptmajr", {{"code", "HW"}, {"descmajr", "Hardware"}});
        SeedRow(Db(), "qxcondet",
                {{"condcode", "OLD"},
                 {"seq", 1},
                 {"fieldcode", "QXCALLSPRIORITY"},
                 {"opr", "GT"},
                 {"testval1", "90"}});
    }
    // The description equals the code. Links get rule_seq 0, 1, … in list order, so Links()
    // returns them in the order given here.
    void AddCondition(const QString& code, const QStringList& actions) {
        SeedRow(Db(), "qx_cond",
                {{"code", code}, {"conddesc", code}, {"check_mins", 5}, {"sqloveride", "F"}});
        for (int i = 0; i < actions.size(); ++i)
            SeedRow(Db(), "qxconact",
                    {{"condcode", code}, {"actcode", actions[i]}, {"rule_seq", i}});
    }
    THdbc& Db() { return s_.Db(); }
    // Trims the first column of each row; params are bound by name.
    QStringList Column(const QString& sql, const QVariantMap& params = {}) {
        const TRows r = SelectRows(Db(), sql, params);
        QStringList out;
        for (int i = 0; i < r.Count(); ++i) out << r.Value(i, 0).toString().trimmed();
        return out;
    }
    // A condition's action codes in rule_seq order, the order SrcList shows them after a save.
    QStringList Links(const QString& condition) {
        return Column("select actcode from qxconact where condcode = :c order by rule_seq",
                      {{"c", condition}});
    }
    QStringList Texts(const QListWidget* list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
        return out;
    }
    // Replaces the selection with the given rows. The first row is made current with NoUpdate so
    // the selection stays as set. An empty list clears the selection and leaves the current row
    // alone.
    void Select(QListWidget* list, const QList<int>& rows) {
        list->clearSelection();
        for (int r : rows) list->item(r)->setSelected(true);
        if (!rows.isEmpty()) list->setCurrentRow(rows.first(), QItemSelectionModel::NoUpdate);
    }
    // Moves to the condition by its code with the navigator's buttons.
    void GoTo(TSConditions* w, const QString& code) {
        // Starts at the first record and clicks Next at most ten times, plenty for the two seeded
        // conditions. The assert then fails instead of looping if the code is never reached.
        ClickOn(w->swDBNavigator1->Button(snbFirst));
        for (int i = 0; i < 10 && w->EdCode->text() != code; ++i)
            ClickOn(w->swDBNavigator1->Button(snbNext));
        ASSERT_EQ(w->EdCode->text(), code);
    }
    // Counts the rule lines of every condition, not just one.
    int Lines() { return SelectValue(Db(), "select count(*) from qxcondet").toInt(); }

    ConditionsWindowSession s_{GetParam()};
};

TEST_P(ConditionsWindow, RuleValuesAreStoredAsTheLiteralsTheAgentReads) {
    // A date-and-time field takes the date box and is stored as a date.
    SeedRow(Db(), "qxddflds",
            {{"code", "QXCALLSCLOSETIME"},
             {"tbl", "QXCALLS"},
             {"field_name", "dateclose"},
             {"field_alas", "Close Time"},
             {"field_real", "R"},
             {"field_type", "T"},
             {"field_len", 0}});
    // The typed value is 37 characters. Quoted with its quote doubled it becomes 1 + 36 + 2 + 1 =
    // 40, the most a rule value holds; one more x makes 41, which is refused.
    const QString quote40 = QString(36, QLatin1Char('x')) + "'";  // 40 stored
    const QString quote41 = QString(37, QLatin1Char('x')) + "'";  // 41: too long
    // Each case is typed into the dialog. A case with an error must show only that box and store
    // nothing. Otherwise the stored operator code and literals must match, and the grid text is
    // checked when given. Text is trimmed and quoted ("O'B:RIEN " becomes 'O''B:RIEN'), numbers
    // stay bare, and dates become {d '…'}. An empty number, or a Between given one date, is
    // refused.
    const struct Case {
        RuleInput in;
        const char* opr;
        QString testval1;
        QString testval2;
        QString shown;  // the rule list's text; "" when refused
        QString error;  // the box shown, "" when stored
    } cases[] = {
        {{"Client Contact", "Equal To", "O'B:RIEN "},
         "EQ",
         "'O''B:RIEN'",
         "",
         "Client Contact Equal To 'O''B:RIEN'",
         ""},
        {{"Major Call Type", "Not Equal To", "HW "}, "NE", "'HW'", "", "", ""},
        {{"Priority %", "Between", "5", "10"}, "BT", "5", "10", "Priority % Between 5 AND 10", ""},
        {{"Priority %", "Greater Than", ""},
         "",
         "",
         "",
         "",
         "Please enter a number to compare with"},
        {{"Date Opened", "Less Than", "", "", QDate(2004, 3, 5)},
         "LT",
         "{d '2004-03-05'}",
         "",
         "Date Opened Less Than {d '2004-03-05'}",
         ""},
        {{"Close Time", "Greater Than or Equal To", "", "", QDate(2021, 12, 31)},
         "GE",
         "{d '2021-12-31'}",
         "",
         "",
         ""},
        {{"Date Opened", "Between", "", "", QDate(2004, 3, 5)},
         "",
         "",
         "",
         "",
         "Please enter a date to compare with"},
        {{"Problem Description", "Less Than or Equal To", quote40},
         "LE",
         "'" + QString(36, QLatin1Char('x')) + "'''",
         "",
         "",
         ""},
        {{"Problem Description", "Equal To", quote41},
         "",
         "",
         "",
         "",
         "The value '" + QString(37, QLatin1Char('x')) +
             "''' is too long for a rule: a rule value holds at most 40 characters"},
    };
    TSConditions* w = s_.Open();
    ASSERT_NE(w, nullptr);
    GoTo(w, "LATE");
    ClickOn(w->swDBNavigator1->Button(snbEdit));
    // LATE starts with no lines, so the accepted lines take seq 1, 2, … and the running count
    // names the row to read back.
    int stored = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.alias.toStdString() + " " + c.in.op.toStdString());
        int shown = 0;
        // EnterRule returns the texts of the boxes shown and counts the dialog openings; every
        // case opens the dialog once, refused or not.
        const QStringList boxes = s_.EnterRule(w, c.in, {}, &shown);
        EXPECT_EQ(shown, 1);
        if (!c.error.isEmpty()) {
            EXPECT_EQ(boxes, QStringList{c.error});
            // A refused value must leave LATE's line count where the accepted cases left it.
            EXPECT_EQ(
                SelectValue(Db(), "select count(*) from qxcondet where condcode = 'LATE'").toInt(),
                stored);
            continue;
        }
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join("|").toStdString();
        ++stored;
        // The join to the field dictionary checks that the line points at the field chosen by its
        // alias.
        const TRows r = SelectRows(Db(),
                                   "select d.opr, d.testval1, d.testval2, f.field_alas from "
                                   "qxcondet d join qxddflds f on f.code = d.fieldcode "
                                   "where d.condcode = 'LATE' and d.seq = :seq",
                                   {{"seq", stored}});
        ASSERT_EQ(r.Count(), 1);
        EXPECT_EQ(r.Value(0, 0).toString(), c.opr);
        EXPECT_EQ(r.Value(0, 1).toString(), c.testval1);
        EXPECT_EQ(r.Value(0, 2).toString().trimmed(), c.testval2);
        EXPECT_EQ(r.Value(0, 3).toString().trimmed(), c.in.alias);
        // The grid shows one row per stored line.
        ASSERT_EQ(w->DBGrid1->RowCount(), stored);
        if (!c.shown.isEmpty()) {
            EXPECT_EQ(w->DBGrid1->CellText(stored - 1, 0), c.shown);
        }
    }
    SaveScreenshot(w->window(), QStringLiteral("conditions_rules_%1").arg(NameOf(GetParam())));
}

TEST_P(ConditionsWindow, TheDialogOffersValueControlsByFieldType) {
    TSConditions* w = s_.Open();
    ASSERT_NE(w, nullptr);
    GoTo(w, "LATE");
    ClickOn(w->swDBNavigator1->Button(snbEdit));
    // The dialog is looked at and left without saving.
    int shown = 0;
    ui::ScriptedAnswerer answers;
    // The callback runs inside the modal dialog once it shows and counts into shown. The dialog is
    // only inspected and then left.
    auto watch = WhenModalShows<TFieldCondition>(
        [&](TFieldCondition* d) {
            QStringList aliases;
            // Call number, status and client name must not be offered, while Priority % must be.
            for (const TDictField& f : d->Fields()) aliases << f.field_alas;
            EXPECT_FALSE(aliases.contains("Call Number"));
            EXPECT_FALSE(aliases.contains("Call Status"));
            EXPECT_FALSE(aliases.contains("Call Client Name"));  // not a stored column
            EXPECT_TRUE(aliases.contains("Priority %"));
            EXPECT_EQ(d->RxDBLCCallsFieldName->currentIndex(), 0);
            EXPECT_EQ(d->CBFiltType->currentText(), "Equal To");
            EXPECT_EQ(d->CBFiltType->count(), 7);
            EXPECT_FALSE(d->lbAnd->isVisibleTo(d));

            // A number field with Between: two masked boxes joined by "and".
            d->ChooseField("Priority %");
            d->ChooseOperator("Between");
            EXPECT_TRUE(d->lbAnd->isVisibleTo(d));
            EXPECT_EQ(d->lbAnd->text(), "and");
            EXPECT_TRUE(d->EdValue1->isVisibleTo(d));
            EXPECT_TRUE(d->EdValue2->isVisibleTo(d));
            EXPECT_EQ(d->EdValue1->inputMask(), "000");  // three digit positions
            SaveScreenshot(d, QStringLiteral("field_condition_%1").arg(NameOf(GetParam())));

            // A text field with a reference table: the code lookup.
            d->ChooseOperator("Equal To");
            d->ChooseField("Major Call Type");
            EXPECT_TRUE(d->RefValue1->isVisibleTo(d));
            EXPECT_FALSE(d->EdValue1->isVisibleTo(d));
            EXPECT_FALSE(d->lbAnd->isVisibleTo(d));

            // Switching from a text field to a date field clears the value.
            d->ChooseField("Client Contact");
            // The contact box allows 12 characters. The text typed here must not survive the trip
            // through the date field.
            TypeText(d->EdValue1, "SMITH");
            EXPECT_EQ(d->EdValue1->maxLength(), 12);
            d->ChooseField("Date Opened");
            EXPECT_TRUE(d->DateValue1->isVisibleTo(d));
            EXPECT_FALSE(d->EdValue1->isVisibleTo(d));
            EXPECT_TRUE(d->DateValue1->IsNull());
            d->ChooseField("Client Contact");
            EXPECT_EQ(d->EdValue1->text(), "");
            ClickOn(d->SpeedButton4);
        },
        &shown);
    // The rule dialog opens from the rules navigator's Insert; Stop ends the watch once that click
    // returns.
    ClickOn(w->navConDet->Button(snbInsert));
    watch.Stop();
    EXPECT_EQ(shown, 1);
    // Leaving the dialog adds no line, so only OLD's seeded line remains, and the rule detail is
    // no longer being edited.
    EXPECT_EQ(Lines(), 1);
    EXPECT_FALSE(w->ConditionDetail.Editing());
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join("|").toStdString();
}

TEST_P(ConditionsWindow, LinesAreNumberedFromTheHighestPlusOne) {
    TSConditions* w = s_.Open();
    ASSERT_NE(w, nullptr);
    GoTo(w, "LATE");
    ClickOn(w->swDBNavigator1->Button(snbEdit));
    auto seqs = [&] {
        return Column("select seq from qxcondet where condcode = 'LATE' order by seq");
    };
    for (const char* value : {"1", "2"})
        EXPECT_TRUE(s_.EnterRule(w, {"Priority %", "Equal To", value}).isEmpty());
    EXPECT_EQ(seqs(), (QStringList{"1", "2"}));

    // Line 2 deleted, the next line is 2 again; the other condition's
    // line is no part of the count.
    ui::ScriptedAnswerer answers;
    // Moves to the last line (seq 2) before deleting it. The delete asks for confirmation, which
    // the answerer records.
    w->ConditionDetail.Last();
    ClickOn(w->navConDet->Button(snbDelete));
    EXPECT_EQ(answers.Texts(), QStringList{"Delete record?"});
    EXPECT_EQ(seqs(), QStringList{"1"});
    // After the delete the highest seq is 1, so the new line takes 2.
    EXPECT_TRUE(s_.EnterRule(w, {"Priority %", "Equal To", "3"}).isEmpty());
    EXPECT_EQ(seqs(), (QStringList{"1", "2"}));
    EXPECT_EQ(Column("select testval1 from qxcondet where condcode = 'LATE' order by seq"),
              (QStringList{"1", "3"}));
    // OLD's own seq 1 did not push LATE's numbering up, so lines are numbered within each
    // condition.
    EXPECT_EQ(Column("select seq from qxcondet where condcode = 'OLD'"), QStringList{"1"});
}

TEST_P(ConditionsWindow, LinksFollowTheListWhenSaved) {
    ui::ScriptedAnswerer answers;
    TSConditions* w = s_.Open();
    ASSERT_NE(w, nullptr);
    GoTo(w, "LATE");
    // The third page holds the action lists. Outside editing, only the linked list is shown.
    w->PageControl1->setCurrentIndex(2);
    EXPECT_TRUE(w->SrcList->isVisibleTo(w));
    EXPECT_EQ(Texts(w->SrcList), (QStringList{"Notify the boss", "Raise priority"}));
    EXPECT_FALSE(w->DstList->isVisibleTo(w));
    EXPECT_FALSE(w->IncludeBtn->isVisibleTo(w));
    EXPECT_FALSE(w->navConDet->isVisibleTo(w));

    // Reordering two actions swaps their rule_seq.
    ClickOn(w->swDBNavigator1->Button(snbEdit));
    EXPECT_TRUE(w->DstList->isVisibleTo(w));
    EXPECT_TRUE(w->SpeedButton2->isVisibleTo(w));
    // DstList offers the actions LATE does not link: CLOSE and NOTE2.
    EXPECT_EQ(Texts(w->DstList), (QStringList{"Close the call", "Notify the boss"}));
    // SpeedButton2 moves the current linked action up one place, and the current row follows it.
    w->SrcList->setCurrentRow(1);
    ClickOn(w->SpeedButton2);
    EXPECT_EQ(w->SrcList->currentRow(), 0);
    EXPECT_EQ(Texts(w->SrcList), (QStringList{"Raise priority", "Notify the boss"}));
    ClickOn(w->swDBNavigator1->Button(snbPost));
    // Posting rewrites rule_seq from 0 in list order, so BUMP now comes before NOTE1.
    EXPECT_EQ(Links("LATE"), (QStringList{"BUMP", "NOTE1"}));
    EXPECT_EQ(Column("select rule_seq from qxconact where condcode = 'LATE' order by rule_seq"),
              (QStringList{"0", "1"}));

    // Two actions of one description both link, each by its own code.
    ClickOn(w->swDBNavigator1->Button(snbEdit));
    // The second DstList entry is NOTE2. It links by its own code although its text equals
    // NOTE1's, and it is appended after the existing links.
    Select(w->DstList, {1});
    ClickOn(w->ExcludeBtn);
    EXPECT_EQ(Texts(w->SrcList),
              (QStringList{"Raise priority", "Notify the boss", "Notify the boss"}));
    EXPECT_EQ(Texts(w->DstList), QStringList{"Close the call"});
    EXPECT_EQ(w->DstList->currentRow(), 0);
    ClickOn(w->swDBNavigator1->Button(snbPost));
    EXPECT_EQ(Links("LATE"), (QStringList{"BUMP", "NOTE1", "NOTE2"}));

    // Emptied, the condition keeps no links; the buttons follow the lists.
    ClickOn(w->swDBNavigator1->Button(snbEdit));
    // Moving every linked action back leaves SrcList empty, which disables IncludeBtn while
    // ExcludeBtn stays enabled. Posting then deletes all of LATE's links and none of OLD's.
    Select(w->SrcList, {0, 1, 2});
    ClickOn(w->IncludeBtn);
    EXPECT_EQ(w->SrcList->count(), 0);
    EXPECT_FALSE(w->IncludeBtn->isEnabled());
    EXPECT_TRUE(w->ExcludeBtn->isEnabled());
    ClickOn(w->swDBNavigator1->Button(snbPost));
    EXPECT_TRUE(Links("LATE").isEmpty());
    EXPECT_EQ(Links("OLD"), QStringList{"CLOSE"});

    // A new condition whose code is taken is refused and leaves the links
    // of the condition of that code as they were.
    ClickOn(w->swDBNavigator1->Button(snbInsert));
    // A new record starts with nothing linked, and all four actions are on offer.
    EXPECT_EQ(w->SrcList->count(), 0);
    EXPECT_EQ(w->DstList->count(), 4);
    // The code box turns what is typed into upper case, so "old" collides with the existing OLD.
    TypeText(w->EdCode, "old");
    EXPECT_EQ(w->EdCode->text(), "OLD");
    TypeText(w->EdConddesc, "Second old");
    Select(w->DstList, {0, 1});
    ClickOn(w->ExcludeBtn);
    EXPECT_EQ(w->SrcList->count(), 2);
    // The taken code is refused with a box and the record stays in edit. OLD's links are unchanged
    // both after the refusal and after Cancel, and only the two seeded conditions remain.
    ClickOn(w->swDBNavigator1->Button(snbPost));
    EXPECT_EQ(answers.Texts(), QStringList{"Code already in use!"});
    EXPECT_TRUE(w->Conditions.Editing());
    EXPECT_EQ(Links("OLD"), QStringList{"CLOSE"});
    ClickOn(w->swDBNavigator1->Button(snbCancel));
    EXPECT_EQ(Links("OLD"), QStringList{"CLOSE"});
    EXPECT_EQ(SelectValue(Db(), "select count(*) from qx_cond").toInt(), 2);
    EXPECT_FALSE(w->DstList->isVisibleTo(w));
}

TEST_P(ConditionsWindow, RuleLinesOfANewConditionNeedItSaved) {
    TSConditions* w = s_.Open();
    ASSERT_NE(w, nullptr);
    {
        // A refused save (the code is taken) opens no dialog and adds no
        // line; Cancel leaves nothing behind.
        ui::ScriptedAnswerer answers;
        ClickOn(w->swDBNavigator1->Button(snbInsert));
        // The rules navigator can be used even while a new condition is unsaved.
        EXPECT_TRUE(w->navConDet->isVisibleTo(w));
        EXPECT_TRUE(w->navConDet->Button(snbInsert)->isEnabled());
        TypeText(w->EdCode, "OLD");
        int shown = 0;
        // Inserting a rule first tries to save the condition. The taken code is refused before the
        // dialog can open, so no line is added.
        const QStringList boxes = s_.EnterRule(w, {"Priority %", "Equal To", "7"}, {}, &shown);
        EXPECT_EQ(shown, 0);
        EXPECT_EQ(boxes, QStringList{"Code already in use!"});
        EXPECT_EQ(Lines(), 1);
        ClickOn(w->swDBNavigator1->Button(snbCancel));
        EXPECT_EQ(Lines(), 1);
        EXPECT_EQ(SelectValue(Db(), "select count(*) from qx_cond").toInt(), 2);
    }
    {
        // Insert on the rules saves the new condition (with its actions)
        // first; leaving the dialog without saving adds no line, and the
        // condition stays being edited.
        ui::ScriptedAnswerer answers;
        ClickOn(w->swDBNavigator1->Button(snbInsert));
        TypeText(w->EdCode, "NEW");
        TypeText(w->EdConddesc, "New one");
        TypeText(w->EdCheckMins, "3");
        // Row 0 of the offered actions is CLOSE, as the Links check below confirms.
        Select(w->DstList, {0});
        ClickOn(w->ExcludeBtn);
        int shown = 0;
        // The dialog is left at once through SpeedButton4, without saving.
        auto watch = WhenModalShows<TFieldCondition>(
            [](TFieldCondition* d) { ClickOn(d->SpeedButton4); }, &shown);
        ClickOn(w->navConDet->Button(snbInsert));
        watch.Stop();
        EXPECT_EQ(shown, 1);
        EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join("|").toStdString();
        // Opening the rule dialog has already saved the condition, its check minutes and its link.
        // The record stays in edit, and its code is now read-only.
        EXPECT_EQ(SelectValue(Db(), "select check_mins from qx_cond where code = 'NEW'").toInt(),
                  3);
        EXPECT_EQ(Links("NEW"), QStringList{"CLOSE"});
        EXPECT_EQ(Lines(), 1);
        EXPECT_TRUE(w->Conditions.Editing());
        EXPECT_EQ(w->EdCode->text(), "NEW");
        EXPECT_TRUE(w->EdCode->isReadOnly());
        // The line entered now belongs to the saved condition.
        EXPECT_TRUE(s_.EnterRule(w, {"Priority %", "Equal To", "7"}).isEmpty());
        // NEW's first line takes seq 1 even though OLD already has seq 1.
        EXPECT_EQ(Column("select condcode from qxcondet where seq = 1 order by condcode"),
                  (QStringList{"NEW", "OLD"}));
        // Cancel after that save keeps the saved condition, its link and its one line.
        ClickOn(w->swDBNavigator1->Button(snbCancel));
        EXPECT_EQ(w->DBGrid1->RowCount(), 1);
        EXPECT_EQ(Links("NEW"), QStringList{"CLOSE"});
        EXPECT_EQ(Texts(w->SrcList), QStringList{"Close the call"});
    }
    SaveScreenshot(w->window(), QStringLiteral("conditions_window_%1").arg(NameOf(GetParam())));
}

// The text of a rule line is cut to the 120 characters the grid shows.
TEST_P(ConditionsWindow, ARuleLineShowsAtMost120Characters) {
    // A 40-character alias and two 40-character quoted values joined by Between and AND make well
    // over 120 characters, so the text must be cut. The cut falls inside the second value.
    const QString alias(40, QLatin1Char('A'));
    const QString first = "'" + QString(38, QLatin1Char('x')) + "'";
    const QString second = "'" + QString(38, QLatin1Char('y')) + "'";
    ExecWith(Db(), "update qxddflds set field_alas = :a where code = 'QXCALLSPROBDESC'",
             {{"a", alias}});
    SeedRow(Db(), "qxcondet",
            {{"condcode", "OLD"},
             {"seq", 2},
             {"fieldcode", "QXCALLSPROBDESC"},
             {"opr", kBetween},
             {"testval1", first},
             {"testval2", second}});
    // The rule text is computed by the database with each backend's own SQL dialect, so each
    // dialect's cut is checked.
    const TSqlDialect& dialect = TSqlDialect::ForKind(KindOf(GetParam()));
    const QString text =
        SelectValue(Db(), "select " + RuleTextExpression(dialect, "d", "f") +
                              " from qxcondet d join qxddflds f on f.code = d.fieldcode "
                              "where d.condcode = 'OLD' and d.seq = 2")
            .toString();
    EXPECT_EQ(text.size(), kRuleTextLength);
    EXPECT_TRUE(text.startsWith(alias + " ")) << text.toStdString();
    EXPECT_TRUE(text.contains(first + " AND '")) << text.toStdString();
}

// Every test runs once on SQLite and once on PostgreSQL, and each instance is named after its
// backend.
INSTANTIATE_TEST_SUITE_P(Backends, ConditionsWindow,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
