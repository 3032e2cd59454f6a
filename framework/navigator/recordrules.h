// TNavigatorRecordRules: what the record navigator does to the database
// around the user's edits of one data set, without any widget, so that the
// rules can be run (and tested) on their own:
//
// - checks fields against the data dictionary before a write;
// - numbers a new record from a settings-row counter, and a new detail line
//   as the largest line number of its master plus one (retried when another
//   program took the same number first);
// - fills a new record's dictionary defaults;
// - writes the record, with an audit line, rewording a duplicate key as
//   "Code already in use!";
// - takes and releases record locks;
// - deletes a record with its detail rows after the cross-reference check,
//   all in one transaction;
// - reads the user's rights, the audit switches and the call-number range.
//
// The data set's update target names the table and its key columns; the
// host (TNavigatorHost) gives the connection, the user code and the log.
//
//   TNavigatorRecordRules rules(&clients);
//   rules.SetHost(host);
//   rules.ValidateForm = true;
//   clients.Insert(); rules.ApplyFieldDefaults();
//   clients.FieldByName("code").SetAsString("ACME");
//   rules.PostAndAudit([&] { rules.PrepareWrite({{"code"}, {"clname"}}); });
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

#include "framework/navigator/navigatorhost.h"

class EOdbcError;
class TDictionary;
class TField;
class THdbc;
class TOEDataSet;

class TNavigatorRecordRules {
public:
    explicit TNavigatorRecordRules(TOEDataSet* dataSet = nullptr);
    ~TNavigatorRecordRules();
    TNavigatorRecordRules(const TNavigatorRecordRules&) = delete;
    TNavigatorRecordRules& operator=(const TNavigatorRecordRules&) = delete;

    void SetDataSet(TOEDataSet* dataSet) { dataSet_ = dataSet; }
    TOEDataSet* DataSet() const { return dataSet_; }

    // The navigator's own host; without one the default host is used.
    void SetHost(const TNavigatorHost& host);
    const TNavigatorHost& Host() const;
    bool HasConnection() const { return Host().Connection != nullptr; }

    // Settings (the navigator's properties of the same names).
    QString EventKey;  // rights and audit ids: EventKey + "AD", "ED", "DL"
    bool AuditEvents = false;
    bool VirtualLocks = false;
    bool DoRefCheckOnDelete = false;
    bool ValidateForm = false;
    QString SerialFieldName;
    QString SerialControlTableName;  // the settings row, qxcontrl
    QString SerialControlFieldName;  // its counter column, e.g. l_callno
    QString SequenceField;           // a detail's line number
    QString MasterField;             // a detail's column holding the master key
    // The master's current key; set by a navigator with a master data set.
    std::function<QVariant()> MasterKeyValue;
    // Columns of the data set that are not written (shown from joins).
    QStringList DisplayColumns;
    // The last serial number handed out (or read).
    double LastSerial = 0;

    // The update target's table (upper case) and key columns (the
    // dictionary's key when the target names none).
    QString TableName() const;
    QStringList KeyColumns();
    // The key columns' values on the current row as text, joined by ",".
    QString RecordKeyString();

    // The dictionary, read from the host's connection on first use.
    const TDictionary& Dictionary();
    void ReloadDictionary();

    // Rights and audit switches.
    bool UserIsAdmin();
    bool UserHasRight(const QString& eventId);
    void ReadAuditSwitches();
    bool AuditOnAdd() const { return auditAdd_; }
    bool AuditOnEdit() const { return auditEdit_; }
    bool AuditOnDelete() const { return auditDelete_; }

    // Call numbers: f_callno and l_callno of the settings row; the nearest
    // existing key above (forward) or below a value, 0 when there is none.
    double GetFirstSerialNumber();
    double GetLastSerialNumber();
    double AdjacentKey(double value, bool forward);

    // Before a write. A field to check, and whether its editor holds a code
    // that must exist in the referenced table.
    struct TFieldCheck {
        TFieldCheck() = default;
        TFieldCheck(const QString& name, bool isReference = false,
                    std::function<bool()> isValid = {})
            : fieldName(name), reference(isReference), referenceIsValid(std::move(isValid)) {}
        QString fieldName;
        bool reference = false;
        // The editor's own test of its code; without it the dictionary's
        // ref_table and ref_key are asked.
        std::function<bool()> referenceIsValid;
    };
    // Each field against the dictionary, raising TRecordRuleError; then,
    // when inserting, the serial number. Display columns are skipped, and so
    // is a new record's serial or line number field, which is numbered at
    // the write.
    void ValidateRecord(const QList<TFieldCheck>& fields);
    void ValidateField(const TFieldCheck& field);
    void AssignSerialNumber();
    void AssignSequenceNumber();
    // The whole write preparation: ValidateRecord when ValidateForm, then
    // the detail line number when inserting.
    void PrepareWrite(const QList<TFieldCheck>& fields);
    // The master key and the dictionary defaults into a new record.
    void ApplyFieldDefaults();

    // Writes the record: prepare() (the write preparation), then the post.
    // A new record's serial number is taken in the write's transaction, so
    // a failed write spends no number. When the number these rules gave is
    // found in use by another row, the write is tried again with a new one;
    // any other failure is not. Then the audit line. Raises TRecordRuleError
    // with the text to show ("Code already in use!" for a duplicate key,
    // else the driver's message); the record stays in edit or insert state.
    void PostAndAudit(const std::function<void()>& prepare);
    // How the record is written, when a window writes more with it: called
    // with the data set's post, which it runs once; inside the write's
    // transaction when these rules took a serial number. Without it, the
    // post alone.
    std::function<void(const std::function<void()>& post)> WriteRecord;

    // Record locks (see recordlocks.h). Lock raises TRecordRuleError when a
    // logged-in user holds the record.
    void LockCurrentRecord();
    // Releases the lock taken for the record being edited (or, when none
    // was taken here, the user's lock on the current record).
    void UnlockCurrentRecord();
    bool HoldsLock() const { return !lockedKey_.isEmpty(); }
    QString LockedKey() const { return lockedKey_; }
    bool LockHolderLockFree(const QString& holder);

    // Deletes the current record (no question asked): with
    // DoRefCheckOnDelete the cross-reference check and the detail rows
    // first, all in one transaction; then the audit line.
    void DeleteRecord();

    static bool FieldValueIsBlank(const TField& field);
    // The name of the data set's first parameter ("" when it has none).
    QString FirstParamName() const;

private:
    bool NumbersSerial() const;
    bool NumbersLines() const;
    bool NumberIsTaken(const EOdbcError& e);
    bool RowExists(const QStringList& columns, const QVariantList& values);
    TOEDataSet& Data() const;
    THdbc& Db() const;
    QString Kind() const;
    void Log(const QString& text);
    bool Switch(const QString& id);

    TOEDataSet* dataSet_;
    bool ownHost_ = false;
    TNavigatorHost host_;
    std::unique_ptr<TDictionary> dict_;
    bool auditAdd_ = false;
    bool auditEdit_ = false;
    bool auditDelete_ = false;
    // This try of the write got its serial or line number from these rules.
    bool numberedSerial_ = false;
    bool numberedLine_ = false;
    QString lockedKey_;
    QString lockedTable_;
};
