// TMoney: an amount of money held exactly, in ten-thousandths, so that sums
// of prices compare as written (three lines of 0.10 make exactly 0.30). A
// NULL or empty value counts as 0.
//
//   TMoney total = TMoney::Of(line.FieldByName("unitcost").Value()).Times(qty);
//   if (total > TMoney::Of(limit)) ...
//   label->setText(total.Text());   // "1,234.50"
#pragma once

#include <QString>
#include <QVariant>
#include <compare>

class TMoney {
public:
    TMoney() = default;
    // A number, a decimal text or NULL (0).
    static TMoney Of(const QVariant& value);
    static TMoney FromUnits(qint64 units) { return TMoney(units); }

    // This amount times a quantity given the same way, to the nearest unit.
    TMoney Times(const QVariant& quantity) const;
    TMoney operator+(TMoney other) const { return TMoney(units_ + other.units_); }
    TMoney& operator+=(TMoney other) {
        units_ += other.units_;
        return *this;
    }
    auto operator<=>(const TMoney&) const = default;

    qint64 Units() const { return units_; }
    double ToDouble() const { return double(units_) / kScale; }
    // A statement parameter: the exact decimal text ("29.75").
    QString Decimal() const;
    // Grouped thousands and two decimals, a leading minus when negative.
    QString Text() const;

    static constexpr qint64 kScale = 10000;

private:
    explicit TMoney(qint64 units) : units_(units) {}
    qint64 units_ = 0;
};
