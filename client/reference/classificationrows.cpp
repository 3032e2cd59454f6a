#include "client/reference/classificationrows.h"

#include "platform/odbc/dataset.h"

void PrepareActionTypes(TOEDataSet& rows) {
    rows.SetSQL(QStringLiteral("select * from qxacttyp order by code"));
    rows.SetUpdateTarget(QStringLiteral("qxacttyp"), {QStringLiteral("code")});
}

void PrepareSeverityTypes(TOEDataSet& rows) {
    rows.SetSQL(QStringLiteral("select * from qxsevrtp order by rating, code"));
    rows.SetUpdateTarget(QStringLiteral("qxsevrtp"), {QStringLiteral("code")});
}

void PrepareMajorCallTypes(TOEDataSet& rows) {
    rows.SetSQL(QStringLiteral("select * from qxptmajr order by code"));
    rows.SetUpdateTarget(QStringLiteral("qxptmajr"), {QStringLiteral("code")});
}

void PrepareMinorCallTypes(TOEDataSet& rows) {
    rows.SetSQL(QStringLiteral("select * from qxptminr where maj_code = :maj_code order by code"));
    rows.SetUpdateTarget(QStringLiteral("qxptminr"), {QStringLiteral("code")});
}

void PrepareAbsences(TOEDataSet& rows) {
    rows.SetSQL(QStringLiteral("select * from qxholidy order by usercode, userholno"));
    rows.SetUpdateTarget(QStringLiteral("qxholidy"),
                         {QStringLiteral("usercode"), QStringLiteral("userholno")});
}
