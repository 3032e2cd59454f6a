// The rules of the client register (companies, their departments and the
// departments' contacts) that go beyond one record: which departments a
// contact may move to, whether a department may go, and moving a contact
// together with the resources he holds. Department codes repeat across
// companies, so a department is always named by company and code.
//
//   TClientRegister reg(db);
//   if (reg.OtherDepartments("ACME", "IT").isEmpty()) ...
//   reg.MoveHeldResources("ACME", "BOB", "SALES");   // in the contact's write
#pragma once

#include <QList>
#include <QString>

class THdbc;

struct TDepartmentEntry {
    QString Code;
    QString Name;
};

class TClientRegister {
public:
    explicit TClientRegister(THdbc& db) : db_(db) {}

    // The company's departments other than `department`, by code.
    QList<TDepartmentEntry> OtherDepartments(const QString& company,
                                             const QString& department) const;
    // Raises TRecordRuleError while the department has contacts.
    void CheckDepartmentDelete(const QString& company, const QString& department) const;
    // The resources held by the contact follow him to `department`.
    void MoveHeldResources(const QString& company, const QString& contact,
                           const QString& department) const;

private:
    THdbc& db_;
};
