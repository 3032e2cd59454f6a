/*
 * Implements the data module. One connection, Hdbc1, feeds the dictionary and settings data sets
 * that AfterConnect opens, and a set of helpers that run single statements for users, counters,
 * locks, logs and saved queries. OChkTable is a scratch query reused by GetFieldVal, BuildSQL and
 * BuildDetailSQL, so calls to these must not nest. The login state given at construction supplies
 * the user code and database kind for logs, locks and the query builders.
 */
#include "client/main/qxdata.h"

#include <QDateTime>

#include "client/queries/querydictionary.h"
#include "client/queries/savedquerypart.h"
#include "client/users/useraccounts.h"
#include "framework/login/rights.h"
#include "framework/navigator/recordlocks.h"
#include "framework/sql/counters.h"
#include "framework/sql/hkw_lib.h"
#include "framework/sql/sqldialect.h"
#include "framework/sql/systemlog.h"
#include "platform/odbc/hstmt.h"

// Both TUsers hooks capture this. New rows start with an empty full name, and a new user joins the
// default groups just before its row is posted.
TData::TData(const TLoginState& login)
    : OChkTable(&Hdbc1),
      OChkTable2(&Hdbc1),
      TDDTables(&Hdbc1),
      TDDFields(&Hdbc1),
      TDDFields2(&Hdbc1),
      TSystemParams(&Hdbc1),
      SystemParams(&TSystemParams),
      Users(&TUsers),
      login_(login) {
    TUsers.AfterInsert = [this](TOEDataSet&) { TUsersAfterInsert(); };
    TUsers.BeforePost = [this](TOEDataSet&) { TUsersBeforePost(); };
    TUsers.PostInTransaction = true;
}

// Needs Hdbc1 connected. TDDFields holds the fields of QXCALLS only, while TDDFields2 holds the
// fields of every table. The qxcontrl settings row opens before Users is notified.
void TData::AfterConnect() {
    TDDTables.SetSQL(QStringLiteral("select * from qxddtabl order by code"));
    TDDTables.Open();
    TDDFields.SetSQL(QStringLiteral("select * from qxddflds where tbl = :code"));
    TDDFields.ParamByName(QStringLiteral("code")) = QStringLiteral("QXCALLS");
    TDDFields.Open();
    TDDFields2.SetSQL(QStringLiteral("select * from qxddflds"));
    TDDFields2.Open();
    TSystemParams.SetSQL(QStringLiteral("select * from qxcontrl"));
    TSystemParams.SetSingleRowTarget(QStringLiteral("qxcontrl"));
    SystemParams.Open();
    Users.Notify();
}

// Close then Open rereads qxcontrl, so settings saved through another copy of the row show here.
void TData::ReopenSystemParams() {
    SystemParams.Close();
    SystemParams.Open();
}

void TData::TUsersAfterInsert() {
    TUsers.FieldByName(QStringLiteral("fullname")).SetAsString(QStringLiteral(""));
}

// Only a new user joins the default groups. Editing an existing user never rejoins them.
void TData::TUsersBeforePost() {
    if (TUsers.GetState() != TOEDataSet::dsInsert) return;
    TUserAccounts::JoinDefaultGroups(Hdbc1, TUsers.FieldByName(QStringLiteral("code")).AsString());
}

// Each line is stamped with the local current time and the login's user code.
void TData::LogEvent(const QString& text) {
    WriteSystemLog(Hdbc1, QDateTime::currentDateTime(), login_.UserCode, text);
}

// The line is written only when the event is marked as audited.
void TData::AuditEvent(const QString& eventId, const QString& text) {
    if (EventAudited(Hdbc1, eventId)) LogEvent(text);
}

// The column name is lower-cased before the counter is taken. "CallNo" and "callno" share one
// counter, and the value comes back as a double.
double TData::NextSerialNo(const QString& columnName) {
    return static_cast<double>(
        TakeCounter(Hdbc1, TSqlDialect::ForKind(DatabaseKind()), columnName.toLower()));
}

// An empty objectId releases every lock the user holds; otherwise only that object and key are
// released.
void TData::UnLockObj(const QString& objectId, const QString& objectKey) {
    if (objectId.isEmpty())
        UnlockAllRecords(Hdbc1, login_.UserCode);
    else
        UnlockRecord(Hdbc1, login_.UserCode, objectId, objectKey);
}

// A null master value closes the child and leaves it closed. String and memo keys bind as text and
// any other kind as a float: a code "ABC" binds "ABC", a number 42 binds 42.0. The reopened child
// is moved to its first row.
void TData::RefreshChildTable(TOEDataSet& master, TOEDataSet& child, const QString& masterField,
                              const QString& paramName) {
    TField& f = master.FieldByName(masterField);
    if (f.IsNull()) {
        child.Close();
        return;
    }
    const bool text =
        f.DataKind() == odbcvalue::Kind::String || f.DataKind() == odbcvalue::Kind::Memo;
    child.Close();
    child.ParamByName(paramName) = text ? QVariant(f.AsString()) : QVariant(f.AsFloat());
    child.Open();
    child.First();
}

// Only the first column of the first row is read. result is left as passed when no row or no
// column comes back, or when kind (any case) is not string, integer, datetime or float. Callers
// preset a default, as OpenCallsAssigned does with 0.
void TData::GetFieldVal(const QString& sql, const QString& kind, QVariant& result,
                        const QVariantMap& params) {
    OChkTable.Close();
    OChkTable.SetSQL(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        OChkTable.ParamByName(it.key()) = it.value();
    OChkTable.Open();
    if (!OChkTable.IsEmpty() && OChkTable.FieldCount() > 0) {
        TField& f = OChkTable.Fields(0);
        const QString k = kind.toLower();
        if (k == QLatin1String("string"))
            result = f.AsString();
        else if (k == QLatin1String("integer"))
            result = f.AsInteger();
        else if (k == QLatin1String("datetime"))
            result = f.AsDateTime();
        else if (k == QLatin1String("float"))
            result = f.AsFloat();
    }
    // Closed again so the scratch query is free for the next caller.
    OChkTable.Close();
}

void TData::DoSQL(const QString& sql) {
    SQLCommand.SetSQL(sql);
    SQLCommand.Prepare();
    SQLCommand.Execute();
}

// Reads the table's description and the saved query part, then builds the statement for the
// login's database kind and user. When the part yields no columns, the text FALSE is returned
// instead.
QString TData::BuildSQL(const QString& tableDesc, const QString& queryName,
                        const QString& fieldType, const QString& linkExpression) {
    const TQueryTable table = ReadQueryTable(Hdbc1, tableDesc);
    const TQueryPart part = ReadSavedQueryPart(OChkTable, table, queryName, fieldType);
    const TQueryStatement s =
        BuildQueryStatement(part, linkExpression, login_.DatabaseKind, login_.UserCode);
    return s.NoColumns ? QStringLiteral("FALSE") : s.Text();
}

// Works like BuildSQL for the detail part "D" with no link expression, but the text also carries
// the table's link condition.
QString TData::BuildDetailSQL(const QString& detailDesc, const QString& queryName) {
    const TQueryTable table = ReadQueryTable(Hdbc1, detailDesc);
    const TQueryPart part = ReadSavedQueryPart(OChkTable, table, queryName, QStringLiteral("D"));
    const TQueryStatement s =
        BuildQueryStatement(part, QString(), login_.DatabaseKind, login_.UserCode);
    return s.NoColumns ? QStringLiteral("FALSE") : s.TextWith(QueryLinkCondition(table));
}

// For an unknown user all three flags stay false, and a flag is true only when its column is
// exactly "T".
TData::TUserPreferences TData::UserPreferences(const QString& userCode) {
    THstmt s(Hdbc1);
    s.SetSQL(QStringLiteral("select taskbar, toolbar, tips from qxusers where code = :code"));
    s.ParamByName(QStringLiteral("code")) = userCode;
    s.Execute();
    TUserPreferences p;
    if (s.Fetch()) {
        p.taskbar = s.Column(0).toString() == QLatin1String("T");
        p.toolbar = s.Column(1).toString() == QLatin1String("T");
        p.tips = s.Column(2).toString() == QLatin1String("T");
    }
    return p;
}

// Only the column name is formatted into the SQL, picked from three fixed names, with Tips for any
// other flag. The values go through parameters.
void TData::SetUserFlag(const QString& userCode, TUserFlag flag, bool on) {
    const char* column = flag == TUserFlag::Taskbar   ? "TASKBAR"
                         : flag == TUserFlag::Toolbar ? "TOOLBAR"
                                                      : "TIPS";
    THstmt u(Hdbc1);
    u.SetSQL(QStringLiteral("UPDATE QXUSERS SET %1 = :flag WHERE CODE = :code")
                 .arg(QLatin1String(column)));
    u.ParamByName(QStringLiteral("flag")) = on ? QStringLiteral("T") : QStringLiteral("F");
    u.ParamByName(QStringLiteral("code")) = userCode;
    u.Execute();
}

// An unknown user, or a null value, reads as not accepting calls.
bool TData::AcceptsCalls(const QString& userCode) {
    QVariant accepting;
    GetFieldVal(QStringLiteral("select acptcalls from qxusers where code = :code"),
                QStringLiteral("string"), accepting, {{QStringLiteral("code"), userCode}});
    return accepting.toString() == QLatin1String("T");
}

void TData::SetAcceptsCalls(const QString& userCode, bool accepts) {
    THstmt u(Hdbc1);
    u.SetSQL(QStringLiteral("UPDATE QXUSERS SET ACPTCALLS = :flag WHERE CODE = :code"));
    u.ParamByName(QStringLiteral("flag")) = accepts ? QStringLiteral("T") : QStringLiteral("F");
    u.ParamByName(QStringLiteral("code")) = userCode;
    u.Execute();
}

// Counts open calls (stat 'O') currently assigned to the user. If no row comes back, the preset 0
// stays.
qlonglong TData::OpenCallsAssigned(const QString& userCode) {
    QVariant open = 0;
    GetFieldVal(
        QStringLiteral(
            "select count(stat) opentotal from qxcalls where stat = 'O' and currasgn = :code"),
        QStringLiteral("integer"), open, {{QStringLiteral("code"), userCode}});
    return open.toLongLong();
}

// Both sides are compared in upper case. Null or missing sizes stay 0 and negatives become 0: a
// width of -5 with a null height gives 0 by 0.
QSize TData::FormSize(const QString& formClass) {
    THstmt s(Hdbc1);
    s.SetSQL(QStringLiteral("select width, height from qxddtabl where upper(formname) = :name"));
    s.ParamByName(QStringLiteral("name")) = formClass.toUpper();
    s.Execute();
    QSize size(0, 0);
    if (s.Fetch()) {
        const QVariant width = s.Column(0);
        const QVariant height = s.Column(1);
        if (!width.isNull()) size.setWidth(qMax(0, width.toInt()));
        if (!height.isNull()) size.setHeight(qMax(0, height.toInt()));
    }
    return size;
}

// Lists menu queries that are public or owned by the user, sorted by name.
QStringList TData::MenuQueries(const QString& userCode) {
    THstmt s(Hdbc1);
    s.SetSQL(
        QStringLiteral("select qryname from qxqryhed where incmenu = 'T' AND (qrypublic = 'T' OR "
                       "qryowner = :user) order by qryname"));
    s.ParamByName(QStringLiteral("user")) = userCode;
    s.Execute();
    QStringList names;
    while (s.Fetch()) names << s.Column(0).toString();
    return names;
}
