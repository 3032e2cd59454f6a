/*
 * Reads a call's client company, department and contact as one-row results, each with the full
 * names of its sales and accounts contacts, and works out the weighted importance and whether
 * inventory reports show. Read trims the codes and runs three separate selects, so a missing
 * department or contact only leaves that result empty. Text, Importance and ImportanceText then
 * read the first row of each result.
 */
#include "client/calls/clientinfo.h"

#include "client/reference/inventorylink.h"
#include "framework/sql/fullname.h"

namespace {

// All columns of `table` (alias t) and the full names of its sales and
// accounts contacts, looked up among the contacts of the company `client`.
QString WithContactNames(const TSqlDialect& dialect, const QString& table, const QString& client,
                         const QString& sales1, const QString& sales2) {
    // Each entry joins one contact column of t under its own alias and names the result; the sales
    // columns differ between the two tables, the accounts columns do not.
    const struct {
        const char* alias;
        QString column;
        const char* name;
    } names[] = {{"ps", sales1, "psalesname"},
                 {"ss", sales2, "ssalesname"},
                 {"pa", QStringLiteral("paccon"), "pacname"},
                 {"sa", QStringLiteral("saccon"), "sacname"}};
    QString select = QStringLiteral("select t.*");
    QString joins;
    for (const auto& n : names) {
        const QString alias = QString::fromLatin1(n.alias);
        select += QStringLiteral(", %1 %2").arg(
            FullNameExpression(dialect, alias, QStringLiteral("surname")),
            QString::fromLatin1(n.name));
        // Left joins keep the row when a contact code is empty or unmatched, and the contact must
        // belong to the same company (the client expression), not merely share the code.
        joins += QStringLiteral(" left join qxclicon %1 on %1.cl_code = %2 and %1.clpercode = t.%3")
                     .arg(alias, client, n.column);
    }
    return select + QStringLiteral(" from ") + table + QStringLiteral(" t") + joins;
}

// Uses the first row's imprate; no row or a null rating counts as 0.
int Rating(const TRows& rows) {
    if (rows.IsEmpty()) return 0;
    const QVariant v = rows.Value(0, QStringLiteral("imprate"));
    return v.isNull() ? 0 : v.toInt();
}

}  // namespace

TClientInfo TClientInfo::Read(THdbc& db, const TSqlDialect& dialect, const QString& client,
                              const QString& department, const QString& contact) {
    TClientInfo info;
    const QVariantMap company{{QStringLiteral("client"), client.trimmed()}};
    // The department and contact filters also carry :client, so their codes are matched within the
    // company.
    QVariantMap inDepartment = company, person = company;
    inDepartment.insert(QStringLiteral("department"), department.trimmed());
    person.insert(QStringLiteral("contact"), contact.trimmed());
    info.Client =
        SelectRows(db,
                   WithContactNames(dialect, QStringLiteral("qxclient"), QStringLiteral("t.code"),
                                    QStringLiteral("psalescon"), QStringLiteral("ssalescon")) +
                       QStringLiteral(" where t.code = :client"),
                   company);
    info.Department = SelectRows(
        db,
        WithContactNames(dialect, QStringLiteral("qxclidep"), QStringLiteral("t.cl_code"),
                         QStringLiteral("psalecon"), QStringLiteral("ssalecon")) +
            QStringLiteral(" where t.cl_code = :client and t.depcode = :department"),
        inDepartment);
    info.Contact = SelectRows(
        db,
        QStringLiteral("select t.*, %1 fullname from qxclicon t "
                       "where t.cl_code = :client and t.clpercode = :contact")
            .arg(FullNameExpression(dialect, QStringLiteral("t"), QStringLiteral("surname"))),
        person);
    // The contact row's ostwick_id decides it, so having no contact row means the reports are not
    // shown.
    info.InventoryShown = TInventoryLink::Read(db).Enabled &&
                          !Text(info.Contact, QStringLiteral("ostwick_id")).isEmpty();
    return info;
}

QString TClientInfo::Text(const TRows& rows, const QString& column) {
    if (rows.IsEmpty()) return QString();
    QString s = rows.Value(0, column).toString();
    while (!s.isEmpty() && s.back().isSpace()) s.chop(1);
    return s;
}

int TClientInfo::Importance() const {
    // Example: ratings 3, 2 and 1 give 3×7 + 2×2 + 1 = 26.
    return Rating(Client) * 7 + Rating(Department) * 2 + Rating(Contact);
}

QString TClientInfo::ImportanceText() const {
    return QStringLiteral("Overall Contact Importance Rating is %1 out of %2")
        .arg(Importance())
        .arg(kMostImportant);
}

QString TClientInfo::InventoryReportsStatement() {
    return QStringLiteral("select code, repdesc, filename from qxinvrep order by repdesc");
}
