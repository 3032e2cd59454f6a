#include "client/purchasing/resourcecandidates.h"

#include <QSet>

#include "platform/odbc/dataset.h"
#include "platform/odbc/exec.h"
#include "platform/odbc/field.h"
#include "platform/odbc/hdbc.h"

namespace {

constexpr int kCodeWidth = 10;

QSet<QString> ResourceCodes(THdbc& db) {
    QSet<QString> codes;
    TOEDataSet rows(&db);
    rows.SetSQL(QStringLiteral("select code from qxresour"));
    rows.Open();
    for (rows.First(); !rows.Eof(); rows.Next())
        codes.insert(rows.Fields(0).AsString().trimmed().toUpper());
    return codes;
}

TCodeList CodeList(THdbc& db, const char* table, const char* description) {
    TOEDataSet rows(&db);
    rows.SetSQL(QStringLiteral("select code, %1 from %2 order by code")
                    .arg(QLatin1String(description), QLatin1String(table)));
    rows.Open();
    TCodeList list;
    for (rows.First(); !rows.Eof(); rows.Next())
        list.append({rows.Fields(0).AsString().trimmed(), rows.Fields(1).AsString().trimmed()});
    return list;
}

}  // namespace

bool TResourceCandidate::Selected() const {
    return GenResource.trimmed().toUpper() == QLatin1String("YES");
}

QList<TResourceCandidate> BuildCandidates(THdbc& db) {
    QSet<QString> taken = ResourceCodes(db);
    TOEDataSet lines(&db);
    lines.SetSQL(QStringLiteral(
        "select d.ponumber, d.polineno, d.itemdesc, d.itemcode, d.qty, d.resalloc, d.manufact, "
        "d.costcentre, d.comments, h.vendcode, h.podate from qxpodetl d "
        "inner join qxpohead h on h.ponumber = d.ponumber "
        "where coalesce(d.resalloc, 0) < d.qty order by d.ponumber, d.polineno"));
    lines.Open();
    QList<TResourceCandidate> candidates;
    for (lines.First(); !lines.Eof(); lines.Next()) {
        TResourceCandidate line;
        line.PoNumber = lines.Fields(0).AsInteger();
        line.LineNo = lines.Fields(1).AsInteger();
        line.ItemDesc = lines.Fields(2).AsString().trimmed();
        const QString item = lines.Fields(3).AsString().trimmed();
        const qint64 qty = qint64(lines.Fields(4).AsFloat());
        const qint64 done = qint64(lines.Fields(5).AsFloat());  // NULL reads as 0
        line.Manufacturer = lines.Fields(6).AsString().trimmed();
        line.CostCenter = lines.Fields(7).AsString().trimmed();
        line.Comments = lines.Fields(8).AsString().trimmed();
        line.PurchasedFrom = lines.Fields(9).AsString().trimmed();
        line.Purchased = lines.Fields(10).AsDateTime();
        qint64 next = done + 1;
        for (qint64 i = done; i < qty; ++i) {
            TResourceCandidate c = line;
            do {
                c.ResCode = item + QString::number(next++);
            } while (taken.contains(c.ResCode.toUpper()));
            taken.insert(c.ResCode.toUpper());
            candidates.append(c);
        }
    }
    return candidates;
}

void CheckCandidate(const TResourceCandidate& c) {
    const QString code = c.ResCode.trimmed();
    if (code.isEmpty() || code.size() > kCodeWidth)
        throw ECandidateRefused(TCandidateField::Code, "Code cannot be left blank");
    if (c.ItemDesc.trimmed().isEmpty())
        throw ECandidateRefused(TCandidateField::Description,
                                "Resource Description cannot be left blank");
    if (c.ResourceTypeCode.trimmed().isEmpty())
        throw ECandidateRefused(TCandidateField::ResourceType,
                                "Resource Type cannot be left blank");
}

void GenerateResource(THdbc& db, const TResourceCandidate& c, const TAuditWriter& audit) {
    CheckCandidate(c);
    const QString code = c.ResCode.trimmed();
    auto text = [](const QString& s) { return QVariant(s.trimmed()); };
    TTransaction transaction(db, TTransaction::kJoinOpen);
    Exec(db,
         QStringLiteral("insert into qxresour (code, resdesc, restycode, manufact, serial, "
                        "purchased, purcode, asset, costcentr, comments, vendor, slacode, curcl, "
                        "curcldept, curclper) values (:code, :resdesc, :restycode, :manufact, "
                        ":serial, :purchased, :purcode, :asset, :costcentr, :comments, :vendor, "
                        "0, '', '', '')"),
         {{QStringLiteral("code"), code},
          {QStringLiteral("resdesc"), text(c.ItemDesc)},
          {QStringLiteral("restycode"), text(c.ResourceTypeCode)},
          {QStringLiteral("manufact"), text(c.Manufacturer)},
          {QStringLiteral("serial"), text(c.Serial)},
          {QStringLiteral("purchased"), c.Purchased.isValid() ? QVariant(c.Purchased) : QVariant()},
          {QStringLiteral("purcode"), c.PoNumber},
          {QStringLiteral("asset"), text(c.AssetCode)},
          {QStringLiteral("costcentr"), text(c.CostCenter)},
          {QStringLiteral("comments"), text(c.Comments)},
          {QStringLiteral("vendor"), text(c.PurchasedFrom)}});
    Exec(db,
         QStringLiteral("update qxpodetl set resalloc = coalesce(resalloc, 0) + 1 "
                        "where ponumber = :po and polineno = :line"),
         {{QStringLiteral("po"), c.PoNumber}, {QStringLiteral("line"), c.LineNo}});
    if (audit)
        audit(QStringLiteral("RSGN"), QStringLiteral("PO %1 line %2 converted to resource code %3")
                                          .arg(c.PoNumber)
                                          .arg(c.LineNo)
                                          .arg(code));
    transaction.Commit();
}

TCandidateLookups ReadCandidateLookups(THdbc& db) {
    return {CodeList(db, "qxrestyp", "rtypedesc"), CodeList(db, "qxmanfct", "name"),
            CodeList(db, "qxvendor", "name"), CodeList(db, "qxccent", "ccdesc")};
}
