/*
 * Writes test rows through THstmt with bound parameters: ExecWith runs any statement, SeedRow
 * builds an insert from a column map, and the Seed classes chain inserts for clients, users,
 * groups and SLAs on one connection. Each builder keeps the connection and its own code, so each
 * chained call adds rows tied to that parent. SeedUser collects its own columns and writes its row
 * only at Insert().
 */
#include "tests/support/seeds.h"

#include <QStringList>

#include "framework/login/passworddigest.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"

void ExecWith(THdbc& db, const QString& sql, const QVariantMap& params) {
    THstmt s(db);
    s.SetSQL(sql);
    // Each key names a :key placeholder in sql, and every value is bound before Execute.
    for (auto it = params.begin(); it != params.end(); ++it) s.ParamByName(it.key()) = it.value();
    s.Execute();
}

void SeedRow(THdbc& db, const QString& table, const QVariantMap& columns) {
    QStringList names;
    QStringList params;
    int n = 0;
    // QVariantMap iterates in key order, so both loops number the columns alike: {code, name}
    // gives insert into t (code, name) values (:p0, :p1).
    for (auto it = columns.begin(); it != columns.end(); ++it) {
        names << it.key();
        params << QStringLiteral(":p%1").arg(n++);
    }
    THstmt s(db);
    s.SetSQL(QStringLiteral("insert into %1 (%2) values (%3)")
                 .arg(table, names.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))));
    // The counter restarts so that each column's value binds to the placeholder its name got
    // above.
    n = 0;
    for (auto it = columns.begin(); it != columns.end(); ++it)
        s.ParamByName(QStringLiteral("p%1").arg(n++)) = it.value();
    s.Execute();
}

namespace {

// A row keyed by its code with a name column, plus further columns.
void SeedCoded(THdbc& db, const QString& table, const QString& code, const QString& nameColumn,
               const QString& name, const QVariantMap& more) {
    // code and the name column are set after more is copied, so they replace any entries with the
    // same keys.
    QVariantMap row = more;
    row.insert(QStringLiteral("code"), code);
    row.insert(nameColumn, name);
    SeedRow(db, table, row);
}

// A qxsysper row: of a user (group empty) or of a group (user empty).
void SeedPermission(THdbc& db, const QString& action, const QString& user, const QString& group,
                    bool allow) {
    SeedRow(db, QStringLiteral("qxsysper"),
            {{QStringLiteral("actioncode"), action},
             {QStringLiteral("usercode"), user},
             {QStringLiteral("grpcode"), group},
             {QStringLiteral("allow"), allow ? QStringLiteral("T") : QStringLiteral("F")}});
}

}  // namespace

SeedClient::SeedClient(THdbc& db, const QString& code, const QString& name, const QVariantMap& more)
    : db_(db), code_(code) {
    SeedCoded(db_, QStringLiteral("qxclient"), code, QStringLiteral("clname"), name, more);
}

SeedClient SeedClient::Of(THdbc& db, const QString& code) { return SeedClient(db, code); }

SeedClient& SeedClient::Department(const QString& code, const QString& name) {
    SeedRow(db_, QStringLiteral("qxclidep"),
            {{QStringLiteral("cl_code"), code_},
             {QStringLiteral("depcode"), code},
             {QStringLiteral("depname"), name}});
    // Remembered so that later Contact calls file their person under this department.
    department_ = code;
    return *this;
}

SeedClient& SeedClient::Contact(const QString& person, const QVariantMap& columns) {
    QVariantMap row;
    // The remembered department goes in first, so columns may override cldp_code, while cl_code
    // and clpercode always come from this builder.
    if (!department_.isEmpty()) row.insert(QStringLiteral("cldp_code"), department_);
    row.insert(columns);
    row.insert(QStringLiteral("cl_code"), code_);
    row.insert(QStringLiteral("clpercode"), person);
    SeedRow(db_, QStringLiteral("qxclicon"), row);
    return *this;
}

SeedUser::SeedUser(THdbc& db, const QString& code) : db_(db), code_(code) {
    columns_.insert(QStringLiteral("code"), code);
}

SeedUser& SeedUser::Password(const QString& clearText) {
    // Stores PasswordDigest of the text rather than the text itself.
    columns_.insert(QStringLiteral("password"), PasswordDigest(clearText));
    return *this;
}

SeedUser& SeedUser::Columns(const QVariantMap& columns) {
    columns_.insert(columns);
    return *this;
}

SeedUser& SeedUser::Person(const QString& firstname, const QString& surname,
                           const QString& isadmin) {
    // Person also makes the user accept calls.
    return Columns({{QStringLiteral("firstname"), firstname},
                    {QStringLiteral("sname"), surname},
                    {QStringLiteral("isadmin"), isadmin},
                    {QStringLiteral("acptcalls"), QStringLiteral("T")}});
}

SeedUser& SeedUser::Insert() {
    // Writes, as one row, the columns gathered so far.
    SeedRow(db_, QStringLiteral("qxusers"), columns_);
    return *this;
}

// Written at once, independent of Insert; the group side of the qxsysper row stays empty.
SeedUser& SeedUser::Permission(const QString& action, bool allow) {
    SeedPermission(db_, action, code_, QString(QLatin1String("")), allow);
    return *this;
}

// Writes the same qxgrpusr row as SeedGroup::Member, from the user's side.
SeedUser& SeedUser::Member(const QString& group) {
    SeedRow(db_, QStringLiteral("qxgrpusr"),
            {{QStringLiteral("grpcode"), group}, {QStringLiteral("usrcode"), code_}});
    return *this;
}

SeedGroup::SeedGroup(THdbc& db, const QString& code, const QString& description,
                     const QVariantMap& more)
    : db_(db), code_(code) {
    SeedCoded(db_, QStringLiteral("qx_grps"), code, QStringLiteral("grpdesc"), description, more);
}

SeedGroup SeedGroup::Of(THdbc& db, const QString& code) { return SeedGroup(db, code); }

SeedGroup& SeedGroup::Permission(const QString& action, bool allow) {
    SeedPermission(db_, action, QString(QLatin1String("")), code_, allow);
    return *this;
}

SeedGroup& SeedGroup::Member(const QString& user) {
    SeedRow(db_, QStringLiteral("qxgrpusr"),
            {{QStringLiteral("grpcode"), code_}, {QStringLiteral("usrcode"), user}});
    return *this;
}

SeedSla::SeedSla(THdbc& db, int number, const QVariantMap& columns) : db_(db), number_(number) {
    QVariantMap row = columns;
    // slanumber is inserted last, so the number argument wins over any slanumber in columns.
    row.insert(QStringLiteral("slanumber"), number);
    SeedRow(db_, QStringLiteral("qxslahed"), row);
}

// Line rows are keyed by this SLA's number and the line number, which Resource uses to attach
// resources to the same line.
SeedSla& SeedSla::Line(int line, const QString& major, const QString& minor) {
    SeedRow(db_, QStringLiteral("qxsladpt"),
            {{QStringLiteral("slanumber"), number_},
             {QStringLiteral("slalineno"), line},
             {QStringLiteral("majcode"), major},
             {QStringLiteral("mincode"), minor}});
    return *this;
}

SeedSla& SeedSla::Resource(int line, const QString& resource) {
    SeedRow(db_, QStringLiteral("qxsladrs"),
            {{QStringLiteral("slanumber"), number_},
             {QStringLiteral("slalineno"), line},
             {QStringLiteral("rescode"), resource}});
    return *this;
}
