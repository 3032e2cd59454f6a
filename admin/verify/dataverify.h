// TDataVerify: checks the logged-in database against its data dictionary,
// table by table, and repairs the differences in either direction.
//
// The definition check compares each table's stored dictionary entries with
// the table's real columns (read through TODBC, a connection of its own) and
// the real columns with the entries; the row checks read every row in key
// order for reference values without a match and blank mandatory columns.
// Findings and the statements run go to the progress report and the log
// file; repairs of the tables go to the SQL file as well.
//
// A repair loses nothing: each is one transaction (a kill leaves the table
// as it was, indexes and all), a column is never narrowed over values that
// do not fit nor made "not blank" over rows without a value, nor changed
// after a dictionary size the dictionary window refuses: those are
// findings. A table the database lacks is one finding; repairing the
// database makes it. The dictionary's indexes a repaired table lacks are
// made after its repairs; one that cannot be made is a finding.
//
//   TDataVerify verify(db, dialect, progress);
//   TVerifyOptions o; o.definitions = true; o.fixNow = true;
//   verify.Run(o, TODBC::LoginConnectString(dsn, user, password));
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>

#include "admin/upsize/databasemove.h"
#include "admin/verify/verifyfile.h"
#include "admin/verify/verifyoptions.h"
#include "framework/schema/dictionary.h"

class QWidget;
class THdbc;
class TODBC;
class TProgressReport;
class TSqlDialect;
struct TOdbcColumn;

class TDataVerify {
public:
    TDataVerify(THdbc& db, const TSqlDialect& dialect, TProgressReport& progress);
    ~TDataVerify();

    // Parent of the schema reader's error boxes.
    QWidget* Window = nullptr;
    // The date and time of the begin and end lines.
    std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };

    // The two lines shown when no check is chosen.
    static QString NoActionText();
    // The tables a run goes through, with their flags: all but the
    // dictionary's own two.
    static QList<TDatabaseMove::TCopyFlag> Tables(THdbc& db);

    // One run over the tables flagged for verifying. False, after the
    // connection's "ODBC Error" boxes, when the schema reader cannot connect;
    // nothing has been checked then. Throws EVerifyFile when the log or SQL
    // file cannot be written (the run ends there).
    bool Run(const TVerifyOptions& options, const QString& connectString);

private:
    struct TTableRun;
    void VerifyTable(const QString& code);
    void CheckDefinitions();
    bool CheckField(int entry);
    void ScanColumns();
    void FixField(const QString& message, int action, const QString& column, int entry);
    void RepairTable(int action, const QString& column, const TDictField* entry);
    void RepairDictionary(int action, const QString& column, int entry);
    void MissingTable();
    bool ValuesFit(const QString& column, const TDictField& entry, const QString& type);
    bool NoBlanks(const QString& column, bool notNull);
    QString SomeRows(const QString& condition, const QVariantMap& params);
    void RunRepair(const QStringList& statements, const QString& column);
    void MakeMissingIndexes();
    QString IndexFinding(const TDictIndex& index, const QString& error);
    void ShowMessage(const QString& text);
    void Finding(const QString& text);
    bool Stopped() const { return halted_; }

    THdbc& db_;
    const TSqlDialect& dialect_;
    TProgressReport& progress_;
    TVerifyOptions options_;
    std::unique_ptr<TODBC> reader_;
    TDictionary dict_;
    TVerifyFile log_;
    TVerifyFile sql_;
    QString code_;               // the table in work, upper case
    QList<TDictField> entries_;  // its stored entries, as edited by the run
    bool repaired_ = false;      // a repair of the table in work went through
    bool halted_ = false;
};
