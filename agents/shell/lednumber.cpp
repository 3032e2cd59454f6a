/*
 * Clamps counter values into eight LED digits and shows them.
 */
#include "agents/shell/lednumber.h"

#include <limits>

qint64 LedValue(qint64 value) {
    // Negating the minimum would overflow, so it maps straight to kLedMax; -5 shows 5, 123456789
    // shows 99999999.
    if (value < 0) value = value == std::numeric_limits<qint64>::min() ? kLedMax : -value;
    return value > kLedMax ? kLedMax : value;
}

TLedNumber::TLedNumber(const QString& name, QWidget* parent) : QLCDNumber(8, parent) {
    setObjectName(name);
    setSegmentStyle(QLCDNumber::Filled);
    setFrameShape(QFrame::Box);
    setStyleSheet(QStringLiteral("QLCDNumber { background: black; color: #33ff33; }"));
    setMinimumSize(110, 26);
    display(0);
}

void TLedNumber::SetValue(qint64 value) {
    value_ = LedValue(value);
    display(QString::number(value_));
}
