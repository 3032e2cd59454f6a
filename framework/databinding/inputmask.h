// Edit masks as the windows give them ("!99/99/0000;1;_": mask, whether the
// literal characters are stored with the value, the blank character), turned
// into a QLineEdit input mask by what each mask character means.
//
// Mask characters: 0 digit required, 9 digit optional, # digit or sign
// optional, L letter required, l letter optional, A letter or digit
// required, a letter or digit optional, C any character required, c any
// character optional, > upper case from here, < lower case from here, <> no
// case conversion, \ the next character is a literal, _ a blank (space)
// literal, ! leading-blank display (no equivalent; dropped). Every other
// character is a literal, shown and typed over.
//
//   TInputMask m = TranslateInputMask("(999) 000-0000;0;_");
//   edit->setInputMask(m.qtMask);
//   QString stored = MaskedTextToValue(m, edit->displayText());  // "555 123-4567" style, no
//   literals
#pragma once

#include <QList>
#include <QString>

struct TInputMask {
    QString qtMask;            // for QLineEdit::setInputMask; empty for no mask
    bool saveLiterals = true;  // literals are part of the stored value
    QChar blank = QLatin1Char('_');
    QList<bool> literalAt;  // per shown position: a literal (true) or an input position
    bool IsEmpty() const { return qtMask.isEmpty(); }
};

TInputMask TranslateInputMask(const QString& editMask);

// The value to store for what a masked editor shows: literal positions kept
// only when the mask saves them, blank positions as spaces, trailing spaces
// removed. Empty when nothing but literals and blanks is shown.
QString MaskedTextToValue(const TInputMask& mask, const QString& displayText);
