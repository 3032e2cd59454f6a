// Named builders for the rows tests start from, written at once through
// parameters: a client with its departments and contacts, a user with
// rights and groups, a group with rights, a service agreement with its
// lines. Only the columns given are written; the rest keep their defaults.
//
//   SeedClient(db, "ACME", "Acme Corp")
//       .Department("IT", "Acme IT")
//       .Contact("BOB", {{"firstname", "Bob"}, {"surname", "Smith"}});
//   SeedUser(db, "JANE").Password("pw").Columns({{"sname", "Doe"}}).Insert()
//       .Right("SL").Denied("PRPO").Member("DESK");
//   SeedGroup(db, "DESK", "Help desk").Right("RPRP");
//   SeedSla(db, 5, {{"incidents", 10}}).Line(1, "HARDWARE", "PRINTER");
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

class THdbc;

// Runs a statement with named parameters (":name").
void ExecWith(THdbc& db, const QString& sql, const QVariantMap& params);

// One row of `table`; the column names are the test's own.
void SeedRow(THdbc& db, const QString& table, const QVariantMap& columns);

class SeedClient {
public:
    // A qxclient row (code, clname) plus any further columns.
    SeedClient(THdbc& db, const QString& code, const QString& name,
               const QVariantMap& more = QVariantMap());
    // Departments and contacts of a client already written.
    static SeedClient Of(THdbc& db, const QString& code);
    // A qxclidep row; the contacts that follow belong to it.
    SeedClient& Department(const QString& code, const QString& name);
    // A qxclicon row (cl_code, clpercode and the current department, if
    // any) plus the columns given, which may name another department.
    SeedClient& Contact(const QString& person, const QVariantMap& columns = QVariantMap());

private:
    SeedClient(THdbc& db, const QString& code) : db_(db), code_(code) {}
    THdbc& db_;
    QString code_;
    QString department_;
};

// A qxusers row, written by Insert(); rights and memberships after it (of a
// user already written, without Insert()).
class SeedUser {
public:
    SeedUser(THdbc& db, const QString& code);
    // The password column holds the password's digest.
    SeedUser& Password(const QString& clearText);
    SeedUser& Columns(const QVariantMap& columns);
    // Jo Doe, no administrator, takes calls: the usual help-desk user.
    SeedUser& Person(const QString& firstname = QStringLiteral("Jo"),
                     const QString& surname = QStringLiteral("Doe"),
                     const QString& isadmin = QStringLiteral("F"));
    SeedUser& Insert();
    // A qxsysper row of the user (grpcode empty) that allows the action.
    SeedUser& Right(const QString& action) { return Permission(action, true); }
    // ... or that refuses it.
    SeedUser& Denied(const QString& action) { return Permission(action, false); }
    // A qxgrpusr row; the group itself is not written.
    SeedUser& Member(const QString& group);

private:
    SeedUser& Permission(const QString& action, bool allow);
    THdbc& db_;
    QString code_;
    QVariantMap columns_;
};

// A qx_grps row; rights of the group and members after it.
class SeedGroup {
public:
    SeedGroup(THdbc& db, const QString& code, const QString& description,
              const QVariantMap& more = QVariantMap());
    // Rights and members of a group already written.
    static SeedGroup Of(THdbc& db, const QString& code);
    // A qxsysper row of the group (usercode empty).
    SeedGroup& Right(const QString& action) { return Permission(action, true); }
    SeedGroup& Denied(const QString& action) { return Permission(action, false); }
    SeedGroup& Member(const QString& user);

private:
    SeedGroup(THdbc& db, const QString& code) : db_(db), code_(code) {}
    SeedGroup& Permission(const QString& action, bool allow);
    THdbc& db_;
    QString code_;
};

// A qxslahed row numbered `number` with the columns given; its call-type
// lines (qxsladpt) and resource lines (qxsladrs) after it.
class SeedSla {
public:
    SeedSla(THdbc& db, int number, const QVariantMap& columns = QVariantMap());
    SeedSla& Line(int line, const QString& major, const QString& minor);
    SeedSla& Resource(int line, const QString& resource);

private:
    THdbc& db_;
    int number_;
};
