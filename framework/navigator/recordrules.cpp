/*
 * Applies the record rules to a navigator's data set: field checks and numbering before a write,
 * the write itself with retries and an audit line, record locks, and deletes that cascade to
 * detail rows. Every call reaches the connection, user code and database kind through Host().
 * Host() returns the navigator's own copy after SetHost and the process default otherwise. The
 * dictionary is loaded on first use and kept until ReloadDictionary. PostAndAudit runs the
 * caller's prepare step and the post inside a transaction that also holds a new serial number, and
 * it retries when a duplicate key shows that a number it assigned was taken. LockCurrentRecord
 * remembers the table and key it locked, so UnlockCurrentRecord releases that same record.
 */
#include "framework/navigator/recordrules.h"

#include <QDateTime>
#include <optional>

#include "framework/login/rights.h"
#include "framework/navigator/deletecascade.h"
#include "framework/navigator/fieldrules.h"
#include "framework/navigator/recordlocks.h"
#include "framework/navigator/recordruleerror.h"
#include "framework/schema/dictionary.h"
#include "framework/sql/counters.h"
#include "framework/sql/hkw_lib.h"
#include "framework/sql/sqldialect.h"
#include "framework/sql/sqlidentifier.h"
#include "framework/sql/systemlog.h"
#include "platform/odbc/dataset.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "platform/odbc/sqltext.h"

namespace {

// Writes that lose a numbering race are tried again this often.
constexpr int kPostAttempts = 5;

bool IsNull(const QVariant& v) { return !v.isValid() || v.isNull(); }

// Binds every named parameter and returns the first column of the first row, or an invalid
// QVariant when no row comes back. MAX or MIN over no rows still returns a row, holding null.
QVariant FirstValue(THdbc& db, const QString& sql, const QVariantMap& params = {}) {
    THstmt s(db);
    s.SetSQL(sql);
    for (auto it = params.begin(); it != params.end(); ++it) s.ParamByName(it.key()) = it.value();
    s.Execute();
    const QVariant v = s.Fetch() ? s.Column(0) : QVariant();
    s.Close();
    return v;
}

// Only whether a first row exists matters; its columns are never read.
bool HasRow(THdbc& db, const QString& sql, const QVariantMap& params) {
    THstmt s(db);
    s.SetSQL(sql);
    for (auto it = params.begin(); it != params.end(); ++it) s.ParamByName(it.key()) = it.value();
    s.Execute();
    const bool found = s.Fetch();
    s.Close();
    return found;
}

// A null key part gives empty text; any other part is trimmed, so padding does not change the key
// string.
QString KeyText(const TField& f) {
    const QVariant v = f.Value();
    if (IsNull(v)) return QString();
    return f.AsString().trimmed();
}

}  // namespace

TNavigatorRecordRules::TNavigatorRecordRules(TOEDataSet* dataSet) : dataSet_(dataSet) {}
TNavigatorRecordRules::~TNavigatorRecordRules() = default;

// From here on Host() returns this copy, and later changes to the default host no longer reach
// this navigator.
void TNavigatorRecordRules::SetHost(const TNavigatorHost& host) {
    host_ = host;
    ownHost_ = true;
}

const TNavigatorHost& TNavigatorRecordRules::Host() const {
    return ownHost_ ? host_ : DefaultNavigatorHost();
}

TOEDataSet& TNavigatorRecordRules::Data() const {
    if (!dataSet_) throw EDatabaseUsage(QStringLiteral("The navigator has no data set"));
    return *dataSet_;
}

THdbc& TNavigatorRecordRules::Db() const {
    THdbc* db = Host().Connection;
    if (!db) throw EDatabaseUsage(QStringLiteral("The navigator has no connection"));
    return *db;
}

QString TNavigatorRecordRules::Kind() const {
    const QString k = Host().DatabaseKind.trimmed();
    if (!k.isEmpty()) return k;
    // Without a configured kind, a SQLite connection counts as "F" and any other connection as
    // "C2". AssignSerialNumber picks its counter dialect from this value.
    return Db().IsSqlite() ? QStringLiteral("F") : QStringLiteral("C2");
}

QString TNavigatorRecordRules::TableName() const {
    // The name is upper case, the form in which it is joined with an upper-case column name to
    // look up dictionary entries.
    return dataSet_ ? dataSet_->UpdateTable().trimmed().toUpper() : QString();
}

QStringList TNavigatorRecordRules::KeyColumns() {
    QStringList keys = Data().KeyColumns();
    // The data set's own key columns win. The dictionary's key for the table is used only when the
    // data set declares none and a connection exists.
    if (keys.isEmpty() && HasConnection()) keys = Dictionary().KeyColumns(TableName());
    return keys;
}

QString TNavigatorRecordRules::RecordKeyString() {
    TOEDataSet& d = Data();
    QStringList parts;
    // Parts follow KeyColumns order and are joined by commas. For example, keys CLIENT and BRANCH
    // holding "ACME" and "01" give "ACME,01", and a key column missing from the data set leaves
    // its part empty, as in "ACME,".
    for (const QString& k : KeyColumns()) {
        const TField* f = d.FindField(k.trimmed());
        parts << (f ? KeyText(*f) : QString());
    }
    return parts.join(QLatin1Char(','));
}

const TDictionary& TNavigatorRecordRules::Dictionary() {
    // The dictionary is loaded once and cached; ReloadDictionary drops it, so the next call reads
    // the database again.
    if (!dict_) dict_ = std::make_unique<TDictionary>(TDictionary::LoadFromDatabase(Db()));
    return *dict_;
}

void TNavigatorRecordRules::ReloadDictionary() { dict_.reset(); }

// --- rights and switches ---

bool TNavigatorRecordRules::UserIsAdmin() {
    // True only when the host user's qxusers row has isadmin 'T'.
    return HasRow(Db(),
                  QStringLiteral("SELECT isadmin FROM qxusers WHERE isadmin = 'T' AND code = :u"),
                  {{QStringLiteral("u"), Host().UserCode}});
}

bool TNavigatorRecordRules::UserHasRight(const QString& eventId) {
    return HasRight(Db(), Host().UserCode, false, eventId);
}

bool TNavigatorRecordRules::Switch(const QString& id) { return EventAudited(Db(), id); }

void TNavigatorRecordRules::ReadAuditSwitches() {
    // The switch ids are EventKey followed by AD, ED or DL. PostAndAudit and DeleteRecord read
    // only these cached values, so switches changed later apply only after this runs again.
    auditAdd_ = Switch(EventKey + QStringLiteral("AD"));
    auditEdit_ = Switch(EventKey + QStringLiteral("ED"));
    auditDelete_ = Switch(EventKey + QStringLiteral("DL"));
}

void TNavigatorRecordRules::Log(const QString& text) {
    const TNavigatorHost& h = Host();
    // A host LogEvent takes over the logging; otherwise the line is written on the connection with
    // the current time.
    if (h.LogEvent) {
        h.LogEvent(text);
        return;
    }
    WriteSystemLog(Db(), QDateTime::currentDateTime(), h.UserCode, text);
}

// --- serial numbers ---

double TNavigatorRecordRules::GetFirstSerialNumber() {
    // With no qxcontrl row the invalid QVariant gives 0.
    return FirstValue(Db(), QStringLiteral("SELECT f_callno FROM qxcontrl")).toDouble();
}

double TNavigatorRecordRules::GetLastSerialNumber() {
    return FirstValue(Db(), QStringLiteral("SELECT l_callno FROM qxcontrl")).toDouble();
}

double TNavigatorRecordRules::AdjacentKey(double value, bool forward) {
    // Only the first key column is used. Forward finds the smallest key above the value, backward
    // the largest below it. For example, keys 10, 20 and 30 with value 20 give 30 forward and 10
    // backward; 0 is returned when nothing lies beyond.
    const QString key = CheckedSimpleName(KeyColumns().value(0));
    const QString table = CheckedSimpleName(TableName());
    const QString sql = forward ? QStringLiteral("SELECT MIN(%1) FROM %2 WHERE %1 > :v")
                                : QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %1 < :v");
    const QVariant v = FirstValue(Db(), sql.arg(key, table), {{QStringLiteral("v"), value}});
    return IsNull(v) ? 0 : v.toDouble();
}

// --- before a write ---

bool TNavigatorRecordRules::NumbersSerial() const {
    // Serial numbering needs all three names set.
    return !SerialFieldName.isEmpty() && !SerialControlTableName.isEmpty() &&
           !SerialControlFieldName.isEmpty();
}

bool TNavigatorRecordRules::NumbersLines() const {
    // Line numbering needs the sequence and master columns and a MasterKeyValue callback.
    return !SequenceField.isEmpty() && !MasterField.isEmpty() && bool(MasterKeyValue);
}

void TNavigatorRecordRules::ValidateField(const TFieldCheck& check) {
    TOEDataSet& d = Data();
    const TField* f = d.FindField(check.fieldName.trimmed());
    if (!f) return;
    // Display-only columns are never checked.
    for (const QString& c : DisplayColumns)
        if (c.trimmed().compare(f->FieldName(), Qt::CaseInsensitive) == 0) return;
    // A number these rules give a new record at the write is not there yet.
    if (d.GetState() == TOEDataSet::dsInsert && (NumbersSerial() || NumbersLines())) {
        auto is = [&](const QString& name) {
            return name.trimmed().compare(f->FieldName(), Qt::CaseInsensitive) == 0;
        };
        if ((NumbersSerial() && is(SerialFieldName)) || (NumbersLines() && is(SequenceField)))
            return;
    }
    // Entries are keyed by table name followed by field name, both upper case; a field without an
    // entry is not checked.
    const TDictField* entry = Dictionary().Field(TableName() + f->FieldName().toUpper());
    if (!entry) return;
    CheckFieldValue(*f, *entry);
    if (!check.reference) return;
    // With a referenceIsValid callback, the window's own check replaces the database lookup under
    // the same rule: a blank optional value passes and a blank mandatory one fails.
    if (!check.referenceIsValid) {
        CheckFieldReference(Db(), *f, *entry);
        return;
    }
    const bool required = entry->allowblank.trimmed().toUpper() == QLatin1String("F");
    if ((!::FieldValueIsBlank(*f) || required) && !check.referenceIsValid())
        throw TRecordRuleError(QStringLiteral("Invalid Reference"), f->FieldName());
}

void TNavigatorRecordRules::ValidateRecord(const QList<TFieldCheck>& fields) {
    for (const TFieldCheck& c : fields) ValidateField(c);
    // The serial number is taken only after every field has passed, so a failing field uses up no
    // number.
    AssignSerialNumber();
}

QString TNavigatorRecordRules::FirstParamName() const {
    // Returns the first non-empty parameter marker that ParseSql finds in the data set's SQL, or
    // empty text when there is none.
    const ParsedSql parsed = ParseSql(Data().SQL());
    for (const QString& m : parsed.markers)
        if (!m.isEmpty()) return m;
    return QString();
}

void TNavigatorRecordRules::AssignSerialNumber() {
    TOEDataSet& d = Data();
    if (d.GetState() != TOEDataSet::dsInsert || !NumbersSerial()) return;
    // compare returns non-zero when the names differ, so any control table other than qxcontrl, in
    // any letter case, is refused before a counter is taken.
    if (SerialControlTableName.trimmed().compare(QLatin1String("qxcontrl"), Qt::CaseInsensitive))
        throw EDatabaseUsage(QStringLiteral("Counters are kept in the settings row qxcontrl"));
    const qint64 serial =
        TakeCounter(Db(), TSqlDialect::ForKind(Kind()), SerialControlFieldName.trimmed().toLower());
    d.FieldByName(SerialFieldName).SetValue(serial);
    const QString param = FirstParamName();
    // The data set query's first parameter receives the same serial.
    if (!param.isEmpty()) d.ParamByName(param) = serial;
    LastSerial = double(serial);
    // The flag tells NumberIsTaken that this attempt assigned a serial, so a duplicate key can be
    // blamed on it.
    numberedSerial_ = true;
}

void TNavigatorRecordRules::AssignSequenceNumber() {
    TOEDataSet& d = Data();
    if (d.GetState() != TOEDataSet::dsInsert || !NumbersLines()) return;
    const QVariant master = d.FieldByName(MasterField).Value();
    const QVariant top =
        FirstValue(*d.Hdbc(),
                   QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %3 = :master")
                       .arg(CheckedSimpleName(SequenceField), CheckedSimpleName(TableName()),
                            CheckedSimpleName(MasterField)),
                   {{QStringLiteral("master"), master}});
    const qlonglong next = IsNull(top) ? 1 : qlonglong(top.toDouble()) + 1;
    d.FieldByName(SequenceField).SetValue(next);
    numberedLine_ = true;
}

void TNavigatorRecordRules::PrepareWrite(const QList<TFieldCheck>& fields) {
    // Validation, and with it the serial number, happens only when ValidateForm is set; line
    // numbers are assigned either way.
    if (ValidateForm) ValidateRecord(fields);
    AssignSequenceNumber();
}

void TNavigatorRecordRules::ApplyFieldDefaults() {
    TOEDataSet& d = Data();
    if (d.GetState() != TOEDataSet::dsInsert && d.GetState() != TOEDataSet::dsEdit) return;
    // In both insert and edit state the callback's master key fills MasterField; a null key leaves
    // the field as it is.
    if (!MasterField.isEmpty() && MasterKeyValue) {
        const QVariant master = MasterKeyValue();
        if (!IsNull(master)) d.FieldByName(MasterField).SetValue(master);
    }
    // Dictionary defaults need a connection; the master value above does not.
    if (!HasConnection()) return;
    const QDateTime now = QDateTime::currentDateTime();
    for (const TDictField* entry : Dictionary().FieldsOf(TableName())) {
        // Only entries with usedef 'T' apply, and in edit state as well, so such fields get their
        // default again. An unreadable default leaves the field untouched.
        if (entry->usedef.trimmed().toUpper() != QLatin1String("T")) continue;
        TField* f = d.FindField(entry->field_name.trimmed());
        if (!f) continue;  // a column the window does not show
        const QVariant v = FieldDefaultValue(*entry, Host().UserCode, now);
        if (v.isValid()) f->SetValue(v);
    }
}

// --- writing ---

void TNavigatorRecordRules::PostAndAudit(const std::function<void()>& prepare) {
    TOEDataSet& d = Data();
    if (d.GetState() != TOEDataSet::dsInsert && d.GetState() != TOEDataSet::dsEdit) return;
    const bool appended = d.GetState() == TOEDataSet::dsInsert;
    {
        // A new record's serial number is taken in the transaction that
        // writes the record, so a write that fails gives the number back.
        std::optional<TTransaction> transaction;
        // Only a new serial-numbered record opens a transaction here.
        if (appended && NumbersSerial() && HasConnection())
            transaction.emplace(Db(), TTransaction::kJoinOpen);
        // The saved value lets a failed write restore LastSerial to its value before the attempts.
        const double lastSerial = LastSerial;
        for (int attempt = 0;; ++attempt) {
            // The flags are cleared on each attempt, so NumberIsTaken sees only the numbers given
            // this time.
            numberedSerial_ = numberedLine_ = false;
            // What the window writes with the record can fail after the post:
            // the write is rolled back, so the record goes back to being edited.
            bool posted = false;
            try {
                if (prepare) prepare();
                // WriteRecord wraps the post with the window's own writes. posted records whether
                // Post itself succeeded, since only then does UndoPost apply.
                if (WriteRecord)
                    WriteRecord([&d, &posted] {
                        d.Post();
                        posted = true;
                    });
                else
                    d.Post();
                break;
            } catch (const EOdbcError& e) {
                if (posted) d.UndoPost();
                // Another writer holds the number just given: take the next.
                if (attempt + 1 < kPostAttempts && NumberIsTaken(e)) continue;
                // Rolling back also gives back a serial taken inside this transaction.
                if (transaction) transaction->Rollback();
                LastSerial = lastSerial;
                // A duplicate of a unique key; a missing value or a bad
                // reference is shown as the driver words it.
                const QString text =
                    e.IsDuplicateKey() ? QStringLiteral("Code already in use!") : e.Message();
                // The driver's own wording travels as DriverMessage, even when the message shown
                // is reworded.
                throw TRecordRuleError(text, QString(), e.Message());
            } catch (...) {
                // Any other exception undoes the post, restores LastSerial and propagates
                // unchanged.
                if (posted) d.UndoPost();
                LastSerial = lastSerial;
                throw;
            }
        }
        if (transaction) {
            try {
                transaction->Commit();
            } catch (const EOdbcError& e) {
                // A failed commit undoes the post and reports the driver's text.
                d.UndoPost();
                throw TRecordRuleError(e.Message(), QString(), e.Message());
            }
        }
    }
    // An audit line is written only after a successful write, when AuditEvents is set and the
    // cached add or edit switch is on.
    if (!AuditEvents || !HasConnection()) return;
    if (!(appended ? auditAdd_ : auditEdit_)) return;
    try {
        Log((appended ? QStringLiteral("Appended") : QStringLiteral("Edited")) +
            QStringLiteral(" table ") + TableName() + QStringLiteral(" key ") + RecordKeyString());
    } catch (const EOdbcError& e) {
        // A failing log line is raised as a rule error even though the record is already written.
        throw TRecordRuleError(e.Message(), QString(), e.Message());
    }
}

bool TNavigatorRecordRules::NumberIsTaken(const EOdbcError& e) {
    // A duplicate key counts as a lost numbering race only when this attempt assigned a number and
    // a row with it exists. For example, with line numbering, sequence 3 for master 7 counts when
    // another row already holds 3 for master 7.
    if (!e.IsDuplicateKey() || (!numberedSerial_ && !numberedLine_)) return false;
    TOEDataSet& d = Data();
    QStringList columns{numberedSerial_ ? SerialFieldName : SequenceField};
    if (numberedLine_) columns << MasterField;
    QVariantList values;
    for (const QString& c : columns) values << d.FieldByName(c.trimmed()).Value();
    return RowExists(columns, values);
}

bool TNavigatorRecordRules::RowExists(const QStringList& columns, const QVariantList& values) {
    QStringList conditions;
    QVariantMap params;
    for (int i = 0; i < columns.size(); ++i) {
        // A null value cannot match with =, so no row is reported.
        if (IsNull(values.value(i))) return false;
        const QString name = QStringLiteral("v%1").arg(i);
        // Values are bound as v0, v1 and so on, and the column names pass through
        // CheckedSimpleName.
        conditions << CheckedSimpleName(columns[i].trimmed()) + QStringLiteral(" = :") + name;
        params.insert(name, values[i]);
    }
    return HasRow(
        *Data().Hdbc(),
        QStringLiteral("SELECT 1 FROM %1 WHERE %2")
            .arg(CheckedSimpleName(TableName()), conditions.join(QStringLiteral(" AND "))),
        params);
}

// --- locks ---

void TNavigatorRecordRules::LockCurrentRecord() {
    const QString key = RecordKeyString();
    const QString table = TableName();
    LockRecord(Db(), Host().UserCode, table, key);
    // The table and key are remembered so that the unlock reaches this record even after the data
    // set has moved.
    lockedKey_ = key;
    lockedTable_ = table;
}

void TNavigatorRecordRules::UnlockCurrentRecord() {
    if (!HasConnection()) return;
    // A remembered lock is released first; otherwise the current record's key is used, if there is
    // a current record.
    if (!lockedKey_.isEmpty()) {
        UnlockRecord(Db(), Host().UserCode, lockedTable_, lockedKey_);
        lockedKey_.clear();
        lockedTable_.clear();
        return;
    }
    if (dataSet_ && dataSet_->Active() && !dataSet_->IsEmpty())
        UnlockRecord(Db(), Host().UserCode, TableName(), RecordKeyString());
}

bool TNavigatorRecordRules::LockHolderLockFree(const QString& holder) {
    return ::LockHolderLockFree(Db(), holder);
}

// --- deleting ---

void TNavigatorRecordRules::DeleteRecord() {
    TOEDataSet& d = Data();
    if (!d.Active()) return;
    // An unsaved new record is only cancelled, and an edit is cancelled before the row's values
    // are read.
    if (d.GetState() == TOEDataSet::dsInsert) {
        d.Cancel();
        return;
    }
    if (d.IsEmpty()) return;
    if (d.GetState() == TOEDataSet::dsEdit) d.Cancel();

    const QString table = TableName();
    const QString key = RecordKeyString();
    TRowValues row;
    // Column names are upper-cased, the form TDeleteCascade's row values use.
    for (int i = 0; i < d.FieldCount(); ++i)
        row.insert(d.Fields(i).FieldName().toUpper(), d.Fields(i).Value());
    // With DoRefCheckOnDelete off, there is no cross-reference check and no detail delete; only
    // the record goes.
    const TDictionary* dict = DoRefCheckOnDelete ? &Dictionary() : nullptr;

    THdbc& db = *d.Hdbc();
    bool removed = false;
    try {
        // The detail rows and the record go in one transaction, so a failure leaves all of them in
        // place.
        TTransaction transaction(db, TTransaction::kJoinOpen);
        if (dict) TDeleteCascade(db, *dict).DeleteDetailRows(table, row);
        d.Delete();
        removed = true;
        transaction.Commit();
    } catch (...) {
        if (removed) {
            try {
                // If the record's delete went through but the commit failed, a refresh shows the
                // row again. Errors from the refresh are swallowed so that the original error
                // propagates.
                d.Refresh();  // the row is back
            } catch (...) {
            }
        }
        throw;
    }
    // The log line is written only after the commit, with the key read before the delete.
    if (AuditEvents && auditDelete_ && HasConnection())
        Log(QStringLiteral("Deleted row table ") + table + QStringLiteral(" key ") + key);
}

// Forwards to the free function of the same name.
bool TNavigatorRecordRules::FieldValueIsBlank(const TField& field) {
    return ::FieldValueIsBlank(field);
}
