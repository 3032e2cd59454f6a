// The agents' windows at the size they open with (each is fixed at its
// layout's size once made): every caption of quenmail's and qxescal's
// statistics window shows whole once the agent has started, at no less
// than its layout's size, with no control outside it or over another.
#include <gtest/gtest.h>

#include "agents/escalation/mainscreen.h"
#include "agents/mail/mainscreen.h"
#include "platform/ui/messages.h"
#include "tests/agents/escalation_fixture.h"
#include "tests/support/layoutcheck.h"
#include "tests/support/mailagent.h"
#include "tests/support/screenshot.h"

namespace {

QStringList CutsOfStartedAgent(AgentFixture& f, TAgentWindow& w, const QString& name) {
    EXPECT_TRUE(f.StartAgent());
    w.Restore1Click();
    QStringList cuts = CutCaptions(&w, name);
    cuts << OpeningFaults(&w, name, w.sizeHint(), QSize(1024, 768));
    SaveScreenshot(&w, QStringLiteral("layout_") + name);
    w.HideWindow();
    return cuts;
}

TEST(AgentWindowLayout, EachAgentsWindowShowsItsCaptionsWhole) {
    MailTestApp();
    ui::ScriptedAnswerer answers(false);
    QStringList cuts;
    {
        MailAgentFixture mail(Backend::Sqlite);
        cuts << CutsOfStartedAgent(mail, mail.Agent(), QStringLiteral("quenmail"));
    }
    {
        EscalationFixture escalation(Backend::Sqlite);
        cuts << CutsOfStartedAgent(escalation, escalation.Agent(), QStringLiteral("qxescal"));
    }
    EXPECT_EQ(cuts.join(u'\n').toStdString(), "");
}

}  // namespace
