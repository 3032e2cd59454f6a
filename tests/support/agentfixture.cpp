/*
 * Builds an agent's main form against a fresh test data area, plus a second connection for the
 * test, and prepares installed agents to run with no display.
 */
#include "tests/support/agentfixture.h"

#include <QTimer>

#include "agents/shell/agentwindow.h"
#include "framework/login/widgets/splashform.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/selectvalue.h"
#include "tests/support/seeds.h"
#include "tests/support/testapp.h"

AgentFixture::AgentFixture(Backend b, const QString& dsn,
                           const std::function<std::unique_ptr<TAgentWindow>()>& make)
    : area_(b) {
    TestApplication();
    ini_ = WriteMainDataAreaFile(dir_.path(), dsn, area_);
    db_ = area_.Connect();
    agent_ = make();
    agent_->DataAreaFile = ini_;
    agent_->Arguments = {QStringLiteral("Main"), QStringLiteral("ADMIN"), area_.AdminPassword()};
    agent_->ConnectStringOverride = area_.ConnectString();
}

AgentFixture::~AgentFixture() { agent_.reset(); }

bool AgentFixture::StartAgent() {
    // Cleared before FormCreate so the flag reflects only this start, not one made earlier in the
    // same process.
    TSplashForm::ConnectionMade = false;
    const bool ok = agent_->FormCreate();
    // Stopped after the start so the test, not the clock, decides when the timer's work runs.
    agent_->Timer1->stop();
    return ok;
}

void AgentFixture::Exec(const QString& sql, const QVariantMap& params) {
    ExecWith(*db_, sql, params);
}

QVariant AgentFixture::One(const QString& sql, const QVariantMap& params) {
    return SelectValue(*db_, sql, params);
}

HeadlessAgent::HeadlessAgent(Backend b, const QString& program, const QString& dsnPrefix)
    : InstalledProgram(b, program, dsnPrefix) {
    TestApplication();
    // With these removed from the program's environment, it cannot inherit a display or a platform
    // plugin choice.
    Environment().remove(QStringLiteral("DISPLAY"));
    Environment().remove(QStringLiteral("WAYLAND_DISPLAY"));
    Environment().remove(QStringLiteral("QT_QPA_PLATFORM"));
}
