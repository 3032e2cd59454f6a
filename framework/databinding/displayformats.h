// Process-wide display formats: how money and times are shown. The client
// sets money to no symbol and no decimals and times to hours and minutes.
//
//   DisplayFormats().ShowTimesWithoutSeconds();
//   label->setText(FormatDateTime(value));
#pragma once

#include <QString>

class QDateTime;

struct TDisplayFormats {
    int CurrencyDecimals = 2;
    QString CurrencySymbol;
    QString ShortDateFormat = QStringLiteral("dd/MM/yyyy");
    QString ShortTimeFormat = QStringLiteral("HH:mm");
    QString LongTimeFormat = QStringLiteral("HH:mm:ss");

    // The client's settings: currency without symbol or decimals, and the
    // long time format replaced by the short one.
    void SetClientFormats();
};

TDisplayFormats& DisplayFormats();
QString FormatDateTime(const QDateTime& value);  // date and long time; "" when invalid
QString FormatTime(const QDateTime& value);
QString FormatCurrency(double value);
