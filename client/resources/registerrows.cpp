/*
 * Sets each register's statement and update target on a data set that the caller then opens.
 */
#include "client/resources/registerrows.h"

#include "platform/odbc/dataset.h"

void PrepareManufacturers(TOEDataSet& rows) {
    rows.SetSQL(QStringLiteral("select * from qxmanfct order by code"));
    rows.SetUpdateTarget(QStringLiteral("qxmanfct"), {QStringLiteral("code")});
}

void PrepareResourceTypes(TOEDataSet& rows) {
    rows.SetSQL(QStringLiteral("select * from qxrestyp order by code"));
    rows.SetUpdateTarget(QStringLiteral("qxrestyp"), {QStringLiteral("code")});
}

void PrepareResources(TOEDataSet& rows) {
    rows.SetSQL(QStringLiteral("select * from qxresour where restycode = :code order by code"));
    // Until a type is chosen, :code is an empty string, so the rows read are those whose restycode
    // equals ''.
    rows.ParamByName(QStringLiteral("code")) = QString();
    // A resource row is written back by code and restycode together.
    rows.SetUpdateTarget(QStringLiteral("qxresour"),
                         {QStringLiteral("code"), QStringLiteral("restycode")});
}
