/*
 * Turns the cells of fetched rows into the values callers read, and keeps a date-time as one
 * integer whose decimal digits are the year, then two each for month, day, hour, minute and
 * second, then three for milliseconds. PackDateTime reads the common text forms digit by digit and
 * hands every other form to odbcvalue::ParseDateTime. WriteDateTime and the Unpack functions take
 * the number apart with divisions only. The To... converters switch on the cell's tag, and a
 * decimal stays as the driver's text until a caller asks for a number or for text.
 */
#include "platform/odbc/cell.h"

#include <charconv>
#include <cstdlib>
#include <limits>
#include <string>

using odbcvalue::Kind;

namespace odbccell {

namespace {

// The C library looks at the zone file again (a stat of /etc/localtime) on
// every local-time conversion unless TZ names the zone, so each date read
// would cost a system call. Naming the system's own zone file keeps the
// same zone and has it read once. A TZ already set is kept. This runs
// before main, while the process has one thread.
const bool kZoneNamed = [] {
    // The flag's value is never read; initializing it is what makes this call run, once per
    // process.
    setenv("TZ", ":/etc/localtime", 0);
    return true;
}();

// Spaces are trimmed at both ends and a leading "+" is skipped, since std::from_chars accepts only
// "-". Anything left over, as in "12.5" or "1e3", or a value beyond 64 bits fails, so callers fall
// back to strtod or to the text.
bool ParseInt(const char* p, qsizetype len, qint64* out) {
    while (len > 0 && *p == ' ') ++p, --len;
    while (len > 0 && p[len - 1] == ' ') --len;
    if (len > 0 && *p == '+') ++p, --len;
    auto r = std::from_chars(p, p + len, *out);
    return r.ec == std::errc() && r.ptr == p + len;
}

double ParseDouble(const char* p, qsizetype len) {
    // strtod needs a terminated string and the cell's text has none, so it is copied; text with no
    // number reads as 0.
    const std::string s(p, static_cast<size_t>(len));
    return std::strtod(s.c_str(), nullptr);
}

// Digits only, with an optional sign: a decimal of scale 0.
bool IsWhole(const char* p, qsizetype len) {
    while (len > 0 && *p == ' ') ++p, --len;
    while (len > 0 && p[len - 1] == ' ') --len;
    if (len > 0 && (*p == '-' || *p == '+')) ++p, --len;
    if (len == 0) return false;
    for (qsizetype k = 0; k < len; ++k)
        if (p[k] < '0' || p[k] > '9') return false;
    return true;
}

// A whole number as a 64-bit integer: the nearest one when it is wider.
qint64 Clamped(double f) {
    // NaN is the only value unequal to itself and becomes 0. The upper bound written as a double
    // is 2^63, one past qint64's range, so >= catches every value the cast could not hold; the
    // cast truncates toward zero, 12.9 giving 12.
    if (!(f == f)) return 0;
    if (f >= 9223372036854775807.0) return std::numeric_limits<qint64>::max();
    if (f <= -9223372036854775808.0) return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(f);
}

int Digits(const char* p, int n) {
    int v = 0;
    for (int k = 0; k < n; ++k) {
        if (p[k] < '0' || p[k] > '9') return -1;
        v = v * 10 + (p[k] - '0');
    }
    return v;
}

}  // namespace

// Validity is checked before packing so that an impossible value such as month 13 never gets a
// number.
bool PackDateTime(int y, int mo, int d, int h, int mi, int s, int ms, qint64* packed) {
    if (!QDate::isValid(y, mo, d) || !QTime::isValid(h, mi, s, ms)) return false;
    *packed = (((((qint64(y) * 100 + mo) * 100 + d) * 100 + h) * 100 + mi) * 100 + s) * 1000 + ms;
    return true;
}

bool PackDateTime(const char* t, qsizetype len, qint64* packed) {
    while (len > 0 && *t == ' ') ++t, --len;
    while (len > 0 && t[len - 1] == ' ') --len;
    // The common forms "yyyy-MM-dd" and "yyyy-MM-dd HH:mm:ss[.fff]" directly.
    if (len >= 10 && t[4] == '-' && t[7] == '-') {
        const int y = Digits(t, 4), mo = Digits(t + 5, 2), d = Digits(t + 8, 2);
        int h = 0, mi = 0, s = 0, ms = 0;
        bool ok = y >= 0 && mo >= 0 && d >= 0;
        if (ok && len == 10) {
        } else if (ok && len >= 19 && (t[10] == ' ' || t[10] == 'T') && t[13] == ':' &&
                   t[16] == ':' && (len == 19 || t[19] == '.')) {
            h = Digits(t + 11, 2), mi = Digits(t + 14, 2), s = Digits(t + 17, 2);
            ok = h >= 0 && mi >= 0 && s >= 0;
            // The fraction to the millisecond; further digits are dropped.
            for (qsizetype k = 20, scale = 100; ok && k < len; ++k, scale /= 10) {
                ok = t[k] >= '0' && t[k] <= '9';
                ms += (t[k] - '0') * int(scale);
            }
        } else {
            ok = false;
        }
        if (ok && PackDateTime(y, mo, d, h, mi, s, ms, packed)) return true;
    }
    // Any text the fast path refused, or whose parts were invalid, is tried by the general parser.
    const QDateTime dt = odbcvalue::ParseDateTime(QString::fromUtf8(t, len));
    if (!dt.isValid()) return false;
    *packed = PackDateTime(dt);
    return true;
}

qint64 PackDateTime(const QDateTime& v) {
    const QDate d = v.date();
    const QTime t = v.time();
    return (((((qint64(d.year()) * 100 + d.month()) * 100 + d.day()) * 100 + t.hour()) * 100 +
             t.minute()) *
                100 +
            t.second()) *
               1000 +
           t.msec();
}

// Dividing by 10^9 drops the nine digits of hour, minute, second and milliseconds and leaves
// yyyyMMdd: /10000 is the year, /100 % 100 the month, % 100 the day.
QDate UnpackDate(qint64 p) {
    const qint64 day = p / 1000000000;
    return QDate(int(day / 10000), int(day / 100 % 100), int(day % 100));
}

// The last three digits are the milliseconds; once they are removed, HHmmss sits in the lowest six
// digits.
QTime UnpackTime(qint64 p) {
    const int ms = int(p % 1000);
    p /= 1000;
    return QTime(int(p / 10000 % 100), int(p / 100 % 100), int(p % 100), ms);
}

QDateTime UnpackDateTime(qint64 p) { return QDateTime(UnpackDate(p), UnpackTime(p)); }

QString DateTimeText(qint64 p) {
    char text[24];
    const int n = WriteDateTime(p, false, text);
    // WriteDateTime refuses years outside 1 to 9999 and invalid parts; those go through QDateTime
    // and odbcvalue instead.
    if (n == 0) return odbcvalue::DateTimeText(UnpackDateTime(p));
    return QString::fromLatin1(text, n);
}

int WriteDateTime(qint64 packed, bool fraction, char* text) {
    const int ms = int(packed % 1000);
    const qint64 p = packed / 1000;
    const int sec = int(p % 100), mi = int(p / 100 % 100), h = int(p / 10000 % 100);
    const qint64 day = p / 1000000;
    const int y = int(day / 10000), mo = int(day / 100 % 100), d = int(day % 100);
    if (y < 1 || y > 9999 || !QDate::isValid(y, mo, d) || !QTime::isValid(h, mi, sec, ms)) return 0;
    // Writes value right to left in exactly width digits, padding with zeros: 5 at width 2 gives
    // "05". No terminating NUL is written.
    const auto put = [text](int at, int value, int width) {
        for (int k = width - 1; k >= 0; --k, value /= 10) text[at + k] = char('0' + value % 10);
    };
    put(0, y, 4);
    text[4] = '-';
    put(5, mo, 2);
    text[7] = '-';
    put(8, d, 2);
    text[10] = ' ';
    put(11, h, 2);
    text[13] = ':';
    put(14, mi, 2);
    text[16] = ':';
    put(17, sec, 2);
    if (!ms || !fraction) return 19;
    text[19] = '.';
    put(20, ms, 3);
    return 23;
}

QVariant ToVariant(const TCell& c, Kind kind) {
    switch (c.tag) {
        case TCell::Null:
            return QVariant();
        case TCell::Int:
            return QVariant(static_cast<qlonglong>(c.i));
        case TCell::Double:
            return QVariant(c.f);
        case TCell::Text:
            // A binary column arrives as a Text cell holding raw bytes, so it becomes a QByteArray
            // rather than decoded UTF-8.
            if (kind == Kind::Binary) return QVariant(QByteArray(c.text, c.len));
            return QVariant(QString::fromUtf8(c.text, c.len));
        case TCell::Decimal: {
            if (kind == Kind::Integer) {
                qint64 n = 0;
                // Any text ParseInt refuses, including one with a fraction such as "12.50", falls
                // to the line below and comes back as text.
                if (ParseInt(c.text, c.len, &n)) return QVariant(static_cast<qlonglong>(n));
                // Wider than 64 bits: the digits as sent, not a number that
                // cannot hold them.
                return QVariant(ExactText(c));
            }
            // Decimals of every other kind become a double, so digits past its precision are lost
            // here.
            return QVariant(ParseDouble(c.text, c.len));
        }
        case TCell::DateTime:
            return QVariant(UnpackDateTime(c.i));
        case TCell::False:
            return QVariant(false);
        case TCell::True:
            return QVariant(true);
    }
    return QVariant();
}

QString ToString(const TCell& c) {
    switch (c.tag) {
        case TCell::Null:
            return QString();
        case TCell::Int:
            return QString::number(c.i);
        case TCell::Double:
            return QString::number(c.f, 'g', 15);
        case TCell::Text:
            return QString::fromUtf8(c.text, c.len);
        case TCell::Decimal: {
            // A whole number is shown with all its digits, however wide.
            qint64 n = 0;
            // "42" prints as 42; "99999999999999999999" fails ParseInt but is whole and keeps its
            // digits; "1.50" goes through strtod and prints as 1.5.
            if (ParseInt(c.text, c.len, &n)) return QString::number(n);
            if (IsWhole(c.text, c.len)) return ExactText(c);
            return QString::number(ParseDouble(c.text, c.len), 'g', 15);
        }
        case TCell::DateTime:
            return DateTimeText(c.i);
        case TCell::False:
            return QStringLiteral("F");
        case TCell::True:
            return QStringLiteral("T");
    }
    return QString();
}

QString ExactText(const TCell& c) {
    // Only a decimal is taken verbatim, spaces trimmed; every other tag goes through ToString.
    if (c.tag == TCell::Decimal) return QString::fromLatin1(c.text, c.len).trimmed();
    return ToString(c);
}

qint64 ToInteger(const TCell& c) {
    switch (c.tag) {
        case TCell::Int:
            return c.i;
        case TCell::Double:
            return Clamped(c.f);
        case TCell::True:
            return 1;
        case TCell::Decimal:
        case TCell::Text: {
            qint64 n = 0;
            // Text and decimal cells try exact integer parsing first; "12.9" then goes through
            // strtod and Clamped to 12, and text with no number gives 0.
            if (ParseInt(c.text, c.len, &n)) return n;
            return Clamped(ParseDouble(c.text, c.len));
        }
        // Null, False and DateTime cells read as 0.
        default:
            return 0;
    }
}

double ToFloat(const TCell& c) {
    switch (c.tag) {
        case TCell::Int:
            return static_cast<double>(c.i);
        case TCell::Double:
            return c.f;
        case TCell::True:
            return 1;
        case TCell::Decimal:
        case TCell::Text:
            return ParseDouble(c.text, c.len);
        default:
            return 0;
    }
}

QDateTime ToDateTime(const TCell& c) {
    if (c.tag == TCell::DateTime) return UnpackDateTime(c.i);
    if (c.tag == TCell::Text) return odbcvalue::ParseDateTime(QString::fromUtf8(c.text, c.len));
    // Numbers and booleans have no date reading and give an invalid QDateTime.
    return QDateTime();
}

}  // namespace odbccell
