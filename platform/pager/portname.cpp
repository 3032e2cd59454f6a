/*
 * Maps COMn port names to Linux serial device paths; any other name passes through trimmed.
 */
#include "platform/pager/portname.h"

#include <QRegularExpression>

namespace pager {

QString SerialDeviceFor(const QString& port) {
    const QString name = port.trimmed();
    static const QRegularExpression com(QStringLiteral("^COM([1-9][0-9]{0,2})$"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = com.match(name);
    if (!m.hasMatch()) return name;
    // COM3 gives /dev/ttyS2; COM0 and COM012 do not match and come back unchanged.
    return QStringLiteral("/dev/ttyS%1").arg(m.captured(1).toInt() - 1);
}

}  // namespace pager
