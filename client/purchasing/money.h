// TMoney: an amount of money held exactly, in ten-thousandths, so that sums
// of prices compare as written (three lines of 0.10 make exactly 0.30). A
// NULL or empty value counts as 0. The amount is held in 128 bits: any
// unit cost times any quantity the purchasing columns hold, summed over any
// number of lines, is held exactly; an amount or a result beyond even that
// raises EMoneyRange rather than wrapping round.
//
//   TMoney total = TMoney::Of(line.FieldByName("unitcost").Value()).Times(qty);
//   if (total > TMoney::Of(limit)) ...
//   label->setText(total.Text());   // "1,234.50"
#pragma once

#include <QString>
#include <QVariant>
#include <compare>
#include <stdexcept>

// An amount, or the result of arithmetic on amounts, too large to hold.
class EMoneyRange : public std::runtime_error {
public:
    EMoneyRange();
};

class TMoney {
public:
    TMoney() = default;
    // A number, a decimal text or NULL (0).
    static TMoney Of(const QVariant& value);

    // This amount times a quantity given the same way, to the nearest unit.
    TMoney Times(const QVariant& quantity) const;
    TMoney operator+(TMoney other) const;
    TMoney& operator+=(TMoney other) { return *this = *this + other; }
    auto operator<=>(const TMoney&) const = default;

    bool Negative() const { return units_ < 0; }
    // Whether the amount is at most `digits` whole digits with 2 decimals
    // (a column of that size holds it), either sign.
    bool FitsColumn(int digits) const;
    double ToDouble() const { return double(units_) / kScale; }
    // A statement parameter: the exact decimal text ("29.75").
    QString Decimal() const;
    // Grouped thousands and two decimals, a leading minus when negative.
    QString Text() const;

    static constexpr int kScale = 10000;

private:
    explicit TMoney(__int128 units) : units_(units) {}
    __int128 units_ = 0;
};
