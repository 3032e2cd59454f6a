// Lending resources to client contacts (qxresasn) and taking them back. A
// resource is held by at most one contact at a time (qxresour.curcl,
// curcldept, curclper); assigning requires it free and writes the holder and
// the assignment row in one transaction, so two users can never both assign
// it; unassigning ends the current assignment and clears the holder together.
#pragma once

#include <QDate>
#include <QString>

class THdbc;
class TSqlDialect;

struct TAssignment {
    QString ResourceCode;
    QString ClientCode;
    QString DepartmentCode;
    QString ContactCode;
    QDate Assigned;
    QDate DueBack;  // null: a permanent assignment
    QString Comments;
};

// Thrown (as EAssignmentRefused) when the resource is held already.
class EAssignmentRefused : public std::exception {
public:
    const char* what() const noexcept override { return "resource already assigned"; }
};

void AssignResource(THdbc& db, const TAssignment& a);

// Ends the contact's current assignment of the resource on `returned`.
void UnassignResource(THdbc& db, const QString& resourceCode, const QString& clientCode,
                      const QString& contactCode, const QDate& returned, const QString& comments);

// The assignments of a contact (:contact; page 0) or of a resource (:code;
// page 1), with "Show" 0 current, 1 historic, 2 all.
QString AssignmentsStatement(int page, int show, const TSqlDialect& dialect);
