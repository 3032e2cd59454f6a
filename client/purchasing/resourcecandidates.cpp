#include "client/purchasing/resourcecandidates.h"

#include <QSet>

#include "platform/odbc/dataset.h"
#include "platform/odbc/exec.h"
#include "platform/odbc/field.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"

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
    struct TLine {
        TResourceCandidate values;
        QString item;
        qint64 done;
        qint64 qty;
    };
    QList<TLine> lines;
    qint64 units = 0;
    {
        THstmt s(db);
        s.SetSQL(QStringLiteral(
            "select d.ponumber, d.polineno, d.itemdesc, d.itemcode, d.qty, d.resalloc, "
            "d.manufact, d.costcentre, d.comments, h.vendcode, h.podate from qxpodetl d "
            "inner join qxpohead h on h.ponumber = d.ponumber "
            "where coalesce(d.resalloc, 0) < d.qty order by d.ponumber, d.polineno"));
        s.Execute();
        auto text = [&s](int i) { return s.Column(i).toString().trimmed(); };
        while (s.Fetch()) {
            TLine& l = lines.emplace_back();
            l.values.PoNumber = s.Column(0).toLongLong();
            l.values.LineNo = s.Column(1).toLongLong();
            l.values.ItemDesc = text(2);
            l.item = text(3);
            l.qty = qint64(s.Column(4).toDouble());
            l.done = qint64(s.Column(5).toDouble());  // NULL reads as 0
            l.values.Manufacturer = text(6);
            l.values.CostCenter = text(7);
            l.values.Comments = text(8);
            l.values.PurchasedFrom = text(9);
            l.values.Purchased = s.Column(10).toDateTime();
            units += l.qty - l.done;
        }
    }
    QSet<QString> taken = ResourceCodes(db);
    taken.reserve(taken.size() + units);
    QList<TResourceCandidate> candidates;
    candidates.reserve(units);
    for (const TLine& l : lines) {
        const QString upperItem = l.item.toUpper();
        const bool upper = upperItem == l.item;
        qint64 next = l.done + 1;
        for (qint64 i = l.done; i < l.qty; ++i) {
            // The next number whose code no resource and no earlier candidate has.
            QString key = upperItem + QString::number(next++);
            while (taken.contains(key)) key = upperItem + QString::number(next++);
            TResourceCandidate& c = candidates.emplace_back(l.values);
            c.ResCode = upper ? key : l.item + key.mid(upperItem.size());
            taken.insert(std::move(key));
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
