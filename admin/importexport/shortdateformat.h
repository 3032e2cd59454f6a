// The date format of a transfer: day, month and year in the chosen order,
// with or without leading zeroes and century, joined by the date separator.
#pragma once

#include <QChar>
#include <QString>

// dateOrder: 0 day-month-year, 1 month-day-year, 2 year-month-day,
// 3 year-day-month, 4 month-year-day, 5 day-year-month (another value counts
// as 0). The result is a QDate::toString format: "dd/MM/yyyy", "d.M.yy"...
QString MakeShortDateFormat(int dateOrder, bool leadingZeroes, bool fourDigits, QChar separator);

// A character as literal text of a QDate/QTime format (a letter quoted).
QString FormatLiteral(QChar c);

// The order a new setting starts with: 0 when the system's short date
// format starts with the day, else 1.
int SystemDateOrder();
