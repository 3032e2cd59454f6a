/*
 * Holds one shared TDisplayFormats, created on first use. It formats dates, times and money from
 * whatever that object holds at each call, so SetClientFormats changes every later result.
 */
#include "framework/databinding/displayformats.h"

#include <QDateTime>
#include <QLocale>

void TDisplayFormats::SetClientFormats() {
    CurrencyDecimals = 0;
    CurrencySymbol.clear();
    // From here on FormatDateTime and FormatTime show hours and minutes without seconds.
    LongTimeFormat = ShortTimeFormat;
}

TDisplayFormats& DisplayFormats() {
    static TDisplayFormats formats;
    return formats;
}

QString FormatDateTime(const QDateTime& value) {
    if (!value.isValid()) return QString();
    const TDisplayFormats& f = DisplayFormats();
    return value.toString(f.ShortDateFormat + QLatin1Char(' ') + f.LongTimeFormat);
}

QString FormatTime(const QDateTime& value) {
    return value.isValid() ? value.toString(DisplayFormats().LongTimeFormat) : QString();
}

QString FormatCurrency(double value) {
    const TDisplayFormats& f = DisplayFormats();
    return f.CurrencySymbol + QLocale().toString(value, 'f', f.CurrencyDecimals);
}
