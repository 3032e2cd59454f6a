// TData: quenrix's data module. It holds the program's one connection and
// the data sets every window shares (users, settings row, dictionary, two
// scratch queries), and the small database routines the client calls: log
// and audit lines, counters, record-lock release, detail re-query,
// single-value queries and statement execution.
#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "framework/databinding/datasource.h"
#include "framework/login/datamodulebase.h"
#include "framework/login/loginstate.h"

class TData : public TDataModuleBase {
public:
    explicit TData(const TLoginState& login);

    TOEDataSet OChkTable;
    TOEDataSet OChkTable2;
    TOEDataSet TDDTables;
    TOEDataSet TDDFields;
    TOEDataSet TDDFields2;
    TOEDataSet TSystemParams;  // the settings row, editable
    TDataSource SystemParams;  // of TSystemParams: the options windows bind to it
    TDataSource Users;         // of TUsers: the users window binds to it

    // One qxsyslog line with the current time and user.
    void LogEvent(const QString& text);
    // The line only when the event is audited (qxsysact.recaudit = 'T').
    void AuditEvent(const QString& eventId, const QString& text);
    // Takes the next number of a settings-row counter (atomic).
    double NextSerialNo(const QString& columnName);
    // Releases the user's record locks: one object and key, or all when
    // objectId is empty.
    void UnLockObj(const QString& objectId, const QString& objectKey);
    // Re-queries a detail data set for the master's current row.
    void RefreshChildTable(TOEDataSet& master, TOEDataSet& child, const QString& masterField,
                           const QString& paramName);
    // First column of the first row as "string", "integer", "datetime" or
    // "float"; any other kind leaves result unchanged. Values go in as
    // parameters: params are bound by name.
    void GetFieldVal(const QString& sql, const QString& kind, QVariant& result,
                     const QVariantMap& params = QVariantMap());
    void DoSQL(const QString& sql);

    // The statement of one part of a saved query: tableDesc is the query's
    // qrytable or detailtabl, fieldType "H" or "D"; the columns are the
    // query's qxqrydet rows of that part. linkExpression (base part of a
    // query with a detail part) is a column the statement must select.
    // "FALSE" when the part has no columns.
    QString BuildSQL(const QString& tableDesc, const QString& queryName, const QString& fieldType,
                     const QString& linkExpression);
    // The detail part's statement with the detail table's link condition,
    // whose parameter takes the base row's key; "FALSE" when the part has
    // no columns.
    QString BuildDetailSQL(const QString& detailDesc, const QString& queryName);

    // Re-reads the settings row; a change not yet posted is dropped.
    void ReopenSystemParams();

    // What the main window reads and writes for the user at work.
    struct TUserPreferences {
        bool taskbar = false;
        bool toolbar = false;
        bool tips = false;
    };
    // The user's taskbar, toolbar and tips flags; all off without a row.
    TUserPreferences UserPreferences(const QString& userCode);
    // Stores one of the user's show/hide choices as 'T' or 'F'.
    enum class TUserFlag { Taskbar, Toolbar, Tips };
    void SetUserFlag(const QString& userCode, TUserFlag flag, bool on);
    // Whether the user is available for calls (qxusers.acptcalls).
    bool AcceptsCalls(const QString& userCode);
    void SetAcceptsCalls(const QString& userCode, bool accepts);
    // The open calls currently assigned to the user.
    qlonglong OpenCallsAssigned(const QString& userCode);
    // The dictionary's width and height of a window ("T" + form name, any
    // case); a missing or non-positive value is 0.
    QSize FormSize(const QString& formClass);
    // The saved queries of the query menu: public ones and the user's own.
    QStringList MenuQueries(const QString& userCode);

    // A new user row starts with an empty full name.
    void TUsersAfterInsert();
    // A new user joins every group marked for new users; the memberships
    // commit with the user row, so a refused user leaves none behind.
    void TUsersBeforePost();

protected:
    void AfterConnect() override;

private:
    const TLoginState& login_;
};
