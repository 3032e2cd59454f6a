// The resources that ordered units can become, without a window: one
// candidate for every unit of an order line not yet turned into a resource,
// numbered after the units already done (item "PC" with 2 of 5 done offers
// PC3, PC4, PC5), skipping codes that a resource or an earlier candidate
// already has. A selected candidate becomes a qxresour row; the order
// line's count of resources made (resalloc) and the audit line are written
// with it, or none of them.
//
//   QList<TResourceCandidate> list = BuildCandidates(db);
//   list[0].GenResource = "Yes"; list[0].ResourceTypeCode = "PC";
//   CheckCandidate(list[0]);                          // ECandidateRefused
//   TResourceGenerator run(db);
//   run.Generate(list[0], audit);
//   run.Finish();
#pragma once

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>

class THdbc;
class THstmt;
class TTransaction;

struct TResourceCandidate {
    qint64 PoNumber = 0;
    qint64 LineNo = 0;
    QString ResCode;
    QString ItemDesc;
    QString ResourceTypeCode;
    QString Manufacturer;
    QString Serial;
    QDateTime Purchased;
    QString AssetCode;
    QString CostCenter;
    QString Comments;
    QString PurchasedFrom;
    QString GenResource = QStringLiteral("No");

    // "Create Resource" says yes, in any letter case.
    bool Selected() const;
};

QList<TResourceCandidate> BuildCandidates(THdbc& db);

// The candidate's value that is missing or does not fit.
enum class TCandidateField { Code, Description, ResourceType };

class ECandidateRefused : public std::runtime_error {
public:
    ECandidateRefused(TCandidateField field, const char* text)
        : std::runtime_error(text), Field(field) {}
    TCandidateField Field;
};

// A code (at most 10 characters), a description and a resource type.
void CheckCandidate(const TResourceCandidate& candidate);

using TAuditWriter = std::function<void(const QString& eventId, const QString& text)>;

// Writes resources from candidates in one run: one transaction that
// Finish() commits, each resource inside it written whole or not at all (a
// resource the database refuses leaves the run's earlier ones). Without
// Finish() nothing stays.
class TResourceGenerator {
public:
    explicit TResourceGenerator(THdbc& db);
    ~TResourceGenerator();
    // Writes the resource, adds 1 to the order line's resalloc and writes
    // the "RSGN" audit line, together. Refused (ECandidateRefused) when the
    // resource type is not in qxrestyp, or when every unit of the line has
    // already become a resource (checked by the raise itself, so two
    // windows on one line never make more resources than units).
    void Generate(const TResourceCandidate& candidate, const TAuditWriter& audit);
    void Finish();

private:
    THdbc& db_;
    std::unique_ptr<TTransaction> run_;
    std::unique_ptr<THstmt> insert_;
    std::unique_ptr<THstmt> raise_;
    std::unique_ptr<THstmt> type_;
};

// One resource (TResourceGenerator for one).
void GenerateResource(THdbc& db, const TResourceCandidate& candidate, const TAuditWriter& audit);

// The rows the lookup columns offer: code and description.
using TCodeList = QList<QPair<QString, QString>>;
struct TCandidateLookups {
    TCodeList ResourceTypes;
    TCodeList Manufacturers;
    TCodeList Vendors;
    TCodeList CostCentres;
};
TCandidateLookups ReadCandidateLookups(THdbc& db);
