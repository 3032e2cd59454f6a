// TOEDataSet: a query data set that holds the rows of one SELECT.
//
// Opening runs the statement and reads its rows into memory, stored flat
// (see rowstore.h) and made into values only when a field is read. Where the
// driver can, it hands the rows over as they are read instead of holding the
// whole result first (see OpenIfResult), so that opening takes little more
// memory than the rows themselves. The current row is moved with
// First/Next/Prior/Last/Locate. With an update target (table and
// key columns) the rows can be inserted, edited and deleted: Post writes only
// the columns that changed, addressed by the row's original key, so a save
// never puts back another program's newer values.
//
//   TOEDataSet users(&db);
//   users.SetSQL("select * from qxusers");
//   users.SetUpdateTarget("qxusers", {"code"});
//   users.Open();
//   if (users.Locate("code", "ADMIN", TOEDataSet::loCaseInsensitive)) {
//       users.Edit(); users.FieldByName("lckfile").SetAsString("F1"); users.Post();
//   }
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

#include "platform/odbc/field.h"
#include "platform/odbc/rowstore.h"

class THdbc;
class THstmt;
struct TColumnInfo;

class TOEDataSet {
public:
    enum State { dsInactive, dsBrowse, dsEdit, dsInsert };
    enum LocateOption { loNone = 0, loCaseInsensitive = 1, loPartialKey = 2 };

    explicit TOEDataSet(THdbc* db = nullptr);
    ~TOEDataSet();
    TOEDataSet(const TOEDataSet&) = delete;
    TOEDataSet& operator=(const TOEDataSet&) = delete;

    void SetHdbc(THdbc* db);
    THdbc* Hdbc() const { return db_; }
    void SetSQL(const QString& sql);
    // The text goes to the driver as written (see THstmt::SetRawSQL): no
    // parameters, "::" stays two colons.
    void SetRawSQL(const QString& text);
    QString SQL() const { return sql_; }
    QVariant& ParamByName(const QString& name);

    void Open();
    // Runs the statement: one that returns rows opens the data set on them
    // (true); one that returns none (an UPDATE) has run and the data set
    // stays closed (false). On PostgreSQL the rows come through a cursor on
    // the connection (TStreamedReads). SQLite's driver streams only a SELECT
    // without parameters on a streaming connection: such a statement outside
    // a transaction runs on the connection's kept streaming twin (see
    // THdbc::TakeStreamingTwin); any other is read whole by the driver.
    bool OpenIfResult();
    // The statement reads a few rows by key, opened again and again with
    // new parameter values (a call and its actions): it is prepared once, so
    // the server plans it once, and its rows come whole in one exchange
    // instead of through a cursor. Set before Open.
    bool KeyedRead = false;
    // Opens the data set on rows read elsewhere (by a TStatementRun, off
    // the window's thread): no statement runs, and the data set has none
    // to Refresh with.
    void OpenOn(const QVector<TColumnInfo>& columns, TRowStore rows);
    void Close();
    void Refresh();  // runs the statement again and keeps the position by key when it can
    bool Active() const { return state_ != dsInactive; }
    State GetState() const { return state_; }

    int RecordCount() const;
    int RecNo() const;  // 0-based, -1 when empty
    void SetRecNo(int row);
    void First();
    void Next();
    void Prior();
    void Last();
    bool Eof() const;
    bool Bof() const;
    bool IsEmpty() const;

    // Fields are semicolon-separated names; values one per field. Moves to the
    // first matching row and returns true, or stays and returns false.
    bool Locate(const QString& fields, const QVariantList& values, int options = loNone);
    bool Locate(const QString& field, const QVariant& value, int options = loNone);

    int FieldCount() const;
    TField& Fields(int i);
    TField& FieldByName(const QString& name);  // throws EDatabaseUsage when unknown
    TField* FindField(const QString& name);

    // Writing. Without an update target the data set is read-only.
    void SetUpdateTarget(const QString& table, const QStringList& keyColumns);
    // A table that holds exactly one row (the settings row): the row is
    // written without a key and is never deleted.
    void SetSingleRowTarget(const QString& table);
    // A condition (SQL text of the program's own, no values from users) the
    // stored row must also meet for an edit to be written, e.g.
    // "coalesce(stat, 'O') <> 'C'"; a row that no longer meets it is
    // reported like one changed by another user.
    void SetUpdateCondition(const QString& condition) { updateCondition_ = condition; }
    QString UpdateTable() const { return table_; }
    QStringList KeyColumns() const { return keys_; }
    void Insert();
    void Append() { Insert(); }
    void Edit();
    void Post();  // on failure the state and the edited values stay as they were
    // Back to the state before the last successful Post, still editing or
    // inserting the values typed: for a caller whose transaction around the
    // post was rolled back after it, so that the data set shows what is
    // stored. Does nothing when the data set has moved on since.
    void UndoPost();
    void Cancel();
    void Delete();
    bool Modified() const;

    // Called before the row is written (may throw to refuse) and after.
    std::function<void(TOEDataSet&)> BeforePost;
    std::function<void(TOEDataSet&)> AfterPost;
    // Called once a new row has been started.
    std::function<void(TOEDataSet&)> AfterInsert;
    // What BeforePost writes and the row itself commit or roll back
    // together (inside a transaction the caller runs, with the caller's).
    bool PostInTransaction = false;

    // The stored value of field `index` in row `row` (0-based), read without
    // moving the current row; invalid when either is out of range.
    QVariant RowValue(int row, int index) const;

    // Used by TField.
    QVariant CurrentValue(int index) const;
    TCell CurrentCell(int index) const;  // null cell while editing; see CurrentValue
    bool Editing() const { return state_ == dsEdit || state_ == dsInsert; }
    // Bytes held for the rows.
    size_t RowMemory() const { return rows_.MemoryBytes(); }
    void SetCurrentValue(int index, const QVariant& value);

private:
    void CheckActive() const;
    void ReadAll(THstmt& stmt);
    QVariant StoredValue(int row, int index) const;
    QVector<QVariant> StoredRow(int row) const;
    QStringList TargetColumns();
    QVariant Normalized(int index, const QVariant& value) const;
    QString KeyCondition(const QVector<QVariant>& row, QVariantList& args) const;
    int FieldIndex(const QString& name) const;

    THdbc* db_;
    QString sql_;
    bool raw_ = false;  // set by SetRawSQL
    std::unique_ptr<THstmt> stmt_;
    State state_ = dsInactive;
    std::vector<std::unique_ptr<TField>> fields_;
    TRowStore rows_;
    int cur_ = -1;
    bool eof_ = true;
    bool bof_ = true;
    QVector<QVariant> editBuf_;
    QVector<bool> changed_;
    struct PostedRecord {
        bool valid = false;
        State state = dsBrowse;
        int cur = -1;
        int count = 0;
        QVector<QVariant> values;
        QVector<bool> changed;
        QVector<QVariant> stored;  // the row as it was before an edit's post
    };
    PostedRecord posted_;
    int insertAt_ = -1;
    QString table_;
    QStringList keys_;
    bool singleRow_ = false;
    QStringList targetColumns_;
    QString updateCondition_;
};
