/*
 * Runs one parameterised query per task-bar folder from a fixed table, each bound to the user code
 * through :usr, and turns each row into a "number : text" caption. The same table maps a folder
 * caption back to its kind, and TaskbarItemNumber parses the number back out of an item caption.
 */
#include "client/main/taskbarrows.h"

#include <stdexcept>

#include "platform/odbc/hstmt.h"

namespace {

struct TTaskbarQuery {
    TTaskbarKind Kind;
    const char* Caption;
    const char* Sql;
};

// The order of this table is the bar's folder order and also sets each folder's icon index.
// Captions must stay distinct, because TaskbarKindOf matches on them.
const TTaskbarQuery kQueries[] = {
    {TTaskbarKind::Calls, "Your Calls",
     "select callnumber, probdesc from qxcalls where stat = 'O' and currasgn = :usr "
     "order by callnumber"},
    {TTaskbarKind::CallActions, "Your Call Actions",
     "select qxcalls.callnumber, actdesc from qxcalls, qxaction, qxacttyp "
     "where qxcalls.callnumber = qxaction.callnumber and qxcalls.stat = 'O' "
     "and qxaction.act_co = qxacttyp.code and completed is null and assigned = :usr "
     "order by qxcalls.callnumber, qxaction.actnumber"},
    {TTaskbarKind::Projects, "Your CM Projects",
     "select cmnumber, descriptio from qxcm where (signoff is null or signoff = '') "
     "and respnsble = :usr order by cmnumber"},
    {TTaskbarKind::PurchaseRequests, "Your Purchase Requests",
     "select qxprhead.prnumber, qxvendor.name from qxprhead, qxvendor "
     "where qxprhead.vendcode = qxvendor.code and appdate is null and reqto = :usr "
     "order by qxprhead.prnumber"},
};

// Numbers are whole; the numeric columns may come back as doubles.
QString NumberText(const QVariant& v) { return QString::number(qRound64(v.toDouble())); }

}  // namespace

QList<TTaskbarFolder> ReadTaskbar(THdbc& db, const QString& userCode) {
    QList<TTaskbarFolder> folders;
    int icon = 0;
    for (const TTaskbarQuery& q : kQueries) {
        THstmt s(db);
        s.SetSQL(QString::fromLatin1(q.Sql));
        s.ParamByName(QStringLiteral("usr")) = userCode;
        s.Execute();
        // The icon counter advances for every query, shown or not, so a folder keeps the same icon
        // index when an earlier folder is dropped for having no rows.
        TTaskbarFolder folder{q.Kind, QString::fromLatin1(q.Caption), icon++, {}};
        while (s.Fetch())
            folder.Items << NumberText(s.Column(0)) + QLatin1String(" : ") + s.Column(1).toString();
        if (!folder.Items.isEmpty()) folders << folder;
    }
    return folders;
}

bool TaskbarKindOf(const QString& folderCaption, TTaskbarKind& kind) {
    for (const TTaskbarQuery& q : kQueries)
        if (folderCaption == QLatin1String(q.Caption)) {
            kind = q.Kind;
            return true;
        }
    return false;
}

double TaskbarItemNumber(const QString& itemCaption) {
    // Example: "1042 : Printer jam" has " :" at 4, so left gives "1042" and the result is 1042;
    // "abc" has no " :", so ok stays false and the call throws.
    const qsizetype colon = itemCaption.indexOf(QLatin1String(" :"));
    bool ok = false;
    const qlonglong number = colon < 0 ? 0 : itemCaption.left(colon).trimmed().toLongLong(&ok);
    if (!ok)
        throw std::runtime_error(
            QStringLiteral("'%1' is not a valid integer value").arg(itemCaption).toStdString());
    return static_cast<double>(number);
}
