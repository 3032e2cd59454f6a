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
//   TDataVerify verify(db, dialect, progress);
//   TVerifyOptions o; o.definitions = true; o.fixNow = true;
//   verify.Run(o, TODBC::LoginConnectString(dsn, user, password));
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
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
    void RunRepair(const QStringList& statements, const QString& column, bool oneTransaction);
    void Indexes(bool create);
    void DoSql(const QString& statement);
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
    bool indexesDropped_ = false;
    bool halted_ = false;
};
