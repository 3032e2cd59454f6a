/*
 * Helpers for the agents' lines on the standard error, and for the text of a refused unattended
 * start.
 */
#include "agents/shell/agentjournal.h"

#include <QGuiApplication>
#include <cstdio>

bool RunsHeadless() {
    const QString platform = QGuiApplication::platformName();
    // Only Qt's offscreen and minimal platform plugins count as headless.
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

void PrintAgentLine(const QString& program, const QString& text) {
    std::fprintf(stderr, "%s: %s\n", program.toLocal8Bit().constData(),
                 text.toLocal8Bit().constData());
    std::fflush(stderr);
}

QString RefusalText(const QStringList& loginArguments, const QString& text) {
    // A missing or blank entry shows as "(none)": {"", "jane"} gives "data area (none), user JANE:
    // ...".
    const QString area = loginArguments.value(0).trimmed();
    const QString user = loginArguments.value(1).trimmed().toUpper();
    return QStringLiteral("data area %1, user %2: %3")
        .arg(area.isEmpty() ? QStringLiteral("(none)") : area,
             user.isEmpty() ? QStringLiteral("(none)") : user, text);
}
