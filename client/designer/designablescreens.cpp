/*
 * Reads the dictionary rows that name a window class, and writes a designed window's size back to
 * its row.
 */
#include "client/designer/designablescreens.h"

#include "platform/odbc/hstmt.h"

QList<TDesignableScreen> DesignableScreens(THdbc& db) {
    THstmt s(db);
    s.SetSQL(
        QStringLiteral("select tabldesc, formname from qxddtabl where formname is not null "
                       "and formname <> '' order by tabldesc"));
    s.Execute();
    QList<TDesignableScreen> screens;
    while (s.Fetch()) {
        const QString form = s.Column(1).toString().trimmed();
        // Trimming and then dropping empty names also removes names made only of spaces, which the
        // SQL test lets through.
        if (!form.isEmpty()) screens << TDesignableScreen{s.Column(0).toString().trimmed(), form};
    }
    return screens;
}

void SaveDesignedSize(THdbc& db, const QString& windowName, int width, int height) {
    THstmt s(db);
    s.SetSQL(QStringLiteral(
        "update qxddtabl set width = :width, height = :height where upper(formname) = :name"));
    s.ParamByName(QStringLiteral("width")) = width;
    s.ParamByName(QStringLiteral("height")) = height;
    // Both sides are upper-cased, so for "CallEntry" the rows "TCALLENTRY" and "TCallEntry" match
    // alike.
    s.ParamByName(QStringLiteral("name")) = QString(QStringLiteral("T") + windowName).toUpper();
    s.Execute();
}
