/*
 * Writes and lists the call bookmarks kept in qxbkmark; an integrity failure on insert is turned
 * into EBookmarkExists.
 */
#include "client/calls/bookmarks.h"

#include "platform/odbc/errors.h"
#include "platform/odbc/hstmt.h"

EBookmarkExists::EBookmarkExists(double callNumber)
    : std::runtime_error(
          QStringLiteral("Call %1 is already bookmarked").arg(qlonglong(callNumber)).toStdString()),
      message_(QString::fromUtf8(what())) {}

void SaveBookmark(THdbc& db, double callNumber, const QString& comment, const QString& userCode) {
    THstmt s(db);
    s.SetSQL(QStringLiteral(
        "insert into qxbkmark (code, bkmkdesc, usercode) values (:code, :comment, :user)"));
    // The call number is truncated to an integer before it is bound.
    s.ParamByName(QStringLiteral("code")) = qlonglong(callNumber);
    s.ParamByName(QStringLiteral("comment")) = comment;
    s.ParamByName(QStringLiteral("user")) = userCode;
    try {
        s.Execute();
    } catch (const EOdbcError& e) {
        // Integrity constraint violation: the key (user, call) is taken.
        if (e.SqlState().startsWith(QLatin1String("23"))) throw EBookmarkExists(callNumber);
        throw;
    }
}

QString BookmarkListStatement() {
    return QStringLiteral(
        "select qxbkmark.code, qxbkmark.bkmkdesc, qxcalls.probdesc, qxclient.clname, "
        "qxcalls.currasgn, qxcalls.dateopen, qxcalls.dateclose "
        "from qxbkmark inner join qxcalls on qxbkmark.code = qxcalls.callnumber "
        "left outer join qxclient on qxcalls.client_co = qxclient.code "
        "where qxbkmark.usercode = :user order by qxbkmark.code desc");
}
