#include "framework/databinding/inputmask.h"

namespace {

// Characters that mean something in a Qt input mask and so need a backslash
// to stand for themselves.
bool QtSpecial(QChar c) {
    static const QString special = QStringLiteral("AaNnXx90DdHhBb#><!\\[]{};");
    return special.contains(c);
}

// The Qt mask character for an edit-mask input character, or a null QChar
// when the character is not an input position.
QChar QtInput(QChar c) {
    switch (c.unicode()) {
        case '0':
            return QLatin1Char('9');  // digit, required
        case '9':
            return QLatin1Char('0');  // digit, optional
        case '#':
            return QLatin1Char('#');  // digit or sign, optional
        case 'L':
            return QLatin1Char('A');  // letter, required
        case 'l':
            return QLatin1Char('a');  // letter, optional
        case 'A':
            return QLatin1Char('N');  // letter or digit, required
        case 'a':
            return QLatin1Char('n');  // letter or digit, optional
        case 'C':
            return QLatin1Char('X');  // any character, required
        case 'c':
            return QLatin1Char('x');  // any character, optional
        default:
            return QChar();
    }
}

// Splits "mask;save;blank" at the unescaped semicolons.
QStringList SplitFields(const QString& editMask) {
    QStringList fields;
    QString cur;
    for (int i = 0; i < editMask.size(); ++i) {
        const QChar c = editMask.at(i);
        if (c == QLatin1Char('\\') && i + 1 < editMask.size() && fields.isEmpty()) {
            cur += c;
            cur += editMask.at(++i);
        } else if (c == QLatin1Char(';') && fields.size() < 2) {
            fields << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    fields << cur;
    return fields;
}

}  // namespace

TInputMask TranslateInputMask(const QString& editMask) {
    TInputMask out;
    const QStringList fields = SplitFields(editMask);
    const QString mask = fields.value(0);
    if (fields.size() > 1) out.saveLiterals = fields.at(1).trimmed() != QLatin1String("0");
    if (fields.size() > 2 && !fields.at(2).isEmpty()) out.blank = fields.at(2).at(0);
    if (mask.isEmpty()) return out;

    QString qt;
    auto literal = [&](QChar c) {
        if (QtSpecial(c)) qt += QLatin1Char('\\');
        qt += c;
        out.literalAt << true;
    };
    for (int i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        if (c == QLatin1Char('\\')) {
            if (i + 1 < mask.size()) literal(mask.at(++i));
        } else if (c == QLatin1Char('<') && i + 1 < mask.size() &&
                   mask.at(i + 1) == QLatin1Char('>')) {
            qt += QLatin1Char('!');
            ++i;
        } else if (c == QLatin1Char('>') || c == QLatin1Char('<')) {
            qt += c;
        } else if (c == QLatin1Char('!')) {
            // Display of optional positions as leading blanks: nothing to do.
        } else if (c == QLatin1Char('_')) {
            literal(QLatin1Char(' '));
        } else if (const QChar in = QtInput(c); !in.isNull()) {
            qt += in;
            out.literalAt << false;
        } else {
            literal(c);
        }
    }
    if (out.literalAt.isEmpty()) return out;  // only case marks: no mask
    out.qtMask = qt + QLatin1Char(';') + out.blank;
    return out;
}

QString MaskedTextToValue(const TInputMask& mask, const QString& displayText) {
    if (mask.IsEmpty()) return displayText;
    QString value;
    bool anyInput = false;
    for (int i = 0; i < displayText.size(); ++i) {
        const QChar c = displayText.at(i);
        const bool isLiteral = mask.literalAt.value(i, false);
        if (isLiteral) {
            if (mask.saveLiterals) value += c;
        } else if (c == mask.blank) {
            value += QLatin1Char(' ');
        } else {
            value += c;
            if (!c.isSpace()) anyInput = true;
        }
    }
    if (!anyInput) return QString();
    while (!value.isEmpty() && value.back().isSpace()) value.chop(1);
    return value;
}
