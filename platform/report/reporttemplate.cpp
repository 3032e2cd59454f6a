/*
 * Reads named formula values, quotes texts for the formula language, and fills templates by
 * calling back once for each braced reference.
 */
#include "platform/report/reporttemplate.h"

#include "platform/report/reporterror.h"

QString FormulaValue(const QString& formula) {
    const QString f = formula.trimmed();
    if (f.isEmpty()) return QString();
    const QChar q = f.at(0);
    // A quoted value must end at its closing quote: 'It''s' gives It's, while an unclosed quote or
    // any text after the closing one throws.
    if (q == QLatin1Char('"') || q == QLatin1Char('\'')) {
        QString out;
        int i = 1;
        for (; i < f.size(); ++i) {
            if (f.at(i) == q) {
                if (i + 1 < f.size() && f.at(i + 1) == q) {
                    out += q;
                    ++i;
                    continue;
                }
                break;
            }
            out += f.at(i);
        }
        if (i != f.size() - 1)
            throw EReportError(QStringLiteral("A formula must be one quoted text or a number"));
        return out;
    }
    bool number = false;
    f.toDouble(&number);
    if (!number)
        throw EReportError(QStringLiteral("A formula must be one quoted text or a number"));
    return f;
}

QString QuotedFormulaText(const QString& text) {
    QString doubled = text;
    doubled.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

QString FillTemplate(const QString& text, const std::function<QString(const QString&)>& value) {
    QString out;
    out.reserve(text.size() + 16);
    int i = 0;
    while (i < text.size()) {
        const int open = text.indexOf(QLatin1Char('{'), i);
        if (open < 0) break;
        const int close = text.indexOf(QLatin1Char('}'), open);
        if (close < 0) break;
        out += QStringView(text).mid(i, open - i);
        const QString filled = value(text.mid(open + 1, close - open - 1).trimmed());
        // A null result keeps the reference with its braces, and an empty non-null one removes it.
        // A '{' with no later '}' ends the filling, and the rest is copied as it stands.
        out += filled.isNull() ? text.mid(open, close - open + 1) : filled;
        i = close + 1;
    }
    out += QStringView(text).mid(i);
    return out;
}
