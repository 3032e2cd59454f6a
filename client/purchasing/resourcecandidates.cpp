/*
 * Turns order lines with units not yet made into resources into numbered candidates, then writes
 * the selected ones. BuildCandidates reads those lines, then the codes already in qxresour, and
 * gives every missing unit the next free code of its item. CheckCandidate tests a candidate's own
 * values before any write. TResourceGenerator prepares its insert, its resalloc raise and its type
 * count once; each Generate reuses them inside the run's transaction under a savepoint, so a
 * refused resource leaves the run's earlier ones in place until Finish commits.
 */
#include "client/purchasing/resourcecandidates.h"

#include <QSet>
#include <charconv>

#include "platform/odbc/dataset.h"
#include "platform/odbc/field.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"

namespace {

// The most characters CheckCandidate accepts in a trimmed resource code.
constexpr int kCodeWidth = 10;

// Codes already taken, by the hash of their upper-case text: two codes
// with the same hash only make the later one skip a number.
using TTakenCodes = QSet<size_t>;

// Upper-casing first makes "pc3" and "PC3" count as the same taken code.
size_t CodeKey(const QString& code) { return qHash(code.toUpper()); }

// Holds the keys of every existing resource code, trimmed. The more argument reserves room for the
// candidate codes that BuildCandidates adds afterwards.
TTakenCodes ResourceCodes(THdbc& db, qint64 more) {
    THstmt s(db);
    s.SetSQL(QStringLiteral("select code from qxresour"));
    s.Execute();
    TTakenCodes codes;
    while (s.Fetch()) codes.insert(CodeKey(s.Column(0).toString().trimmed()));
    codes.reserve(codes.size() + more);
    return codes;
}

// Reads the code and description of every row of a lookup table, sorted by code. Table and
// description go into the SQL text as given, and the only callers pass fixed names.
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
    // The value is trimmed and upper-cased first, so " yes" and "Yes" both select.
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
    // All lines are read before the resource codes, so the taken set and the result can be sized
    // by the total count of missing units.
    qint64 units = 0;
    {
        THstmt s(db);
        // Only lines with units still missing are read; a NULL resalloc counts as 0, as in the
        // raise. The sort keeps candidates grouped by order and line.
        s.SetSQL(QStringLiteral(
            "select d.ponumber, d.polineno, d.itemdesc, d.itemcode, d.qty, d.resalloc, "
            "d.manufact, d.costcentre, d.comments, h.vendcode, h.podate from qxpodetl d "
            "inner join qxpohead h on h.ponumber = d.ponumber "
            "where coalesce(d.resalloc, 0) < d.qty order by d.ponumber, d.polineno"));
        s.Execute();
        QVector<QVariant> row;
        auto text = [&row](int i) { return row.at(i).toString().trimmed(); };
        while (s.Fetch()) {
            s.TakeRow(row);
            TLine& l = lines.emplace_back();
            l.values.PoNumber = row.at(0).toLongLong();
            l.values.LineNo = row.at(1).toLongLong();
            l.values.ItemDesc = text(2);
            l.item = text(3);
            // Quantities are read as doubles and truncated, so a qty of 2.5 with none done offers
            // 2 units.
            l.qty = qint64(row.at(4).toDouble());
            l.done = qint64(row.at(5).toDouble());  // NULL reads as 0
            l.values.Manufacturer = text(6);
            l.values.CostCenter = text(7);
            l.values.Comments = text(8);
            l.values.PurchasedFrom = text(9);
            l.values.Purchased = row.at(10).toDateTime();
            // With qty 5 and 2 done, this line adds 3 to units.
            units += l.qty - l.done;
        }
    }
    TTakenCodes taken = ResourceCodes(db, units);
    QList<TResourceCandidate> candidates;
    candidates.reserve(units);
    QString code;  // reused while looking for a free number
    for (const TLine& l : lines) {
        // Codes are looked up upper-cased, but the candidate's code keeps the item's own case
        // before the number.
        const QString upperItem = l.item.toUpper();
        // Numbering starts after the units already done, and a skipped number moves the line's
        // later units on too. For item PC with qty 5, done 2 and PC4 already a resource, the
        // candidates are PC3, PC5 and PC6.
        qint64 next = l.done + 1;
        for (qint64 i = l.done; i < l.qty; ++i) {
            // The next number whose code no resource and no earlier candidate has.
            qsizetype digitsAt = 0;
            for (;;) {
                char digits[24];
                // 24 characters hold any qint64 in decimal, so to_chars always has room.
                const auto end = std::to_chars(digits, digits + sizeof digits, next++).ptr;
                code.resize(0);
                code.append(upperItem);
                digitsAt = code.size();
                code.append(QLatin1StringView(digits, end - digits));
                // The set grows only when the hash is new, so the insert is also the test. A taken
                // code leaves the set unchanged and the loop tries the next number; a new code
                // stays taken for the later candidates.
                const qsizetype before = taken.size();
                taken.insert(qHash(code));
                if (taken.size() != before) break;
            }
            TResourceCandidate& c = candidates.emplace_back(l.values);
            c.ResCode.reserve(code.size());
            // Only the number part is taken from the search buffer; the item text comes from
            // l.item as read.
            c.ResCode.append(l.item).append(QStringView(code).mid(digitsAt));
        }
    }
    return candidates;
}

void CheckCandidate(const TResourceCandidate& c) {
    // Values are trimmed before they are tested, so a code of spaces counts as blank. Only the
    // first failing value is reported: code before description before type.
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

// The three statements are prepared once per run; Generate only binds new values to them.
TResourceGenerator::TResourceGenerator(THdbc& db)
    : db_(db),
      run_(std::make_unique<TTransaction>(db, TTransaction::kJoinOpen)),
      insert_(std::make_unique<THstmt>(db)),
      raise_(std::make_unique<THstmt>(db)) {
    insert_->SetSQL(
        QStringLiteral("insert into qxresour (code, resdesc, restycode, manufact, serial, "
                       "purchased, purcode, asset, costcentr, comments, vendor, slacode, curcl, "
                       "curcldept, curclper) values (:code, :resdesc, :restycode, :manufact, "
                       ":serial, :purchased, :purcode, :asset, :costcentr, :comments, :vendor, "
                       "0, '', '', '')"));
    // The condition makes the raise change no row once resalloc has reached qty, and Generate
    // reads that from the row count.
    raise_->SetSQL(QStringLiteral(
        "update qxpodetl set resalloc = coalesce(resalloc, 0) + 1 "
        "where ponumber = :po and polineno = :line and coalesce(resalloc, 0) < qty"));
    type_ = std::make_unique<THstmt>(db);
    // rtrim lets a padded stored code match the trimmed type that the candidate holds.
    type_->SetSQL(QStringLiteral("select count(*) from qxrestyp where rtrim(code) = :code"));
}

TResourceGenerator::~TResourceGenerator() = default;

void TResourceGenerator::Generate(const TResourceCandidate& c, const TAuditWriter& audit) {
    // Values are bound and the type is checked before the savepoint, so a refused candidate writes
    // nothing.
    CheckCandidate(c);
    const QString code = c.ResCode.trimmed();
    auto set = [this](const char* name, const QVariant& value) {
        insert_->ParamByName(QString::fromLatin1(name)) = value;
    };
    set("code", code);
    set("resdesc", c.ItemDesc.trimmed());
    set("restycode", c.ResourceTypeCode.trimmed());
    set("manufact", c.Manufacturer.trimmed());
    set("serial", c.Serial.trimmed());
    set("purchased", c.Purchased.isValid() ? QVariant(c.Purchased) : QVariant());
    set("purcode", c.PoNumber);
    set("asset", c.AssetCode.trimmed());
    set("costcentr", c.CostCenter.trimmed());
    set("comments", c.Comments.trimmed());
    set("vendor", c.PurchasedFrom.trimmed());
    type_->ParamByName(QStringLiteral("code")) = c.ResourceTypeCode.trimmed();
    type_->Execute();
    // A missing result row counts as an unknown type.
    const bool knownType = type_->Fetch() && type_->Column(0).toLongLong() > 0;
    type_->Close();
    if (!knownType)
        throw ECandidateRefused(TCandidateField::ResourceType,
                                "Resource Type does not exist - please choose one from the list");
    raise_->ParamByName(QStringLiteral("po")) = c.PoNumber;
    raise_->ParamByName(QStringLiteral("line")) = c.LineNo;
    // One resource: its writes stay or go together; the run goes on.
    db_.ExecSQL(QStringLiteral("savepoint resource"));
    try {
        // The raise goes first, so a line with no unit left is refused before any resource row is
        // inserted.
        raise_->Execute();
        // Another window made the line's last resource meanwhile.
        if (raise_->RowCount() != 1)
            throw ECandidateRefused(TCandidateField::Code,
                                    "Every unit of this order line has already become a resource");
        insert_->Execute();
        if (audit)
            audit(QStringLiteral("RSGN"),
                  QStringLiteral("PO %1 line %2 converted to resource code %3")
                      .arg(c.PoNumber)
                      .arg(c.LineNo)
                      .arg(code));
    } catch (...) {
        // Any failure, including one from the audit writer, undoes only this resource's raise and
        // insert and is passed on to the caller.
        db_.ExecSQL(QStringLiteral("rollback to savepoint resource"));
        throw;
    }
    // After the release, the writes stay in the run's transaction until Finish.
    db_.ExecSQL(QStringLiteral("release savepoint resource"));
}

void TResourceGenerator::Finish() { run_->Commit(); }

// This takes the same savepoint path as a longer run. A refusal skips Finish, so nothing stays.
void GenerateResource(THdbc& db, const TResourceCandidate& c, const TAuditWriter& audit) {
    TResourceGenerator run(db);
    run.Generate(c, audit);
    run.Finish();
}

TCandidateLookups ReadCandidateLookups(THdbc& db) {
    // Each list is read by its own query, in the order of the fields of TCandidateLookups.
    return {CodeList(db, "qxrestyp", "rtypedesc"), CodeList(db, "qxmanfct", "name"),
            CodeList(db, "qxvendor", "name"), CodeList(db, "qxccent", "ccdesc")};
}
