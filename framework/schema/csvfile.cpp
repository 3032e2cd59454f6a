/*
 * Parses comma-separated text into a TCsvTable and formats a table back into text. ParseCsv walks
 * the text one character at a time, collecting fields into records and records into a list. The
 * first record becomes the lower-case header, and each later record must have the same number of
 * fields. ReadCsvFile feeds a whole file through ParseCsv, and FormatCsv quotes fields so that its
 * output parses back to the same values, with NULL kept apart from empty text.
 */
#include "framework/schema/csvfile.h"

#include <QFile>
#include <stdexcept>

// Header names are stored lower case, so lowering the argument makes the lookup ignore case:
// "CODE" and "code" find the same column.
int TCsvTable::Column(const QString& name) const { return header.indexOf(name.toLower()); }

QString TCsvTable::Text(int row, const QString& column) const {
    int c = Column(column);
    // An unknown column, a row out of range or a short row yields an empty string, the same as a
    // NULL field, because an invalid QVariant converts to an empty string.
    if (c < 0 || row < 0 || row >= rows.size() || c >= rows[row].size()) return QString();
    return rows[row][c].toString();
}

TCsvTable ParseCsv(const QString& text, const QString& sourceName) {
    TCsvTable out;
    QList<QVariantList> records;
    QVariantList record;
    QString field;
    bool quoted = false;    // the current field was quoted
    bool inQuotes = false;  // inside the quotes now
    bool any = false;       // something was read on this record
    int line = 1;
    // A field that was never quoted and holds nothing becomes an invalid QVariant (NULL), while a
    // quoted empty field stays an empty string; so a,"", gives "a", "" and NULL.
    auto endField = [&] {
        record << ((field.isEmpty() && !quoted) ? QVariant() : QVariant(field));
        field.clear();
        quoted = false;
    };
    auto fail = [&](const char* why) {
        throw std::runtime_error(QStringLiteral("%1, line %2: %3")
                                     .arg(sourceName.isEmpty() ? QStringLiteral("CSV") : sourceName)
                                     .arg(line)
                                     .arg(QLatin1String(why))
                                     .toStdString());
    };
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (inQuotes) {
            if (c == QLatin1Char('"')) {
                // Inside quotes a doubled quote is one literal quote and both characters are used
                // up; a single quote closes the field.
                if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                // Line breaks inside quotes stay in the field but are still counted, so error
                // messages name the physical line of the file.
                if (c == QLatin1Char('\n')) ++line;
                field += c;
            }
            continue;
        }
        if (c == QLatin1Char('"')) {
            // A quote may only open a field: ab"c, or a second quoted part after a closing quote,
            // is rejected.
            if (!field.isEmpty() || quoted) fail("misplaced quote");
            inQuotes = quoted = any = true;
        } else if (c == QLatin1Char(',')) {
            endField();
            any = true;
        } else if (c == QLatin1Char('\r')) {
            // Carriage returns outside quotes are dropped, so CRLF files read the same as LF
            // files.
            continue;
        } else if (c == QLatin1Char('\n')) {
            // A line with nothing on it is skipped, while a line holding only a comma or an empty
            // quoted field still counts as a record.
            if (any || !field.isEmpty()) {
                endField();
                records << record;
            }
            record.clear();
            any = false;
            ++line;
        } else {
            if (quoted) fail("text after a closing quote");
            field += c;
            any = true;
        }
    }
    if (inQuotes) fail("unterminated quote");
    // The last record needs no closing newline.
    if (any || !field.isEmpty()) {
        endField();
        records << record;
    }
    if (records.isEmpty()) return out;
    // Header names are trimmed and lowered; data fields keep their spaces.
    for (const QVariant& h : records.first()) out.header << h.toString().trimmed().toLower();
    for (int r = 1; r < records.size(); ++r) {
        // Records are counted from 1 with the header as record 1, so the second data row is
        // reported as record 3.
        if (records[r].size() != out.header.size()) {
            throw std::runtime_error(QStringLiteral("%1: record %2 has %3 fields, the header %4")
                                         .arg(sourceName)
                                         .arg(r + 1)
                                         .arg(records[r].size())
                                         .arg(out.header.size())
                                         .toStdString());
        }
        out.rows << records[r];
    }
    return out;
}

TCsvTable ReadCsvFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("Cannot read %1: %2").arg(path, f.errorString()).toStdString());
    // The file path becomes the source name in parse errors, and the bytes are decoded as UTF-8.
    return ParseCsv(QString::fromUtf8(f.readAll()), path);
}

namespace {
QString CsvField(const QVariant& v) {
    // NULL is written as nothing at all, unquoted, which the parser reads back as NULL.
    if (!v.isValid() || v.isNull()) return QString();
    const QString s = v.toString();
    // Empty text is written as "" so that reading it back gives an empty string rather than NULL.
    if (s.isEmpty() || s.contains(QLatin1Char(',')) || s.contains(QLatin1Char('"')) ||
        s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'))) {
        QString e = s;
        e.replace(QLatin1String("\""), QLatin1String("\"\""));
        return QLatin1Char('"') + e + QLatin1Char('"');
    }
    return s;
}
}  // namespace

QString FormatCsv(const TCsvTable& table) {
    // Every line, the last one included, ends with a newline.
    QString out = table.header.join(QLatin1Char(',')) + QLatin1Char('\n');
    for (const QVariantList& row : table.rows) {
        QStringList parts;
        for (const QVariant& v : row) parts << CsvField(v);
        out += parts.join(QLatin1Char(',')) + QLatin1Char('\n');
    }
    return out;
}
