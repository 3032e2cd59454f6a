#include "client/reference/clientrows.h"

#include "platform/odbc/dataset.h"
#include "platform/odbc/field.h"
#include "platform/odbc/selectvalue.h"

void PrepareClients(TOEDataSet& rows) {
    rows.SetSQL(QStringLiteral("select * from qxclient order by clname"));
    rows.SetUpdateTarget(QStringLiteral("qxclient"), {QStringLiteral("code")});
}

void PrepareClientDepartments(TOEDataSet& rows) {
    rows.SetSQL(QStringLiteral("select * from qxclidep where cl_code = :code order by depcode"));
    rows.SetUpdateTarget(QStringLiteral("qxclidep"),
                         {QStringLiteral("cl_code"), QStringLiteral("depcode")});
    rows.BeforePost = [](TOEDataSet& d) {
        for (int i = 0; i < d.FieldCount(); ++i) {
            TField& f = d.Fields(i);
            if (!f.IsNull() && f.Value().typeId() == QMetaType::QString &&
                f.AsString().trimmed().isEmpty())
                f.Clear();
        }
    };
}

void PrepareClientContacts(TOEDataSet& rows) {
    rows.SetSQL(
        QStringLiteral("select * from qxclicon where cldp_code = :depcode and cl_code = :clcode "
                       "order by clpercode"));
    rows.SetUpdateTarget(QStringLiteral("qxclicon"),
                         {QStringLiteral("cl_code"), QStringLiteral("clpercode")});
}

bool RemoteControlEnabled(THdbc& db) {
    return SelectValue(db, QStringLiteral("select rc_enable from qxcontrl"))
               .toString()
               .trimmed()
               .toUpper() == QLatin1String("T");
}
