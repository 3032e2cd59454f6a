// Turning one imported text into the value of its target field, by the
// field's kind, with the run's format characters. A text that does not fit
// the kind raises EImportConversion with the message the run logs.
#pragma once

#include <QChar>
#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <QVariant>

#include "admin/importexport/transfererror.h"

class THdbc;

enum class TImportKind { String, Memo, Integer, Float, Boolean, Date, Time, DateTime, Other };

struct TImportField {
    QString name;
    TImportKind kind = TImportKind::String;
    int size = 0;
    bool nullable = true;
};

// The target table's fields, kinds from their SQL types; `dateFields` are
// dictionary date columns, read as dates whatever their SQL type.
QList<TImportField> ImportFieldsOf(THdbc& db, const QString& table,
                                   const QStringList& dateFields = {});

// A text that does not fit its field; the run logs it and goes on.
class EImportConversion : public EError {
public:
    using EError::EError;
};

struct TImportFormat {
    QChar dateSeparator = u'/';
    QChar timeSeparator = u':';
    QChar decimalSeparator = u'.';
    int dateOrder = 0;  // the setting's, for date-time fields that have none of their own
};

// A date text in the given order (0 DMY, 1 MDY, 2 YMD, 3 YDM, 4 MYD, 5 DYM;
// below 0 counts as 0). The first non-digit is the separator; six or eight
// bare digits are read as two-two-two(four); two-digit years fall in
// 1950..2049; a time after a blank is kept. An empty date (no digits at all)
// gives an invalid QDateTime; a text that is no date raises.
QDateTime ConvertDate(const QString& value, int order, const TImportFormat& format);

// The value stored for `text` in a field of that kind. An empty text stores
// NULL, or '' in a text field that refuses NULL. A text longer than its
// field raises. A date without an order of its own (below 0) takes the
// format's.
QVariant ImportValue(const TImportField& field, const QString& text, int dateOrder,
                     const TImportFormat& format);
