/*
 * Builds an in-memory data dictionary either from the two delivered CSV tables or from the
 * qxddtabl and qxddflds tables of a live database. A small RowReader interface hides where a row
 * comes from, so ReadTable and ReadField fill TDictTable and TDictField the same way for both
 * sources, trimming values and upper-casing codes. After loading, Index maps each code to its
 * position in the list. Lookups then normalise their argument the same way and return pointers
 * into the dictionary's own lists. Indexes and KeyColumns turn a table's indtag slots into lists
 * of columns.
 */
#include "framework/schema/dictionary.h"

#include <QDir>
#include <stdexcept>

#include "framework/schema/csvfile.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/hdbc.h"

namespace {

// Reads one row either from a CSV table or from an open data set.
class RowReader {
public:
    virtual ~RowReader() = default;
    virtual QString Text(const QString& column) const = 0;
    // The text is parsed as a number and truncated, so "12.7" gives 12, and an empty or
    // non-numeric value gives 0.
    int Int(const QString& column) const { return Text(column).trimmed().toDouble(); }
};

class CsvRow : public RowReader {
public:
    CsvRow(const TCsvTable& t, int row) : t_(t), row_(row) {}
    QString Text(const QString& column) const override { return t_.Text(row_, column); }

private:
    // Only a reference is held, so the CSV table must outlive the reader; in FromCsv each reader
    // is a temporary used within one loop pass.
    const TCsvTable& t_;
    int row_;
};

class DataSetRow : public RowReader {
public:
    explicit DataSetRow(TOEDataSet& ds) : ds_(ds) {}
    QString Text(const QString& column) const override {
        // Reads the data set's current row; a column the query lacks reads as empty text.
        TField* f = ds_.FindField(column);
        return f ? f->AsString() : QString();
    }

private:
    TOEDataSet& ds_;
};

TDictTable ReadTable(const RowReader& r) {
    TDictTable t;
    // Codes and the master table are upper-cased so they match the keys that Table and Field
    // search with.
    t.code = r.Text(QStringLiteral("code")).trimmed().toUpper();
    t.tabldesc = r.Text(QStringLiteral("tabldesc")).trimmed();
    t.type = r.Text(QStringLiteral("type")).trimmed();
    t.isdetail = r.Text(QStringLiteral("isdetail")).trimmed();
    t.mastertbl = r.Text(QStringLiteral("mastertbl")).trimmed().toUpper();
    t.masterkey = r.Text(QStringLiteral("masterkey")).trimmed();
    t.linkfld = r.Text(QStringLiteral("linkfld")).trimmed();
    t.formname = r.Text(QStringLiteral("formname")).trimmed();
    // Slot i is read from the columns indtag(i+1) and nametag(i+1), so slot 0 comes from indtag1.
    for (int i = 0; i < TDictTable::kSlots; ++i) {
        t.indtag[i] = r.Text(QStringLiteral("indtag%1").arg(i + 1)).trimmed();
        t.nametag[i] = r.Text(QStringLiteral("nametag%1").arg(i + 1)).trimmed();
    }
    return t;
}

TDictField ReadField(const RowReader& r) {
    TDictField f;
    f.code = r.Text(QStringLiteral("code")).trimmed().toUpper();
    f.tbl = r.Text(QStringLiteral("tbl")).trimmed().toUpper();
    f.field_name = r.Text(QStringLiteral("field_name")).trimmed();
    f.field_alas = r.Text(QStringLiteral("field_alas")).trimmed();
    f.alias_sql = r.Text(QStringLiteral("alias_sql")).trimmed();
    f.field_real = r.Text(QStringLiteral("field_real")).trimmed().toUpper();
    f.field_type = r.Text(QStringLiteral("field_type")).trimmed().toUpper();
    f.field_len = r.Int(QStringLiteral("field_len"));
    f.field_dec = r.Int(QStringLiteral("field_dec"));
    f.allowblank = r.Text(QStringLiteral("allowblank")).trimmed();
    f.isunique = r.Text(QStringLiteral("isunique")).trimmed();
    f.allowquery = r.Text(QStringLiteral("allowquery")).trimmed();
    f.usedef = r.Text(QStringLiteral("usedef")).trimmed();
    // The default value is the only text kept untrimmed, so leading or trailing spaces in a
    // default survive.
    f.defvalue = r.Text(QStringLiteral("defvalue"));
    f.field_min = r.Text(QStringLiteral("field_min")).trimmed();
    f.field_max = r.Text(QStringLiteral("field_max")).trimmed();
    f.ref_table = r.Text(QStringLiteral("ref_table")).trimmed().toUpper();
    f.ref_key = r.Text(QStringLiteral("ref_key")).trimmed();
    f.ref_field = r.Text(QStringLiteral("ref_field")).trimmed();
    f.lookup = r.Text(QStringLiteral("lookup")).trimmed();
    return f;
}

}  // namespace

QStringList SplitIndexExpression(const QString& expression) {
    QStringList out;
    // Parts that are empty or only spaces are dropped, so " A + + B" gives {"A", "B"}; case is
    // left as given.
    for (const QString& part : expression.split(QLatin1Char('+'), Qt::SkipEmptyParts)) {
        const QString c = part.trimmed();
        if (!c.isEmpty()) out << c;
    }
    return out;
}

TDictionary TDictionary::FromCsv(const TCsvTable& tables, const TCsvTable& fields) {
    TDictionary d;
    // Rows keep their file order.
    for (int i = 0; i < tables.rows.size(); ++i) d.tables_ << ReadTable(CsvRow(tables, i));
    for (int i = 0; i < fields.rows.size(); ++i) d.fields_ << ReadField(CsvRow(fields, i));
    d.Index();
    return d;
}

TDictionary TDictionary::LoadFromDirectory(const QString& dir) {
    QDir d(dir);
    return FromCsv(ReadCsvFile(d.filePath(QStringLiteral("qxddtabl.csv"))),
                   ReadCsvFile(d.filePath(QStringLiteral("qxddflds.csv"))));
}

TDictionary TDictionary::LoadFromDatabase(THdbc& db) {
    TDictionary d;
    TOEDataSet t(&db);
    t.SetSQL(QStringLiteral("select * from qxddtabl order by code"));
    t.Open();
    // Tables come back in code order.
    for (t.First(); !t.Eof(); t.Next()) d.tables_ << ReadTable(DataSetRow(t));
    TOEDataSet f(&db);
    // Stored order is the order of creation; the key keeps it stable.
    f.SetSQL(QStringLiteral("select * from qxddflds"));
    f.Open();
    for (f.First(); !f.Eof(); f.Next()) d.fields_ << ReadField(DataSetRow(f));
    d.Index();
    return d;
}

void TDictionary::Index() {
    tableAt_.clear();
    fieldAt_.clear();
    // QHash::insert replaces an existing key, so with duplicate codes the later row wins the
    // lookup while both rows stay in the lists.
    for (int i = 0; i < tables_.size(); ++i) tableAt_.insert(tables_[i].code, i);
    for (int i = 0; i < fields_.size(); ++i) fieldAt_.insert(fields_[i].code, i);
}

const TDictTable* TDictionary::Table(const QString& code) const {
    auto it = tableAt_.find(code.trimmed().toUpper());
    // The pointer refers into tables_ and stays valid only while this dictionary is alive and
    // unchanged.
    return it == tableAt_.end() ? nullptr : &tables_[it.value()];
}

const TDictField* TDictionary::Field(const QString& code) const {
    auto it = fieldAt_.find(code.trimmed().toUpper());
    return it == fieldAt_.end() ? nullptr : &fields_[it.value()];
}

QList<const TDictField*> TDictionary::FieldsOf(const QString& tableCode) const {
    QList<const TDictField*> out;
    const QString t = tableCode.trimmed().toUpper();
    // Scans every field in stored order; tbl was upper-cased when read, so the argument is
    // normalised the same way.
    for (const TDictField& f : fields_)
        if (f.tbl == t) out << &f;
    return out;
}

QList<const TDictField*> TDictionary::StoredFields(const QString& tableCode) const {
    QList<const TDictField*> out;
    for (const TDictField* f : FieldsOf(tableCode))
        if (f->IsStored()) out << f;
    return out;
}

QList<TDictIndex> TDictionary::Indexes(const QString& tableCode) const {
    QList<TDictIndex> out;
    const TDictTable* t = Table(tableCode);
    if (!t) return out;
    // Slot s becomes the 1-based slot number s+1 in the result; empty slots are skipped, so the
    // numbers can have gaps.
    for (int s = 0; s < TDictTable::kSlots; ++s) {
        if (t->indtag[s].isEmpty()) continue;
        TDictIndex i;
        i.slot = s + 1;
        i.expression = t->indtag[s].toUpper();
        i.columns = SplitIndexExpression(i.expression);
        QString tag = t->nametag[s];
        // For an unnamed slot, the expression CL_CODE+CLPERCODE gets the tag CL_CODEXCLPERCODE
        // and, for table QXCALLS, the name QXCALLSCL_CODEXCLPERCODE.
        if (tag.isEmpty()) tag = QString(i.expression).replace(QLatin1Char('+'), QLatin1Char('X'));
        i.tag = tag.toUpper();
        i.name = t->code + i.tag;
        if (s == 0) {
            i.unique = true;
        } else if (i.columns.size() == 1) {
            // The field entry is looked up by table code followed by column, e.g. QXCALLS plus
            // CL_CODE. Slots with several columns, other than slot 1, stay non-unique, and
            // isunique must be exactly "T".
            const TDictField* f = Field(t->code + i.columns.first());
            i.unique = f && f->isunique == QLatin1String("T");
        }
        out << i;
    }
    return out;
}

QStringList TDictionary::KeyColumns(const QString& tableCode) const {
    const TDictTable* t = Table(tableCode);
    if (!t) return {};
    // The result is empty when the table is unknown or its slot 1 is empty.
    return SplitIndexExpression(t->indtag[0].toUpper());
}
