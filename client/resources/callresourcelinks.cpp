/*
 * Adds and removes links between a call and a resource in qxcalres, each as one statement with no
 * transaction of its own; unlinking deletes every row matching both the call and the resource
 * code.
 */
#include "client/resources/callresourcelinks.h"

#include <QVariant>

#include "platform/odbc/exec.h"

void LinkResourceToCall(THdbc& db, qint64 call, const QString& resourceCode,
                        const QString& comments) {
    Exec(db,
         QStringLiteral("insert into qxcalres (callnumber, res_code, comments) "
                        "values (:call, :code, :comments)"),
         {{QStringLiteral("call"), call},
          {QStringLiteral("code"), resourceCode},
          {QStringLiteral("comments"), comments}});
}

void UnlinkResourceFromCall(THdbc& db, qint64 call, const QString& resourceCode) {
    Exec(db, QStringLiteral("delete from qxcalres where callnumber = :call and res_code = :code"),
         {{QStringLiteral("call"), call}, {QStringLiteral("code"), resourceCode}});
}
