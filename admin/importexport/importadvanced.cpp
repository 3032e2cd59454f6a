/*
 * Moves an import setting's advanced parameters into the dialog's form and back. AdvancedOf turns
 * numbers into text and fills format characters the setting leaves unset. CheckAdvanced tests the
 * typed texts in order and reports the first field that fails. ApplyAdvanced writes the values
 * back and expects CheckAdvanced to have passed, since Integer gives 0 for text that is not a
 * number.
 */
#include "admin/importexport/importadvanced.h"

#include <climits>

#include "admin/importexport/importsetting.h"
#include "admin/importexport/importvalue.h"

namespace {

QChar CharOr(QChar c, QChar system) { return c.isNull() ? system : c; }

// A whole number the setting can keep (a saved setting with any other reads
// as corrupted).
bool IsNumber(const QString& text, int low, int high) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    // Blanks around the number are allowed: " 12 " passes, while "1.5" or "abc" fails.
    return ok && v >= low && v <= high;
}

int Integer(const QString& text) { return text.trimmed().toInt(); }

void TakeGiven(QChar given, QChar& into) {
    if (!given.isNull()) into = given;
}

}  // namespace

TImportAdvanced AdvancedOf(const TImportSetting& s) {
    // A default-built TImportFormat supplies the characters shown when the setting gives none.
    const TImportFormat system;
    TImportAdvanced a;
    a.recSeparator = s.recSeparator;
    a.recSepOther = s.recSepOther;
    a.recLength = QString::number(s.recLength);
    a.oemConvert = s.oemConvert;
    a.upper = s.upper;
    a.lower = s.lower;
    a.startingLine = QString::number(s.startingLine);
    a.importAll = s.maxLines == 0;
    a.maxLines = QString::number(s.maxLines);
    a.appendRecords = s.appendRecords;
    a.useIndex = s.updateIndex;
    a.indexName = s.indexName;
    a.keyLookUp = s.keyLookUp;
    a.appendFields = s.appendFields;
    a.appendIfEof = s.appendIfEof;
    a.dateOrder = s.dateOrder;
    a.dateSeparator = CharOr(s.dateSeparator, system.dateSeparator);
    a.timeSeparator = CharOr(s.timeSeparator, system.timeSeparator);
    a.decimalSeparator = CharOr(s.decimalSeparator, system.decimalSeparator);
    a.fourDigits = s.fourDigits;
    a.leadingZeroes = s.leadingZeroes;
    return a;
}

TAdvancedCheck CheckAdvanced(const TImportAdvanced& a, const QStringList& indexes) {
    // An empty index list skips this check, and so does append mode or update mode without an
    // index.
    if (!a.appendRecords && a.useIndex && !indexes.isEmpty() && !indexes.contains(a.indexName))
        return {TAdvancedFault::Index, QStringLiteral("You must choose an index")};
    const QString illegal = QStringLiteral("Illegal Number");
    // The record length is checked only when records have no separator (mode 4).
    if (a.recSeparator == 4 && !IsNumber(a.recLength, 0, 65535))
        return {TAdvancedFault::RecLength, illegal};
    if (!IsNumber(a.startingLine, 1, INT_MAX)) return {TAdvancedFault::StartingLine, illegal};
    if (!a.importAll && !IsNumber(a.maxLines, 0, INT_MAX))
        return {TAdvancedFault::MaxLines, illegal};
    return {};
}

void ApplyAdvanced(const TImportAdvanced& a, TImportSetting& s) {
    s.recSeparator = a.recSeparator;
    // recSepOther and recLength keep their old values unless their separator mode is chosen.
    if (a.recSeparator == 3) s.recSepOther = a.recSepOther;
    if (a.recSeparator == 4) s.recLength = Integer(a.recLength);
    s.oemConvert = a.oemConvert;
    s.upper = a.upper;
    s.lower = a.lower;
    // Importing everything is stored as 0.
    s.maxLines = a.importAll ? 0 : Integer(a.maxLines);
    s.startingLine = Integer(a.startingLine);
    s.appendRecords = a.appendRecords;
    // In append mode every update option is cleared, whatever boxes are ticked.
    const bool update = !a.appendRecords;
    s.updateIndex = update && a.useIndex;
    s.keyLookUp = update && a.keyLookUp;
    s.appendFields = update && a.appendFields;
    s.appendIfEof = update && a.appendIfEof;
    if (s.updateIndex) s.indexName = a.indexName;
    // A null character leaves the setting's previous value in place.
    TakeGiven(a.dateSeparator, s.dateSeparator);
    TakeGiven(a.timeSeparator, s.timeSeparator);
    TakeGiven(a.decimalSeparator, s.decimalSeparator);
    s.dateOrder = a.dateOrder;
    s.fourDigits = a.fourDigits;
    s.leadingZeroes = a.leadingZeroes;
}
