#include "admin/dictionary/dictionaryrows.h"

#include "framework/navigator/recordruleerror.h"
#include "platform/odbc/dataset.h"

const QString kFieldTooLong = QStringLiteral("Field Length cannot be greater than 254");

void PrepareDictionaryTables(TOEDataSet& rows) {
    rows.SetSQL(QStringLiteral("select * from qxddtabl order by code"));
    rows.SetUpdateTarget(QStringLiteral("qxddtabl"), {QStringLiteral("code")});
}

void PrepareDictionaryFields(TOEDataSet& rows) {
    rows.SetSQL(QStringLiteral("select * from qxddflds where tbl = :code order by code"));
    rows.ParamByName(QStringLiteral("code")) = QString();
    rows.SetUpdateTarget(QStringLiteral("qxddflds"), {QStringLiteral("code")});
}

void StartDictionaryTable(TOEDataSet& rows) {
    rows.FieldByName(QStringLiteral("isdetail")).SetAsString(QStringLiteral("F"));
    rows.FieldByName(QStringLiteral("type")).SetAsString(QStringLiteral("D"));
}

void CheckDictionaryField(TOEDataSet& rows) {
    TField& length = rows.FieldByName(QStringLiteral("field_len"));
    if (!length.IsNull() && length.AsFloat() >= 255)
        throw TRecordRuleError(kFieldTooLong, QStringLiteral("field_len"));
}
