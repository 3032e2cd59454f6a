#include "client/reference/clientregister.h"

#include "framework/navigator/recordruleerror.h"
#include "platform/odbc/exec.h"
#include "platform/odbc/selectrows.h"
#include "platform/odbc/selectvalue.h"

QList<TDepartmentEntry> TClientRegister::OtherDepartments(const QString& company,
                                                          const QString& department) const {
    const TRows r = SelectRows(db_,
                               QStringLiteral("select depcode, depname from qxclidep "
                                              "where cl_code = :company and depcode <> :dept "
                                              "order by depcode"),
                               {{QStringLiteral("company"), company.trimmed()},
                                {QStringLiteral("dept"), department.trimmed()}});
    QList<TDepartmentEntry> out;
    for (int i = 0; i < r.Count(); ++i)
        out << TDepartmentEntry{r.Value(i, 0).toString().trimmed(), r.Value(i, 1).toString()};
    return out;
}

void TClientRegister::CheckDepartmentDelete(const QString& company,
                                            const QString& department) const {
    const int contacts =
        SelectValue(db_,
                    QStringLiteral("select count(*) from qxclicon "
                                   "where cl_code = :company and cldp_code = :dept"),
                    {{QStringLiteral("company"), company.trimmed()},
                     {QStringLiteral("dept"), department.trimmed()}})
            .toInt();
    if (contacts > 0)
        throw TRecordRuleError(QStringLiteral(
            "This record is cross referenced in table(s) Client Contacts - cannot delete"));
}

void TClientRegister::MoveHeldResources(const QString& company, const QString& contact,
                                        const QString& department) const {
    Exec(db_,
         QStringLiteral("update qxresour set curcldept = :dept "
                        "where curcl = :company and curclper = :contact"),
         {{QStringLiteral("dept"), department.trimmed()},
          {QStringLiteral("company"), company.trimmed()},
          {QStringLiteral("contact"), contact.trimmed()}});
}
