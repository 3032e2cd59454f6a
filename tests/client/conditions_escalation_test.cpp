// End to end: a condition entered through the conditions window (a text
// rule whose value holds a quote and a colon, a Between rule on the
// priority) and linked there to a notification and a priority action is
// fired by qxescal's tick and acts on exactly the calls it describes.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QTimer>

#include "agents/escalation/mainscreen.h"
#include "agents/shell/lednumber.h"
#include "framework/login/widgets/splashform.h"
#include "platform/odbc/selectrows.h"
#include "platform/odbc/selectvalue.h"
#include "tests/client/conditions_window.h"
#include "tests/support/seeds.h"

// Lets gtest print QString values as readable text in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }

namespace {

class ConditionsEscalation : public ::testing::TestWithParam<Backend> {
protected:
    // Every call shares the opener OPENER, the client ACME and the open date, and is open ("O")
    // unless a status is given. Only the contact, the priority and the status differ, so each call
    // below departs from the rules in at most one of them.
    void AddCall(qint64 number, const QString& contact, int priority, const QString& stat = "O") {
        SeedRow(s_.Db(), "qxcalls",
                {{"callnumber", number},
                 {"dateopen", QDateTime(QDate(2020, 1, 2), QTime(9, 0))},
                 {"stat", stat},
                 {"open_by", "OPENER"},
                 {"currasgn", "ASSIGNEE"},
                 {"client_co", "ACME"},
                 {"clper_co", contact},
                 {"priority", priority},
                 {"covintsla", 0},
                 {"covextsla", 0}});
    }
    // Takes the first column of each row and trims it, so padded character columns compare equal
    // to plain strings.
    QStringList Column(const QString& sql) {
        const TRows r = SelectRows(s_.Db(), sql);
        QStringList out;
        for (int i = 0; i < r.Count(); ++i) out << r.Value(i, 0).toString().trimmed();
        return out;
    }
    // The description must match exactly one entry of DstList, the actions not yet linked. Only
    // that entry is selected before ExcludeBtn moves it into SrcList. The order of the Include
    // calls becomes the rule_seq order, so TELL is stored before PRIO.
    void Include(TSConditions* w, const QString& description) {
        const auto found = w->DstList->findItems(description, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        w->DstList->clearSelection();
        found.first()->setSelected(true);
        ClickOn(w->ExcludeBtn);
    }

    // Each test runs against a fresh session on the backend given by the test parameter.
    ConditionsWindowSession s_{GetParam()};
};

TEST_P(ConditionsEscalation, AConditionEnteredOnTheScreenIsFiredByTheAgent) {
    // The agent below logs in with this user and password.
    s_.Session().AddUser("ESCAL", "agent-pw", "T");
    // The N action's subject and body carry &Call Number& and &Client Contact&. The qxoutmes
    // checks below expect the agent to fill them from each matching call.
    SeedRow(s_.Db(), "qx_act",
            {{"code", "TELL"},
             {"actdesc", "Tell the opener"},
             {"acttype", "N"},
             {"paraml2", "T"},
             {"param2", "Call &Call Number& is late"},
             {"param4", "Contact &Client Contact&"},
             {"param5", "P"}});
    // The checks below show each matching call's priority rising by paramn1, for example 50 to 60
    // and 60 to 70.
    SeedRow(s_.Db(), "qx_act",
            {{"code", "PRIO"},
             {"actdesc", "Raise priority"},
             {"acttype", "B"},
             {"param1", "I"},
             {"paramn1", 10}});
    // The quote and the colon test that the value survives being quoted as a literal and read back
    // by the agent.
    const QString contact = QStringLiteral("O'B:X");
    // Only 2001 and 2005 should match. 2002 is above the range, 2003's contact differs only by the
    // quote, 2004 is closed although its contact and priority fit, and 2005 sits on the inclusive
    // upper bound.
    AddCall(2001, contact, 50);
    AddCall(2002, contact, 70);       // priority outside
    AddCall(2003, "OB:X", 50);        // another contact
    AddCall(2004, contact, 40, "C");  // closed
    AddCall(2005, contact, 60);       // the upper bound

    {
        // Captures every message box; an empty list after posting means the save raised none.
        ui::ScriptedAnswerer answers;
        TSConditions* w = s_.Open();
        ASSERT_NE(w, nullptr);
        ClickOn(w->swDBNavigator1->Button(snbInsert));
        TypeText(w->EdCode, "late");
        TypeText(w->EdConddesc, "Late calls of one contact");
        TypeText(w->EdCheckMins, "1");
        Include(w, "Tell the opener");
        Include(w, "Raise priority");
        EXPECT_TRUE(s_.EnterRule(w, {"Client Contact", "Equal To", contact}).isEmpty());
        EXPECT_TRUE(s_.EnterRule(w, {"Priority %", "Between", "40", "60"}).isEmpty());
        ClickOn(w->swDBNavigator1->Button(snbPost));
        EXPECT_FALSE(w->Conditions.Editing());
        EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join("|").toStdString();
        s_.Close();
    }
    // The contact is stored as a quoted literal with its quote doubled, while the lower bound of
    // the number range is stored bare.
    EXPECT_EQ(Column("select testval1 from qxcondet where condcode = 'LATE' order by seq"),
              (QStringList{"'O''B:X'", "40"}));
    EXPECT_EQ(Column("select actcode from qxconact where condcode = 'LATE' order by rule_seq"),
              (QStringList{"TELL", "PRIO"}));

    // The agent is wired straight to the test area: its data area file, its arguments (area, user
    // and password) and its connect string.
    qxescal::Tmainscreen agent;
    agent.DataAreaFile = s_.Session().IniFile();
    agent.Arguments = {QStringLiteral("Main"), QStringLiteral("ESCAL"), QStringLiteral("agent-pw")};
    agent.ConnectStringOverride = s_.Session().Area().ConnectString();
    agent.Clock.Set(QDateTime(QDate(2024, 5, 6), QTime(10, 30)));
    // The flag is static, so it is cleared before FormCreate to keep an earlier test from
    // affecting this one.
    TSplashForm::ConnectionMade = false;
    ASSERT_TRUE(agent.FormCreate());
    // Stopping the timer leaves the single explicit Timer1Timer call as the only tick, so exactly
    // one pass runs.
    agent.Timer1->stop();
    agent.Timer1Timer();

    EXPECT_EQ(agent.VrNumErrors->Value(), 0);
    EXPECT_EQ(agent.VrCondChecked->Value(), 1);
    // In call-number order: 2001 goes from 50 to 60, 2005 from 60 to 70, and the other calls keep
    // 70, 50 and 40.
    EXPECT_EQ(Column("select priority from qxcalls order by callnumber"),
              (QStringList{"60", "70", "50", "40", "70"}));
    // One message goes to each call's opener, with its placeholders filled.
    EXPECT_EQ(Column("select esubject from qxoutmes order by msgnum"),
              (QStringList{"Call 2001 is late", "Call 2005 is late"}));
    EXPECT_EQ(Column("select outmess from qxoutmes order by msgnum"),
              (QStringList{"Contact O'B:X", "Contact O'B:X"}));
    EXPECT_EQ(Column("select mesuser from qxoutmes order by msgnum"),
              (QStringList{"OPENER", "OPENER"}));
    // Distinct is used because a call may have several action rows.
    EXPECT_EQ(Column("select distinct callnumber from qxaction where act_co = 'EACTION' "
                     "order by callnumber"),
              (QStringList{"2001", "2005"}));
}

// Every test runs once on SQLite and once on PostgreSQL, and each instance is named after its
// backend.
INSTANTIATE_TEST_SUITE_P(Backends, ConditionsEscalation,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
