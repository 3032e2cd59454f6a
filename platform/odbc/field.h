// TField: one column of a TOEDataSet, read and written on the current row.
//
//   TField& f = ds.FieldByName("callnumber");
//   if (!f.IsNull()) n = f.AsInteger();
//   ds.Edit(); ds.FieldByName("stat").SetAsString("C"); ds.Post();
#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include "platform/odbc/value.h"

class TOEDataSet;

class TField {
public:
    TField(TOEDataSet* dataSet, int index, const QString& name, odbcvalue::Kind kind, int size,
           int decimals);

    QString FieldName() const { return name_; }
    odbcvalue::Kind DataKind() const { return kind_; }
    int Size() const { return size_; }
    int Decimals() const { return decimals_; }
    int Index() const { return index_; }
    TOEDataSet* DataSet() const { return dataSet_; }

    bool IsNull() const;
    QVariant Value() const;
    QString AsString() const;  // "" for null; date-times as "yyyy-MM-dd HH:mm:ss"
    qlonglong AsInteger() const;
    double AsFloat() const;
    QDateTime AsDateTime() const;  // invalid for null
    bool AsBoolean() const;        // "T", "Y", "1", "true" (any case) and non-zero numbers

    // Only while the data set is inserting or editing.
    void SetValue(const QVariant& value);
    void SetAsString(const QString& value);
    void SetAsInteger(qlonglong value);
    void SetAsFloat(double value);
    void SetAsDateTime(const QDateTime& value);
    void Clear();  // sets NULL

private:
    TOEDataSet* dataSet_;
    int index_;
    QString name_;
    odbcvalue::Kind kind_;
    int size_;
    int decimals_;
};
