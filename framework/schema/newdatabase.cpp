/*
 * Fills the two rows a new database needs before anyone can sign in: the single settings row of
 * qxcontrl and the ADMIN user in qxusers. NewSettingsRow lists column and value pairs, deriving
 * the counters from the caller's starting numbers. Each insert builds one statement whose named
 * parameters mirror its column list, then binds each value by name. InsertAdminUser also adds
 * dictionary defaults for the user columns it does not set itself.
 */
#include "framework/schema/newdatabase.h"

#include <QDateTime>
#include <QStringList>
#include <algorithm>
#include <stdexcept>

#include "framework/login/passworddigest.h"
#include "framework/navigator/fieldrules.h"
#include "framework/schema/dictionary.h"
#include "framework/sql/sqlidentifier.h"
#include "platform/odbc/hstmt.h"

// Each "l_" counter is stored one below its starting number: a starting call of 1000 gives
// f_callno 1000 and l_callno 999, and a start of 0 stores -1.
QList<QPair<QString, QVariant>> NewSettingsRow(const TStartingNumbers& n) {
    auto text = [](const char* s) { return QVariant(QString::fromUtf8(s)); };
    auto number = [](qint64 v) { return QVariant(v); };
    return {
        {"sysavail", text("T")},
        {"sysavailms", text("Please sign out of system NOW!!")},
        {"sysavailmn", number(1)},
        {"gl_nodel", text("F")},
        {"reps_dir", text("reports/")},
        {"forms_dir", text("forms/")},
        {"cr_edit", text("T")},
        {"f_callno", number(n.call)},
        {"l_callno", number(n.call - 1)},
        {"l_cmno", number(n.cmProject - 1)},
        {"l_slano", number(n.sla - 1)},
        {"l_prno", number(n.purchaseRequest - 1)},
        {"l_pono", number(n.purchaseOrder - 1)},
        {"cs_sla", text("T")},
        {"cs_res", text("T")},
        {"cs_links", text("T")},
        {"cs_alttls", text("T")},
        {"cs_alocan", text("T")},
        {"cs_alskil", text("T")},
        {"def_edcli", text("T")},
        {"calls_sprb", text("A")},
        {"calls_srsl", text("A")},
        {"lim_clico", text("F")},
        {"clico", text("")},
        {"lim_clidep", text("F")},
        {"clidep", text("")},
        {"in_enable", text("F")},
        {"in_mins", number(5)},
        {"out_enable", text("F")},
        {"out_mins", number(5)},
        {"pg_enable", text("F")},
        {"pg_port", text("COM1")},
        {"pg_baud", number(300)},
        {"pg_en", text("E")},
        {"pg_modinit", text("ATE0V1S7=255")},
        {"pg_moddial", text("ATDT")},
        {"rc_enable", text("F")},
        {"rc_but_cap", text("Remote")},
        {"rc_prg_exe", text("/usr/bin/vncviewer")},
        {"cubelive", text("T")},
        {"cubefile", text("quenolap.cub")},
        {"cubenfrb", text("T")},
        {"ostwickint", text("F")},
        {"ostwickdsn", text("Seagate Database")},
        // The outside inventory source's login: a user name only; no
        // password is built in.
        {"ostwickusr", text("quenadmin")},
        {"ostwickpwd", text("")},
    };
}

void InsertSettingsRow(THdbc& db, const TStartingNumbers& numbers) {
    const QList<QPair<QString, QVariant>> row = NewSettingsRow(numbers);
    QStringList columns, marks;
    // Each column gets a parameter of its own name, e.g. sysavail and :sysavail, so the columns
    // and their values stay paired.
    for (const auto& [column, value] : row) {
        columns << column;
        marks << QLatin1Char(':') + column;
    }
    THstmt st(db);
    st.SetSQL(QStringLiteral("insert into qxcontrl (%1) values (%2)")
                  .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
    for (const auto& [column, value] : row) st.ParamByName(column) = value;
    st.Execute();
}

void InsertAdminUser(THdbc& db, const TDictionary& dict, const QString& password) {
    // The password is checked before any statement is prepared, so a blank password writes
    // nothing.
    if (password.isEmpty()) throw std::runtime_error("Admin password cannot be left blank");
    // The password column holds the value PasswordDigest returns, not the text as typed.
    QList<QPair<QString, QVariant>> row = {
        {QStringLiteral("code"), QStringLiteral("ADMIN")},
        {QStringLiteral("isadmin"), QStringLiteral("T")},
        {QStringLiteral("acptcalls"), QStringLiteral("T")},
        {QStringLiteral("sname"), QStringLiteral(" ")},
        {QStringLiteral("firstname"), QStringLiteral("ADMIN")},
        {QStringLiteral("password"), PasswordDigest(password)},
        {QStringLiteral("allcalls"), QStringLiteral("T")},
        {QStringLiteral("email_sys"), QStringLiteral("")},
        {QStringLiteral("manager"), QStringLiteral("")},
    };
    // Every other column gets the default a user made in the Users window
    // gets (the tool bar, task bar and tips among them).
    const QDateTime now = QDateTime::currentDateTime();
    for (const TDictField* entry : dict.StoredFields(QStringLiteral("QXUSERS"))) {
        // Only entries whose usedef is T, in either case, get a default.
        if (entry->usedef.trimmed().toUpper() != QLatin1String("T")) continue;
        // The dictionary's column name is lowered and passed through CheckedSimpleName before it
        // goes into the statement text.
        const QString column = CheckedSimpleName(entry->field_name.trimmed().toLower());
        // Columns set in the fixed list above keep their fixed values; a dictionary default never
        // replaces them.
        if (std::any_of(row.begin(), row.end(), [&](const auto& c) { return c.first == column; }))
            continue;
        // One timestamp, taken before the loop, is passed for every column, so all time-based
        // defaults share it; an invalid result leaves the column out of the insert.
        const QVariant v = FieldDefaultValue(*entry, QStringLiteral("ADMIN"), now);
        if (v.isValid()) row.append({column, v});
    }
    QStringList columns, marks;
    for (const auto& [column, value] : row) {
        columns << column;
        marks << QLatin1Char(':') + column;
    }
    THstmt st(db);
    st.SetSQL(QStringLiteral("insert into qxusers (%1) values (%2)")
                  .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
    for (const auto& [column, value] : row) st.ParamByName(column) = value;
    st.Execute();
}
