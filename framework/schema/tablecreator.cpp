/*
 * Builds the CREATE TABLE and CREATE INDEX texts for a table from the dictionary's stored fields
 * and indexes, with column types and index syntax taken from the dialect, and can run them on a
 * connection. Every table, column and index name goes through Identifier before it enters the
 * text, so a name that is not a plain identifier stops the statement from being built at all.
 * CreateTableStatements puts the table first and its indexes after it, and CreateTable executes
 * them in that order.
 */
#include "framework/schema/tablecreator.h"

#include <stdexcept>

#include "framework/schema/dictionary.h"
#include "framework/sql/sqldialect.h"
#include "framework/sql/sqlidentifier.h"
#include "platform/odbc/errors.h"
#include "platform/odbc/hdbc.h"

namespace {

// Dictionary names end up in statement text: only plain identifiers pass.
QString Identifier(const QString& name) {
    // The usage error from CheckedSimpleName becomes a runtime_error that names the dictionary, so
    // the message points at the dictionary data and not at the caller; an accepted name comes back
    // lower-cased.
    try {
        return CheckedSimpleName(name).toLower();
    } catch (const EDatabaseUsage&) {
        throw std::runtime_error(
            QStringLiteral("Invalid name in the data dictionary: '%1'").arg(name).toStdString());
    }
}

}  // namespace

QString CreateTableStatement(const TDictionary& dict, const QString& tableCode,
                             const TSqlDialect& dialect) {
    // A table with no stored fields would give "CREATE TABLE x ()", so it is refused here.
    const QList<const TDictField*> fields = dict.StoredFields(tableCode);
    if (fields.isEmpty())
        throw std::runtime_error(QStringLiteral("The data dictionary has no columns for table %1")
                                     .arg(tableCode)
                                     .toStdString());
    QStringList cols;
    for (const TDictField* f : fields) {
        // An empty type means the dialect has no column type for this dictionary type code, so the
        // column is refused rather than written without a type.
        const QString type = dialect.ColumnType(f->field_type, f->field_len, f->field_dec);
        if (type.isEmpty())
            throw std::runtime_error(QStringLiteral("Column %1 has the unknown type '%2'")
                                         .arg(f->code, f->field_type)
                                         .toStdString());
        // Logical columns are always NOT NULL; others follow "allowblank".
        const bool notNull =
            f->field_type == QLatin1String("L") || f->allowblank == QLatin1String("F");
        // Example: a type "N" column with allowblank "F" gets "NOT NULL"; with any other
        // allowblank it gets "NULL".
        QString constraint = notNull ? QStringLiteral("NOT NULL") : QStringLiteral("NULL");
        // A logical column is given the default 'F', so a row inserted without it still satisfies
        // its NOT NULL.
        if (f->field_type == QLatin1String("L"))
            constraint = QStringLiteral("DEFAULT 'F' NOT NULL");
        cols << QStringLiteral("%1 %2 %3").arg(Identifier(f->field_name), type, constraint);
    }
    return QStringLiteral("CREATE TABLE %1 (%2)")
        .arg(Identifier(tableCode), cols.join(QStringLiteral(", ")));
}

QString CreateIndexStatement(const TDictIndex& index, const QString& tableCode,
                             const TSqlDialect& dialect) {
    QStringList cols;
    for (const QString& c : index.columns) cols << Identifier(c);
    return dialect.CreateIndex(Identifier(index.name), Identifier(tableCode), cols, index.unique);
}

QStringList CreateTableStatements(const TDictionary& dict, const QString& tableCode,
                                  const TSqlDialect& dialect) {
    QStringList out{CreateTableStatement(dict, tableCode, dialect)};
    for (const TDictIndex& i : dict.Indexes(tableCode))
        out << CreateIndexStatement(i, tableCode, dialect);
    return out;
}

void CreateTable(THdbc& db, const TDictionary& dict, const QString& tableCode,
                 const TSqlDialect& dialect) {
    // No transaction is opened here, so if a statement fails partway, what already ran is left to
    // the caller's transaction.
    for (const QString& sql : CreateTableStatements(dict, tableCode, dialect)) db.ExecSQL(sql);
}
