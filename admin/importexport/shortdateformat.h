// The short date format of a transfer, built from its date options: day,
// month and year in the setting's order, joined by its date separator.
#pragma once

#include <QChar>
#include <QString>

// A QDate pattern ("dd/MM/yyyy"): "dd" with leading zeroes, else "d";
// "MM", else "M"; "yyyy" with four-digit years, else "yy". The order is
// 0 day-month-year, 1 month-day-year, 2 year-month-day, 3 year-day-month,
// 4 month-year-day, 5 day-year-month (any other counts as 0). A null
// separator joins the parts with none.
QString MakeShortDateFormat(int dateOrder, bool leadingZeroes, bool fourDigits, QChar separator);
