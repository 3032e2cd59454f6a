// TLedNumber: an eight-digit LED counter of the agent's statistics window.
// It holds whole numbers from 0 to 99,999,999: a larger value is kept as
// 99,999,999 and a negative one as its absolute value.
//
//   VrUptime->SetValue(VrUptime->Value() + 1);
#pragma once

#include <QLCDNumber>

inline constexpr qint64 kLedMax = 99999999;

// The value a counter keeps for `value`.
qint64 LedValue(qint64 value);

class TLedNumber : public QLCDNumber {
    Q_OBJECT
public:
    explicit TLedNumber(const QString& name, QWidget* parent = nullptr);
    qint64 Value() const { return value_; }
    void SetValue(qint64 value);

private:
    qint64 value_ = 0;
};
