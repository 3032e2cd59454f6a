#include "client/purchasing/money.h"

#include <QRegularExpression>
#include <cmath>

namespace {

// A decimal text ("-12.345") in ten-thousandths, rounded half away from 0;
// false when it is not one.
bool ParseDecimal(const QString& text, qint64& units) {
    static const QRegularExpression decimal(QStringLiteral("^([+-]?)(\\d*)(?:\\.(\\d*))?$"));
    const QRegularExpressionMatch m = decimal.match(text.trimmed());
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty())) return false;
    const QString whole = m.captured(2);
    QString fraction = m.captured(3);
    if (whole.size() > 14) return false;
    const bool roundUp = fraction.size() > 4 && fraction.at(4) >= QLatin1Char('5');
    fraction = fraction.left(4).leftJustified(4, QLatin1Char('0'));
    units = (whole.isEmpty() ? 0 : whole.toLongLong()) * TMoney::kScale + fraction.toLongLong() +
            (roundUp ? 1 : 0);
    if (m.captured(1) == QLatin1String("-")) units = -units;
    return true;
}

qint64 FromDouble(double v) { return std::llround(v * double(TMoney::kScale)); }

}  // namespace

TMoney TMoney::Of(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return TMoney();
    qint64 units = 0;
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            return TMoney(value.toLongLong() * kScale);
        case QMetaType::Double:
        case QMetaType::Float:
            return TMoney(FromDouble(value.toDouble()));
        default:
            break;
    }
    const QString text = value.toString().trimmed();
    if (text.isEmpty()) return TMoney();
    if (ParseDecimal(text, units)) return TMoney(units);
    bool ok = false;
    const double d = text.toDouble(&ok);
    return ok ? TMoney(FromDouble(d)) : TMoney();
}

TMoney TMoney::Times(const QVariant& quantity) const {
    const qint64 q = Of(quantity).units_;
    // Both sides carry four decimals: the product is rounded back to four.
    const __int128 product = __int128(units_) * q;
    const __int128 half = kScale / 2;
    const __int128 rounded = product >= 0 ? (product + half) / kScale : (product - half) / kScale;
    return TMoney(qint64(rounded));
}

QString TMoney::Decimal() const {
    const qint64 magnitude = units_ < 0 ? -units_ : units_;
    QString fraction = QString::number(magnitude % kScale).rightJustified(4, QLatin1Char('0'));
    while (fraction.size() > 2 && fraction.endsWith(QLatin1Char('0'))) fraction.chop(1);
    return (units_ < 0 ? QStringLiteral("-") : QString()) + QString::number(magnitude / kScale) +
           QLatin1Char('.') + fraction;
}

QString TMoney::Text() const {
    // Two decimals, rounded half away from 0.
    const qint64 magnitude = units_ < 0 ? -units_ : units_;
    const qint64 cents = (magnitude + 50) / 100;
    QString whole = QString::number(cents / 100);
    for (int i = whole.size() - 3; i > 0; i -= 3) whole.insert(i, QLatin1Char(','));
    return (units_ < 0 && cents != 0 ? QStringLiteral("-") : QString()) + whole + QLatin1Char('.') +
           QString::number(cents % 100).rightJustified(2, QLatin1Char('0'));
}
