/*
 * Reads the data dictionary's table rows, both to list the descriptions of the type "D" tables and
 * to map a chosen description back to its table name.
 */
#include "admin/importexport/transfertables.h"

#include "framework/schema/dictionary.h"
#include "framework/sql/sqlidentifier.h"

QStringList ApplicationTableDescriptions(const TDictionary& dict) {
    QStringList out;
    for (const TDictTable& t : dict.Tables())
        if (t.type.trimmed() == QLatin1String("D")) out << t.tabldesc;
    return out;
}

QString TableWithDescription(const TDictionary& dict, const QString& description) {
    for (const TDictTable& t : dict.Tables())
        if (t.tabldesc == description) return CheckedSimpleName(t.code).toLower();
    return QString();
}
