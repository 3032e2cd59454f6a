#include "client/purchasing/money.h"

#include <QRegularExpression>
#include <cmath>

namespace {

using Units = __int128;

// Whole digits a decimal text may have: far beyond any column, well inside
// 128 bits with the four decimals.
constexpr int kMaxWholeDigits = 30;

Units Checked(bool overflowed, Units value) {
    if (overflowed) throw EMoneyRange();
    return value;
}

// A decimal text ("-12.345") in ten-thousandths, rounded half away from 0;
// false when it is not one.
bool ParseDecimal(const QString& text, Units& units) {
    // This pattern takes an optional sign, whole digits and an optional fraction. A lone "." still
    // matches, so it is rejected on the next line.
    static const QRegularExpression decimal(QStringLiteral("^([+-]?)(\\d*)(?:\\.(\\d*))?$"));
    const QRegularExpressionMatch m = decimal.match(text.trimmed());
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty())) return false;
    QString whole = m.captured(2);
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0'))) whole.remove(0, 1);
    if (whole.size() > kMaxWholeDigits) throw EMoneyRange();
    QString fraction = m.captured(3);
    // Only the fifth decimal decides the rounding. For example, "1.23456" gives 12345 + 1 = 12346,
    // and "-12.345" gives "12" + "3450" = 123450, negated.
    const bool roundUp = fraction.size() > 4 && fraction.at(4) >= QLatin1Char('5');
    fraction = fraction.left(4).leftJustified(4, QLatin1Char('0'));
    Units value = 0;
    // At most 30 whole digits plus 4 decimals is 34 digits, below the roughly 1.7e38 a signed
    // 128-bit integer holds.
    for (const QChar c : whole + fraction) value = value * 10 + (c.unicode() - '0');
    units = value + (roundUp ? 1 : 0);
    if (m.captured(1) == QLatin1String("-")) units = -units;
    return true;
}

Units FromDouble(double v) {
    const double scaled = std::round(v * double(TMoney::kScale));
    // The 1e36 bound keeps the rounded value well inside the 128-bit range before it is converted.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 1e36) throw EMoneyRange();
    return Units(scaled);
}

// Digits are built by hand because QString has no formatting for __int128. Callers pass only
// magnitudes, which are never negative.
QString Digits(Units magnitude) {
    if (magnitude == 0) return QStringLiteral("0");
    QString out;
    for (; magnitude > 0; magnitude /= 10)
        out.prepend(QLatin1Char(char('0' + int(magnitude % 10))));
    return out;
}

}  // namespace

EMoneyRange::EMoneyRange() : std::runtime_error("The amount is too large to be calculated") {}

TMoney TMoney::Of(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return TMoney();
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
            // A 64-bit integer times 10000 always fits in 128 bits, so no check is needed here.
            return TMoney(Units(value.toLongLong()) * kScale);
        case QMetaType::ULongLong:
            return TMoney(Units(value.toULongLong()) * kScale);
        case QMetaType::Double:
        case QMetaType::Float:
            return TMoney(FromDouble(value.toDouble()));
        default:
            break;
    }
    const QString text = value.toString().trimmed();
    if (text.isEmpty()) return TMoney();
    Units units = 0;
    if (ParseDecimal(text, units)) return TMoney(units);
    bool ok = false;
    const double d = text.toDouble(&ok);
    return ok ? TMoney(FromDouble(d)) : TMoney();
}

TMoney TMoney::Times(const QVariant& quantity) const {
    const Units q = Of(quantity).units_;
    // Both sides carry four decimals: the product is rounded back to four.
    Units product = 0;
    Units rounded = 0;
    // Adding half with the product's sign and then truncating divides with rounding half away from
    // 0. For example, 2.5 × 1.2 is 25000 × 12000 = 300000000; adding 5000 and dividing by 10000
    // gives 30000, which is 3.0000.
    const Units half = kScale / 2;
    const bool overflowed = __builtin_mul_overflow(units_, q, &product) ||
                            __builtin_add_overflow(product, product >= 0 ? half : -half, &rounded);
    return TMoney(Checked(overflowed, rounded) / kScale);
}

TMoney TMoney::operator+(TMoney other) const {
    Units sum = 0;
    const bool overflowed = __builtin_add_overflow(units_, other.units_, &sum);
    return TMoney(Checked(overflowed, sum));
}

bool TMoney::FitsColumn(int digits) const {
    Units limit = kScale;
    for (int i = 0; i < digits; ++i) limit *= 10;
    // Rounded to cents as the column stores it.
    const Units magnitude = units_ < 0 ? -units_ : units_;
    // The amount is rounded to cents before the comparison. With 10 digits the limit is 10^14
    // units, so 9,999,999,999.995 rounds up to 10^14 and does not fit.
    return (magnitude + 50) / 100 * 100 < limit;
}

QString TMoney::Decimal() const {
    const Units magnitude = units_ < 0 ? -units_ : units_;
    QString fraction = Digits(magnitude % kScale).rightJustified(4, QLatin1Char('0'));
    while (fraction.size() > 2 && fraction.endsWith(QLatin1Char('0'))) fraction.chop(1);
    return (units_ < 0 ? QStringLiteral("-") : QString()) + Digits(magnitude / kScale) +
           QLatin1Char('.') + fraction;
}

QString TMoney::Text() const {
    // Two decimals, rounded half away from 0.
    const Units magnitude = units_ < 0 ? -units_ : units_;
    const Units cents = (magnitude + 50) / 100;
    QString whole = Digits(cents / 100);
    // Commas are inserted from the right: cents 123450 gives whole "1234", which becomes "1,234".
    for (int i = whole.size() - 3; i > 0; i -= 3) whole.insert(i, QLatin1Char(','));
    // An amount that rounds to 0 cents, such as -40 units, prints "0.00" without a minus sign.
    return (units_ < 0 && cents != 0 ? QStringLiteral("-") : QString()) + whole + QLatin1Char('.') +
           Digits(cents % 100).rightJustified(2, QLatin1Char('0'));
}
