/*
 * TOEDataSet reads a statement's whole result into a TRowStore on opening and then moves over the
 * stored rows by index, turning a cell into a QVariant of its field's kind each time it is read.
 * Changes gather in editBuf_ and changed_ between Insert or Edit and Post, which writes them with
 * a generated insert or update on the table set by SetUpdateTarget. SetSQL or SetRawSQL must come
 * before parameters are set and before Open. Post keeps what it replaced in posted_, so one
 * UndoPost can bring the edit back.
 */
#include "platform/odbc/dataset.h"

#include <QDateTime>
#include <algorithm>
#include <climits>
#include <optional>

#include "platform/odbc/errors.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "platform/odbc/schema.h"

using odbcvalue::Kind;

namespace {

// An invalid QVariant and a valid one holding null both count as SQL NULL everywhere below.
bool IsNullValue(const QVariant& v) { return !v.isValid() || v.isNull(); }

// A statement that only reads: it begins with SELECT.
bool IsPlainSelect(const QString& sql) {
    const QString t = sql.trimmed();
    // Whitespace must follow the keyword: "select" alone, "selected" and "select*" are not plain,
    // and neither is a statement starting with WITH or a comment.
    return t.size() > 6 && t.startsWith(QLatin1String("select"), Qt::CaseInsensitive) &&
           t.at(6).isSpace();
}

bool SameValue(const QVariant& a, const QVariant& b) {
    if (IsNullValue(a) || IsNullValue(b)) return IsNullValue(a) && IsNullValue(b);
    // Besides ==, the text must agree too, so values that compare equal but print differently
    // count as changed.
    return a == b && a.toString() == b.toString();
}

// Whether a stored value matches a searched one under the locate options.
bool Matches(const QVariant& stored, const QVariant& wanted, Kind kind, int options) {
    if (IsNullValue(wanted)) return IsNullValue(stored);
    if (IsNullValue(stored)) return false;
    // Numbers compare as doubles: a wanted "12" finds a stored 12, and a wanted value that is no
    // number finds nothing.
    if (kind == Kind::Integer || kind == Kind::Float) {
        bool ok = false;
        double w = wanted.toDouble(&ok);
        if (!ok) return false;
        return stored.toDouble() == w;
    }
    if (kind == Kind::DateTime) {
        QDateTime w = wanted.metaType().id() == QMetaType::QDateTime
                          ? wanted.toDateTime()
                          : odbcvalue::ParseDateTime(wanted.toString());
        return stored.toDateTime() == w;
    }
    const Qt::CaseSensitivity cs =
        (options & TOEDataSet::loCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const QString s = stored.toString();
    const QString w = wanted.toString();
    if (options & TOEDataSet::loPartialKey) return s.startsWith(w, cs);
    return s.compare(w, cs) == 0;
}

}  // namespace

TOEDataSet::TOEDataSet(THdbc* db) : db_(db) {}
TOEDataSet::~TOEDataSet() = default;

void TOEDataSet::SetHdbc(THdbc* db) {
    // The statement was made on the old connection, so it is dropped; SetSQL must follow before
    // Open.
    Close();
    db_ = db;
    stmt_.reset();
}

void TOEDataSet::SetSQL(const QString& sql) {
    // Each call makes a new statement, so parameters set before it are gone; when the connection
    // is missing, sql_ has already been replaced before the throw.
    Close();
    sql_ = sql;
    if (!db_) throw EDatabaseUsage(QStringLiteral("The data set has no connection"));
    stmt_ = std::make_unique<THstmt>(*db_);
    stmt_->SetSQL(sql);
    raw_ = false;
}

void TOEDataSet::SetRawSQL(const QString& text) {
    // SetSQL with empty text closes the set and makes a fresh statement; raw_ then tells
    // OpenIfResult to give the text to a twin statement the same raw way.
    SetSQL(QString());
    sql_ = text;
    stmt_->SetRawSQL(text);
    raw_ = true;
}

QVariant& TOEDataSet::ParamByName(const QString& name) {
    if (!stmt_) throw EDatabaseUsage(QStringLiteral("The data set has no statement"));
    return stmt_->ParamByName(name);
}

void TOEDataSet::Open() {
    if (!OpenIfResult())
        throw EDatabaseUsage(QStringLiteral("The statement returns no rows: %1").arg(sql_));
}

bool TOEDataSet::OpenIfResult() {
    // An open set returns at once without running the statement again; Refresh closes first to get
    // new rows.
    if (Active()) return true;
    if (!stmt_) throw EDatabaseUsage(QStringLiteral("The data set has no statement"));
    // The rows come from the driver as they are read, so that opening takes
    // little more than the rows themselves: PostgreSQL reads them through a
    // cursor on the connection itself; SQLite's driver steps only through a
    // SELECT without parameters on a streaming connection, so such a
    // statement outside a transaction reads on the connection's streaming
    // twin (the file holds the same committed rows), unless the connection
    // keeps its reads (THdbc::ReadsStayHere).
    db_->Connect();
    std::unique_ptr<THdbc> twin;
    std::unique_ptr<THstmt> twinStmt;
    THstmt* stmt = stmt_.get();
    if (db_->IsSqlite() && !db_->StreamResults && !db_->ReadsStayHere && !db_->InTransaction() &&
        stmt_->ParamCount() == 0 && IsPlainSelect(sql_)) {
        // The twin is borrowed from the connection and handed back through KeepStreamingTwin after
        // the rows are read, or when there are none.
        twin = db_->TakeStreamingTwin();
        twinStmt = std::make_unique<THstmt>(*twin);
        if (raw_)
            twinStmt->SetRawSQL(sql_);
        else
            twinStmt->SetSQL(sql_);
        stmt = twinStmt.get();
    }
    // A keyed read is prepared once and its few rows come whole in one
    // exchange: a cursor would cost more messages than the rows.
    std::optional<TStreamedReads> streamed;
    if (!KeyedRead) streamed.emplace(*db_);
    try {
        // Only the data set's own statement is prepared, and only once; a twin statement is never
        // prepared here.
        if (KeyedRead && stmt == stmt_.get() && !stmt->Prepared()) stmt->Prepare();
        stmt->Execute();
        if (!stmt->HasResult()) {
            stmt->Close();
            // The statement made on the twin is destroyed before the twin is handed back.
            twinStmt.reset();
            db_->KeepStreamingTwin(std::move(twin));
            return false;
        }
        fields_.clear();
        // Fields are rebuilt on each open from the result's column descriptions, so a TField from
        // an earlier open must not be kept.
        for (int i = 0; i < stmt->ColumnCount(); ++i) {
            const TColumnInfo& c = stmt->ColumnInfo(i);
            fields_.push_back(std::make_unique<TField>(this, i, c.name, c.kind,
                                                       static_cast<int>(c.size), c.decimals));
        }
        ReadAll(*stmt);
    } catch (...) {
        // On any failure the fields go and state_ is not set to browse; the exception goes on to
        // the caller.
        stmt->Close();
        fields_.clear();
        throw;
    }
    stmt->Close();
    twinStmt.reset();
    db_->KeepStreamingTwin(std::move(twin));
    state_ = dsBrowse;
    // An empty result has no current row (-1) and is at both ends.
    cur_ = (rows_.Count() == 0) ? -1 : 0;
    bof_ = true;
    eof_ = (rows_.Count() == 0);
    return true;
}

void TOEDataSet::OpenOn(const QVector<TColumnInfo>& columns, TRowStore rows) {
    // Opens on rows the caller gives, with no statement: stmt_ and sql_ are cleared, so a later
    // Refresh or Open throws for want of a statement.
    Close();
    for (int i = 0; i < columns.size(); ++i) {
        const TColumnInfo& c = columns[i];
        fields_.push_back(std::make_unique<TField>(this, i, c.name, c.kind,
                                                   static_cast<int>(c.size), c.decimals));
    }
    stmt_.reset();
    sql_.clear();
    rows_ = std::move(rows);
    rows_.SetColumnCount(static_cast<int>(columns.size()));
    state_ = dsBrowse;
    cur_ = (rows_.Count() == 0) ? -1 : 0;
    bof_ = true;
    eof_ = (rows_.Count() == 0);
}

void TOEDataSet::ReadAll(THstmt& stmt) {
    rows_.Clear();
    posted_.valid = false;
    const int columns = stmt.ColumnCount();
    rows_.SetColumnCount(columns);
    std::vector<TCell> cells(size_t(std::max(columns, 1)));
    // A driver that knows the result's size says it: the row list is then
    // made once (otherwise it grows by doubling).
    if (stmt.RowCount() > 0) rows_.Reserve(int(std::min<long>(stmt.RowCount(), INT_MAX)));
    while (stmt.Fetch()) {
        // The cells point into the statement's fetch buffer, so each row goes to Append before the
        // next Fetch.
        for (int c = 0; c < columns; ++c) cells[size_t(c)] = stmt.Cell(c);
        rows_.Append(cells.data());
    }
}

QVariant TOEDataSet::StoredValue(int row, int index) const {
    // Nothing is cached: every read of a field converts its cell again.
    return odbccell::ToVariant(rows_.Cell(row, index), fields_[index]->DataKind());
}

QVector<QVariant> TOEDataSet::StoredRow(int row) const {
    QVector<QVariant> values(FieldCount());
    for (int i = 0; i < FieldCount(); ++i) values[i] = StoredValue(row, i);
    return values;
}

void TOEDataSet::Close() {
    // The statement, the SQL and the update target survive, so Open can run again on them.
    state_ = dsInactive;
    rows_.Clear();
    posted_.valid = false;
    fields_.clear();
    cur_ = -1;
    eof_ = bof_ = true;
    editBuf_.clear();
    changed_.clear();
}

void TOEDataSet::Refresh() {
    CheckActive();
    if (state_ == dsEdit || state_ == dsInsert) Cancel();
    QVariantList keyValues;
    QStringList keyFields;
    if (cur_ >= 0) {
        // The current row's key values are remembered so the same record can be found after
        // reopening; key names not in the set are skipped.
        for (const QString& k : keys_) {
            int i = FieldIndex(k);
            if (i < 0) continue;
            keyFields << fields_[i]->FieldName();
            keyValues << StoredValue(cur_, i);
        }
    }
    const int oldRow = cur_;
    Close();
    Open();
    // The names are joined with ";", the separator Locate splits on. Failing a match, the old
    // position is kept, clamped to the last row: row 7 of a result now 5 rows long becomes row 4.
    if (!keyFields.isEmpty() && Locate(keyFields.join(QLatin1Char(';')), keyValues)) return;
    if (oldRow >= 0 && rows_.Count() > 0) SetRecNo(qMin(oldRow, RecordCount() - 1));
}

void TOEDataSet::CheckActive() const {
    if (!Active()) throw EDatabaseUsage(QStringLiteral("The data set is not open"));
}

int TOEDataSet::RecordCount() const { return rows_.Count(); }
int TOEDataSet::RecNo() const { return cur_; }

void TOEDataSet::SetRecNo(int row) {
    CheckActive();
    // A row outside 0..RecordCount()-1 is ignored, leaving the position and the Eof and Bof flags
    // as they were.
    if (row < 0 || row >= RecordCount()) return;
    cur_ = row;
    eof_ = bof_ = false;
}

void TOEDataSet::First() {
    CheckActive();
    cur_ = (rows_.Count() == 0) ? -1 : 0;
    bof_ = true;
    eof_ = (rows_.Count() == 0);
}

void TOEDataSet::Last() {
    CheckActive();
    // On an empty set cur_ becomes -1; Eof is set even when there are rows, Bof only when there
    // are none.
    cur_ = RecordCount() - 1;
    eof_ = true;
    bof_ = (rows_.Count() == 0);
}

void TOEDataSet::Next() {
    CheckActive();
    bof_ = false;
    // On the last row Next does not move and only sets Eof; Prior does the same at the first row
    // with Bof.
    if (cur_ + 1 < RecordCount()) {
        ++cur_;
        eof_ = false;
    } else {
        eof_ = true;
    }
}

void TOEDataSet::Prior() {
    CheckActive();
    eof_ = false;
    if (cur_ > 0) {
        --cur_;
        bof_ = false;
    } else {
        bof_ = true;
    }
}

bool TOEDataSet::Eof() const { return eof_; }
bool TOEDataSet::Bof() const { return bof_; }
bool TOEDataSet::IsEmpty() const { return (rows_.Count() == 0) && state_ != dsInsert; }

int TOEDataSet::FieldIndex(const QString& name) const {
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i]->FieldName().compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

bool TOEDataSet::Locate(const QString& fields, const QVariantList& values, int options) {
    CheckActive();
    // Empty names between ";" are skipped and each name is trimmed; the number of names must equal
    // the number of values.
    const QStringList names = fields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (names.size() != values.size())
        throw EDatabaseUsage(
            QStringLiteral("Locate: %1 fields but %2 values").arg(names.size()).arg(values.size()));
    QVector<int> idx;
    for (const QString& n : names) {
        int i = FieldIndex(n.trimmed());
        if (i < 0) throw EDatabaseUsage(QStringLiteral("Field '%1' not found").arg(n));
        idx << i;
    }
    // The first row where every field matches becomes current; with no match the position stays.
    for (int r = 0; r < RecordCount(); ++r) {
        bool all = true;
        for (int k = 0; k < idx.size() && all; ++k)
            all = Matches(StoredValue(r, idx[k]), values[k], fields_[idx[k]]->DataKind(), options);
        if (all) {
            SetRecNo(r);
            return true;
        }
    }
    return false;
}

bool TOEDataSet::Locate(const QString& field, const QVariant& value, int options) {
    return Locate(field, QVariantList{value}, options);
}

int TOEDataSet::FieldCount() const { return static_cast<int>(fields_.size()); }

TField& TOEDataSet::Fields(int i) {
    if (i < 0 || i >= FieldCount())
        throw EDatabaseUsage(QStringLiteral("Field index %1 out of range").arg(i));
    return *fields_[i];
}

TField* TOEDataSet::FindField(const QString& name) {
    int i = FieldIndex(name);
    return i < 0 ? nullptr : fields_[i].get();
}

TField& TOEDataSet::FieldByName(const QString& name) {
    TField* f = FindField(name);
    if (!f) throw EDatabaseUsage(QStringLiteral("Field '%1' not found").arg(name));
    return *f;
}

QVariant TOEDataSet::RowValue(int row, int index) const {
    if (row < 0 || row >= RecordCount() || index < 0 || index >= FieldCount()) return QVariant();
    return StoredValue(row, index);
}

QVariant TOEDataSet::CurrentValue(int index) const {
    // While editing or inserting, the value is the buffered one, not the stored one.
    if (state_ == dsEdit || state_ == dsInsert) return editBuf_.value(index);
    if (cur_ < 0 || cur_ >= RecordCount() || index < 0 || index >= FieldCount()) return QVariant();
    return StoredValue(cur_, index);
}

TCell TOEDataSet::CurrentCell(int index) const {
    // While editing no cell stands behind the buffered QVariants, so a Null cell comes back;
    // otherwise cur_ must be a valid row.
    if (Editing()) return TCell();
    return rows_.Cell(cur_, index);
}

// Brings an assigned value into the form its field's kind stores. Blank text becomes NULL for
// numbers and dates. For an integer field "12.0" becomes 12 and "12.5" stays the double 12.5; text
// that is no number, or no date for a date field, is kept as given.
QVariant TOEDataSet::Normalized(int index, const QVariant& value) const {
    if (IsNullValue(value)) return QVariant();
    const Kind kind = fields_[index]->DataKind();
    const bool isText = value.metaType().id() == QMetaType::QString;
    switch (kind) {
        case Kind::Integer: {
            if (isText && value.toString().trimmed().isEmpty()) return QVariant();
            bool ok = false;
            qlonglong n = value.toLongLong(&ok);
            if (ok) return n;
            double f = isText ? value.toString().trimmed().toDouble(&ok) : value.toDouble(&ok);
            if (ok)
                return f == static_cast<double>(static_cast<qlonglong>(f))
                           ? QVariant(static_cast<qlonglong>(f))
                           : QVariant(f);
            return value;
        }
        case Kind::Float: {
            if (isText && value.toString().trimmed().isEmpty()) return QVariant();
            bool ok = false;
            double f = isText ? value.toString().trimmed().toDouble(&ok) : value.toDouble(&ok);
            return ok ? QVariant(f) : value;
        }
        case Kind::DateTime: {
            if (value.metaType().id() == QMetaType::QDateTime)
                return value.toDateTime().isValid() ? value : QVariant();
            if (value.metaType().id() == QMetaType::QDate) return value.toDate().startOfDay();
            if (isText && value.toString().trimmed().isEmpty()) return QVariant();
            QDateTime dt = odbcvalue::ParseDateTime(value.toString());
            return dt.isValid() ? QVariant(dt) : value;
        }
        case Kind::Binary:
            return value.toByteArray();
        case Kind::String:
        case Kind::Memo:
            if (value.metaType().id() == QMetaType::QDateTime)
                return odbcvalue::DateTimeText(value.toDateTime());
            return value.toString();
        default:
            return value;
    }
}

void TOEDataSet::SetCurrentValue(int index, const QVariant& value) {
    if (state_ != dsEdit && state_ != dsInsert)
        throw EDatabaseUsage(QStringLiteral("The data set is not in edit or insert mode"));
    if (index < 0 || index >= FieldCount())
        throw EDatabaseUsage(QStringLiteral("Field index out of range"));
    QVariant v = Normalized(index, value);
    editBuf_[index] = v;
    if (state_ == dsInsert) {
        // On insert every assignment counts as a change, even one to NULL; on edit a field counts
        // only while it differs from the stored row, so setting the old value back clears the
        // flag.
        changed_[index] = true;
    } else {
        changed_[index] = !SameValue(v, StoredValue(cur_, index));
    }
}

void TOEDataSet::SetUpdateTarget(const QString& table, const QStringList& keyColumns) {
    table_ = table;
    keys_ = keyColumns;
    singleRow_ = false;
    targetColumns_.clear();
}

void TOEDataSet::SetSingleRowTarget(const QString& table) {
    SetUpdateTarget(table, {});
    // A single-row target has no keys: its updates get no key condition and Delete refuses it.
    singleRow_ = true;
}

QStringList TOEDataSet::TargetColumns() {
    // The table's columns are read once, lowercased, and cached; when the schema gives none, the
    // cache stays empty, the next call asks again, and Post treats every field as writable.
    if (targetColumns_.isEmpty() && db_) {
        TOESchema schema(*db_);
        for (const TSchemaColumn& c : schema.Columns(table_)) targetColumns_ << c.name.toLower();
    }
    return targetColumns_;
}

void TOEDataSet::Insert() {
    posted_.valid = false;
    CheckActive();
    if (table_.isEmpty()) throw EDatabaseUsage(QStringLiteral("The data set is read-only"));
    // A pending edit or insert is posted first and may throw before the new row begins.
    if (state_ == dsEdit || state_ == dsInsert) Post();
    editBuf_ = QVector<QVariant>(FieldCount());
    changed_ = QVector<bool>(FieldCount(), false);
    state_ = dsInsert;
    // The new row starts with every field NULL and unchanged; AfterInsert may fill in values
    // through SetCurrentValue.
    if (AfterInsert) AfterInsert(*this);
}

void TOEDataSet::Edit() {
    posted_.valid = false;
    CheckActive();
    if (table_.isEmpty()) throw EDatabaseUsage(QStringLiteral("The data set is read-only"));
    if (state_ == dsEdit || state_ == dsInsert) return;
    if (cur_ < 0) throw EDatabaseUsage(QStringLiteral("There is no row to edit"));
    editBuf_ = StoredRow(cur_);
    changed_ = QVector<bool>(FieldCount(), false);
    state_ = dsEdit;
}

bool TOEDataSet::Modified() const {
    for (bool c : changed_)
        if (c) return true;
    return false;
}

void TOEDataSet::Cancel() {
    if (state_ != dsEdit && state_ != dsInsert) return;
    editBuf_.clear();
    changed_.clear();
    state_ = dsBrowse;
}

QString TOEDataSet::KeyCondition(const QVector<QVariant>& row, QVariantList& args) const {
    // The update of a single-row target has no WHERE unless updateCondition_ supplies one.
    if (singleRow_) return QString();
    if (keys_.isEmpty())
        throw EDatabaseUsage(QStringLiteral("The update target has no key columns"));
    QStringList parts;
    for (const QString& k : keys_) {
        int i = FieldIndex(k);
        if (i < 0)
            throw EDatabaseUsage(QStringLiteral("Key column '%1' is not in the data set").arg(k));
        // A NULL key cannot match "=", so it becomes "is null" and takes no parameter: keys a and
        // b with a = 5 and b NULL give "a = ? and b is null" and append 5 after the arguments
        // already in args.
        if (IsNullValue(row[i])) {
            parts << k + QStringLiteral(" is null");
        } else {
            parts << k + QStringLiteral(" = ?");
            args << row[i];
        }
    }
    return parts.join(QStringLiteral(" and "));
}

void TOEDataSet::Post() {
    if (state_ != dsEdit && state_ != dsInsert) return;
    posted_.valid = false;
    // Keeps what the post is about to change, for UndoPost: mode, position, row count, buffer,
    // flags and, for an edit, the stored row.
    PostedRecord before{true, state_, cur_, RecordCount(), editBuf_, changed_, {}};
    if (state_ == dsEdit && cur_ >= 0) before.stored = StoredRow(cur_);
    std::optional<TTransaction> transaction;
    if (PostInTransaction) transaction.emplace(*db_, TTransaction::kJoinOpen);
    // BeforePost runs before the buffer is read, so any changes it makes are written.
    if (BeforePost) BeforePost(*this);
    const QStringList columns = TargetColumns();
    auto writable = [&](int i) {
        return columns.isEmpty() || columns.contains(fields_[i]->FieldName().toLower());
    };
    THstmt st(*db_);
    QVariantList args;
    if (state_ == dsInsert) {
        QStringList names, marks;
        for (int i = 0; i < FieldCount(); ++i) {
            // Only fields that were set, are not NULL and exist in the table go in; the database
            // decides the rest.
            if (!changed_[i] || IsNullValue(editBuf_[i]) || !writable(i)) continue;
            names << fields_[i]->FieldName();
            marks << QStringLiteral("?");
            args << editBuf_[i];
        }
        if (names.isEmpty()) throw EDatabaseUsage(QStringLiteral("Nothing to insert"));
        st.SetSQL(
            QStringLiteral("insert into %1 (%2) values (%3)")
                .arg(table_, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
        for (int i = 0; i < args.size(); ++i) st.Param(i) = args[i];
        st.Execute();
        if (transaction) transaction->Commit();
        // The stored row is the buffer itself, so a column the database filled shows what the
        // buffer held (NULL) until Refresh.
        rows_.Append(editBuf_);
        cur_ = RecordCount() - 1;
    } else {
        QStringList sets;
        for (int i = 0; i < FieldCount(); ++i) {
            if (!changed_[i] || !writable(i)) continue;
            sets << fields_[i]->FieldName() + QStringLiteral(" = ?");
            args << editBuf_[i];
        }
        if (!sets.isEmpty()) {
            // The key values come from the stored row, the values before this edit, so changing a
            // key column still finds the record; the key arguments follow the SET arguments, in
            // the order of the "?" marks.
            QString where = KeyCondition(StoredRow(cur_), args);
            if (!updateCondition_.isEmpty())
                where = where.isEmpty() ? updateCondition_
                                        : where + QStringLiteral(" and (%1)").arg(updateCondition_);
            st.SetSQL(QStringLiteral("update %1 set %2%3")
                          .arg(table_, sets.join(QStringLiteral(", ")),
                               where.isEmpty() ? QString() : QStringLiteral(" where ") + where));
            for (int i = 0; i < args.size(); ++i) st.Param(i) = args[i];
            st.Execute();
            // No row changed means the key or updateCondition_ matched nothing; the throw leaves
            // the set in edit mode with its buffer.
            if (st.RowCount() == 0)
                throw EOdbcError(
                    QStringLiteral("The record was changed or deleted by another user"));
        }
        // When nothing changed, no statement runs, yet the transaction is still committed and the
        // buffer copied back.
        if (transaction) transaction->Commit();
        rows_.Replace(cur_, editBuf_);
    }
    editBuf_.clear();
    changed_.clear();
    state_ = dsBrowse;
    eof_ = bof_ = false;
    posted_ = std::move(before);
    if (AfterPost) AfterPost(*this);
}

void TOEDataSet::UndoPost() {
    // Only the Post just made can be undone, and only from browse mode; any Insert, Edit, Delete
    // or reopening since then has invalidated it.
    if (!posted_.valid || state_ != dsBrowse) return;
    posted_.valid = false;
    if (posted_.state == dsInsert) {
        // A row count other than one more than before means the rows have changed since, and
        // nothing is undone. Only the stored rows and the edit state go back; what Post wrote to
        // the database stays.
        if (RecordCount() != posted_.count + 1) return;
        rows_.Erase(RecordCount() - 1);
    } else {
        if (RecordCount() != posted_.count || posted_.cur < 0) return;
        rows_.Replace(posted_.cur, posted_.stored);
    }
    cur_ = posted_.cur;
    editBuf_ = posted_.values;
    changed_ = posted_.changed;
    // The set returns to edit or insert mode with the posted buffer and flags, ready to be changed
    // and posted again.
    state_ = posted_.state;
}

void TOEDataSet::Delete() {
    posted_.valid = false;
    CheckActive();
    if (table_.isEmpty()) throw EDatabaseUsage(QStringLiteral("The data set is read-only"));
    if (singleRow_ && state_ != dsInsert)
        throw EDatabaseUsage(QStringLiteral("The only row of %1 cannot be deleted").arg(table_));
    // An unposted new row is just discarded; an edit is cancelled and the stored row is then
    // deleted.
    if (state_ == dsInsert) {
        Cancel();
        return;
    }
    if (state_ == dsEdit) Cancel();
    if (cur_ < 0) return;
    QVariantList args;
    const QString where = KeyCondition(StoredRow(cur_), args);
    THstmt st(*db_);
    st.SetSQL(QStringLiteral("delete from %1 where %2").arg(table_, where));
    for (int i = 0; i < args.size(); ++i) st.Param(i) = args[i];
    st.Execute();
    rows_.Erase(cur_);
    // The position keeps its index and moves back only when the last row went: deleting row 2 of 3
    // leaves row 1, and an empty set ends at -1.
    if (cur_ >= RecordCount()) cur_ = RecordCount() - 1;
    eof_ = (rows_.Count() == 0);
    bof_ = (rows_.Count() == 0);
}
