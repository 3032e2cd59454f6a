// The short date and time formats of a transfer, built from its format
// options: day, month and year in the setting's order, joined by its date
// separator; hours, minutes and seconds joined by its time separator.
#pragma once

#include <QChar>
#include <QString>

// The date order a new setting starts with on a system whose short date
// format is `shortDateFormat`: 0 when it starts with the day ("dd/MM/yyyy",
// either case), else 1.
int DateOrderOf(const QString& shortDateFormat);

// A QDate pattern ("dd/MM/yyyy"): "dd" with leading zeroes, else "d";
// "MM", else "M"; "yyyy" with four-digit years, else "yy". The order is
// 0 day-month-year, 1 month-day-year, 2 year-month-day, 3 year-day-month,
// 4 month-year-day, 5 day-year-month (any other counts as 0). A null
// separator joins the parts with none.
QString MakeShortDateFormat(int dateOrder, bool leadingZeroes, bool fourDigits, QChar separator);

// A QTime pattern "hh:mm:ss" with `separator` in place of ':' (a null one
// joins the parts with none).
QString MakeTimeFormat(QChar separator);

// In both, a separator stands for itself whatever it is: a letter is quoted
// ("dd'd'MM'd'yyyy") so that it is not read as a part, a quote is doubled.
