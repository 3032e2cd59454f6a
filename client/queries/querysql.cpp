#include "client/queries/querysql.h"

#include "client/queries/queryrules.h"
#include "framework/sql/hkw_lib.h"
#include "framework/sql/sqlidentifier.h"
#include "framework/sql/storedqueryerror.h"
#include "platform/odbc/sqltext.h"

namespace {

// What one column adds to the statement.
struct TPieces {
    QString select;
    QString criteria;
    QString sort;
    QString table;
    QString join;
};

TPieces PiecesOf(const TQueryEntry& e, const QString& databaseKind) {
    TPieces p;
    if (e.field_real == QLatin1String("R")) {
        p.select = CheckedSimpleName(e.tbl) + "." + CheckedSimpleName(e.field_name);
        // Qualified like the select item: a lookup may join a table that
        // has a column of the same name.
        p.criteria = p.select;
        p.sort = p.select;
        p.table = CheckedSimpleName(e.tbl);
    } else if (e.field_real == QLatin1String("V")) {
        p.criteria = CheckedIdentifier(e.field_name);
        p.select = p.criteria + " " + CheckedSimpleName(e.alias_sql);
        p.sort = e.alias_sql;
        p.table = CheckedSimpleName(e.ref_table);
        p.join = CheckedSimpleName(e.tbl) + "." + CheckedSimpleName(e.lookup) + "=" + p.table +
                 "." + CheckedSimpleName(e.ref_key);
    } else {
        // "C": the dictionary's own expression for the database kind, as
        // written there.
        p.criteria = AsWrittenSql(PickFromFieldList(e.field_name, databaseKind));
        p.select = p.criteria + " " + CheckedSimpleName(e.alias_sql);
        p.sort = e.alias_sql;
        p.table = CheckedSimpleName(e.tbl);
    }
    return p;
}

QString CriteriaGroup(const TQueryPart& part, const TQueryColumn& column, const QString& expr) {
    QString group;
    const QStringList rules = SplitCommaText(column.criteria.trimmed());
    for (qsizetype i = 0; i < rules.size(); ++i) {
        const QString rule = rules[i].trimmed();
        const QString sql = RuleAsSql(rule, column.entry.field_type);
        if (sql.isEmpty())
            throw EStoredQuery(
                QStringLiteral("The query \"%1\" cannot be run: the column \"%2\" has the "
                               "criterion \"%3\", which is not an operator followed by a "
                               "value of the column's type.")
                    .arg(part.queryName, column.entry.field_alas, rule));
        if (i > 0) group += " OR ";
        group += expr + " " + sql;
    }
    return group;
}

}  // namespace

TQueryStatement BuildQueryStatement(const TQueryPart& part, const QString& linkExpression,
                                    const QString& databaseKind, const QString& userCode) {
    TQueryStatement s;
    QString where;
    for (const TQueryColumn& column : part.columns) {
        const TPieces p = PiecesOf(column.entry, databaseKind);
        s.select << p.select;
        if (!p.join.isEmpty()) {
            if (!where.isEmpty()) where += " AND ";
            where += p.join;
        }
        if (!column.criteria.trimmed().isEmpty()) {
            where += where.isEmpty() ? " ( " : " AND (";
            where += CriteriaGroup(part, column, p.criteria) + " )";
        }
        if (!s.from.contains(p.table)) s.from << p.table;
    }
    QStringList order;
    for (const TQuerySortItem& item : part.sort)
        order << PiecesOf(item.entry, databaseKind).sort + (item.descending ? " DESC" : "");
    s.NoColumns = s.select.isEmpty();
    if (!linkExpression.isEmpty()) {
        const QString link = CheckedIdentifier(linkExpression);
        if (!s.select.contains(link)) s.select << link;
        const QString base = CheckedSimpleName(part.tableCode);
        if (!s.from.contains(base)) s.from << base;
    }
    if (!where.isEmpty()) s.where = " WHERE " + BuildFilter(where, userCode);
    if (!order.isEmpty()) s.orderBy = " ORDER BY " + order.join(",");
    return s;
}

QString TQueryStatement::Text() const {
    return "SELECT " + select.join(",") + " FROM " + from.join(",") + where + orderBy;
}

QString TQueryStatement::TextWith(const QString& condition) const {
    const QString clause = where.isEmpty() ? " WHERE " + condition : where + " AND " + condition;
    return "SELECT " + select.join(",") + " FROM " + from.join(",") + clause + orderBy;
}

QString BuildFilter(const QString& whereText, const QString& userCode) {
    static const QVector<std::pair<QString, QString>> words = {
        {QStringLiteral("Not Equal To"), QStringLiteral("<>")},
        {QStringLiteral("Greater Than or Equal To"), QStringLiteral(">=")},
        {QStringLiteral("Less Than or Equal To"), QStringLiteral("<=")},
        {QStringLiteral("Equal To"), QStringLiteral("=")},
        {QStringLiteral("Greater Than"), QStringLiteral(">")},
        {QStringLiteral("Less Than"), QStringLiteral("<")}};
    QString text = whereText;
    for (const auto& [phrase, sql] : words) text = ReplaceAll(text, phrase, sql);
    // The code stands inside a string literal of the statement.
    const QString code =
        AsWrittenSql(QString(userCode).replace(QLatin1Char('\''), QLatin1String("''")));
    return ReplaceAll(text, QStringLiteral("User Logged In"), code);
}

QVector<TQueryTitle> GenTitles(const TQueryPart& part) {
    QVector<TQueryTitle> titles;
    for (const TQueryColumn& c : part.columns) {
        if (!c.visible) continue;
        titles << TQueryTitle{c.title,
                              c.entry.alias_sql.isEmpty() ? c.entry.field_name : c.entry.alias_sql};
    }
    return titles;
}
