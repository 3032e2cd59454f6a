/*
 * Writes an agent's system-log lines through Hdbc1 and falls back to the standard error when that
 * fails.
 */
#include "agents/shell/agentdata.h"

#include <QDateTime>
#include <cstdio>

#include "framework/app/clock.h"
#include "framework/login/loginstate.h"
#include "framework/sql/systemlog.h"
#include "platform/odbc/exceptionmessage.h"

TAgentData::TAgentData(const TLoginState& login, const TClock& clock, const QString& program)
    : login_(login), clock_(clock), program_(program) {}

bool TAgentData::LogEvent(const QString& text) {
    // A LogTextLength of 0 or less leaves the text whole.
    const QString line = LogTextLength > 0 ? text.left(LogTextLength) : text;
    // The log's user column holds a user code's length.
    constexpr int kUserLength = 10;
    // Before the login gives a user code, the opened user is used, trimmed, upper-cased and cut to
    // ten characters: " jane " becomes "JANE".
    const QString user = login_.UserCode.isEmpty()
                             ? OpenedUser().trimmed().toUpper().left(kUserLength)
                             : login_.UserCode;
    try {
        WriteSystemLog(Hdbc1, clock_.Now(), user, line);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s (not logged: %s)\n", program_.toLocal8Bit().constData(),
                     line.toLocal8Bit().constData(), ExceptionMessage(e).toLocal8Bit().constData());
        return false;
    }
    return true;
}
