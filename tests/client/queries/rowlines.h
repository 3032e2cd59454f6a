// The rows of a statement as readable lines, for comparing what a saved
// query wrote: one line per row, its values trimmed and joined by "|", a
// null shown as "-".
//
//   EXPECT_EQ(RowLines(db, "select qryowner from qxqryhed where qryname = :n", {{"n", name}}),
//             QStringList{"JANE"});
#pragma once

#include <QStringList>
#include <QVariantMap>

#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "platform/odbc/statementparams.h"

inline QStringList RowLines(THdbc& db, const QString& sql,
                            const QVariantMap& params = QVariantMap()) {
    THstmt s(db);
    s.SetSQL(sql);
    SetParams(s, params);
    s.Execute();
    QStringList rows;
    while (s.Fetch()) {
        QStringList values;
        for (int i = 0; i < s.ColumnCount(); ++i) {
            const QVariant v = s.Column(i);
            values << (v.isNull() ? QStringLiteral("-") : v.toString().trimmed());
        }
        rows << values.join('|');
    }
    return rows;
}
