#include "agents/mail/mailserver.h"

#include <QRegularExpression>

namespace quenmail {

bool MailServerUrl(const QString& scheme, const QString& server, QString& url, QString& why) {
    const QString name = server.trimmed();
    // A host name or IPv4 address, or an IPv6 address in brackets, then an
    // optional port.
    static const QRegularExpression form(QStringLiteral(
        "^(?:[A-Za-z0-9](?:[A-Za-z0-9-]{0,62})(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]{0,62}))*\\.?"
        "|\\[[0-9A-Fa-f:.]+\\])(?::([0-9]{1,5}))?$"));
    const QRegularExpressionMatch m = form.match(name);
    // The 255-character cap is checked along with the match. A refused name is quoted cut to 60
    // characters.
    if (name.isEmpty() || name.size() > 255 || !m.hasMatch()) {
        why = QStringLiteral("invalid mail server name \"%1\"").arg(name.left(60));
        return false;
    }
    if (m.capturedLength(1) > 0) {
        // The pattern lets through up to five digits, so ports such as 0 or 99999 are refused only
        // by this range check.
        const int port = m.captured(1).toInt();
        if (port < 1 || port > 65535) {
            why = QStringLiteral("invalid mail server port in \"%1\"").arg(name.left(60));
            return false;
        }
    }
    url = scheme + QStringLiteral("://") + name + QLatin1Char('/');
    return true;
}

}  // namespace quenmail
