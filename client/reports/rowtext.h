// Columns of selected rows as the catalogue compares them: text without the
// blanks a fixed-width column pads it with; and the lists of codes with a
// description the catalogue shows (groups, dictionary tables).
//
//   QString code = RowText(rows, 0, "code");
//   QList<TCodeText> groups = ReadCodeTexts(db, "select code, grpdesc from qx_repgr order by
//   code");
#pragma once

#include <QList>
#include <QString>

#include "platform/odbc/selectrows.h"

inline QString RowText(const TRows& rows, int row, const char* column) {
    return rows.Value(row, QLatin1String(column)).toString().trimmed();
}

struct TCodeText {
    QString Code;
    QString Description;
};

// The statement's first two columns: code and description.
inline QList<TCodeText> ReadCodeTexts(THdbc& db, const QString& sql) {
    const TRows r = SelectRows(db, sql);
    QList<TCodeText> out;
    for (int i = 0; i < r.Count(); ++i)
        out.append({r.Value(i, 0).toString().trimmed(), r.Value(i, 1).toString().trimmed()});
    return out;
}
