/*
 * Turns field values into message text and replaces placeholders in a single pass.
 */
#include "agents/escalation/valuetext.h"

#include <QDateTime>
#include <cmath>

#include "framework/databinding/displayformats.h"

namespace qxescal {

QString ValueText(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return QString();
    switch (value.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float: {
            const double d = value.toDouble();
            // Whole values below 1e15 print without a decimal part, so 5.0 gives "5", while 12.5
            // falls through to 15 significant digits.
            if (std::floor(d) == d && std::fabs(d) < 1e15)
                return QString::number(static_cast<qlonglong>(d));
            return QString::number(d, 'g', 15);
        }
        case QMetaType::QDateTime:
        case QMetaType::QDate: {
            const QDateTime t = value.toDateTime();
            return t.toString(DisplayFormats().ShortDateFormat + QLatin1Char(' ') +
                              DisplayFormats().ShortTimeFormat);
        }
        default:
            return value.toString();
    }
}

QString StrRpl(const QString& source, const QString& searched, const QString& replacement) {
    // An empty search text would match at every position, so the source is returned unchanged.
    if (searched.isEmpty()) return source;
    QString out;
    qsizetype from = 0;
    // Example: replacing "&N&" by "7" in "a&N&b&N&" gives "a7b7".
    for (qsizetype at = source.indexOf(searched); at >= 0; at = source.indexOf(searched, from)) {
        out += QStringView(source).mid(from, at - from);
        out += replacement;
        from = at + searched.size();
    }
    out += QStringView(source).mid(from);
    return out;
}

}  // namespace qxescal
