/*
 * Generates a saved-query part's SELECT. Through PiecesOf, each column gives a select item, a
 * criteria expression and a sort term. Lookup columns add outer joins through one TJoins shared by
 * the whole statement, and each column's rules become an OR group that is ANDed with the other
 * columns. BuildFilter then turns the remaining operator phrases into SQL operators and replaces
 * "User Logged In" with the user's code. TQueryStatement keeps the clauses apart, so TextWith can
 * add a detail's link condition to the WHERE.
 */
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
};

// The lookup tables joined to the base table, one join per lookup column
// and key: a lookup adds its description without removing rows, so it is an
// outer join. A table joined a second way, or the base table itself, is
// joined under a name of its own ("QXUSERS_2").
class TJoins {
public:
    explicit TJoins(const QString& baseTable) : base_(baseTable) {}

    // The name the entry's reference table has in the statement.
    QString NameFor(const TQueryEntry& e) {
        const QString table = CheckedSimpleName(e.ref_table);
        const QString on = CheckedSimpleName(e.tbl) + "." + CheckedSimpleName(e.lookup) + "=%1." +
                           CheckedSimpleName(e.ref_key);
        // The key is the lowercased table and ON text, with %1 still unfilled. The same lookup
        // from another column, or from a sort item, therefore reuses its join and name instead of
        // joining again.
        const QString key = (table + " " + on).toLower();
        for (const auto& [k, name] : names_)
            if (k == key) return name;
        QString name = table;
        // For example, with base QXUSERS, a lookup into QXUSERS is named QXUSERS_2, and a second,
        // different join into it is named QXUSERS_3.
        for (int n = 2; Used(name); ++n) name = table + "_" + QString::number(n);
        names_ << std::pair{key, name};
        // An alias is written only when the name differs from the table, and %1 in the ON
        // condition becomes that name.
        clauses_ += " LEFT OUTER JOIN " + table + (name == table ? QString() : " " + name) +
                    " ON " + on.arg(name);
        return name;
    }
    QString Clauses() const { return clauses_; }

private:
    bool Used(const QString& name) const {
        // Names compare case-insensitively, so a name that differs only in case still counts as
        // taken.
        if (name.compare(base_, Qt::CaseInsensitive) == 0) return true;
        for (const auto& entry : names_)
            if (entry.second.compare(name, Qt::CaseInsensitive) == 0) return true;
        return false;
    }

    QString base_;
    QVector<std::pair<QString, QString>> names_;  // join key, name
    QString clauses_;
};

TPieces PiecesOf(const TQueryEntry& e, const QString& databaseKind, TJoins& joins) {
    TPieces p;
    if (e.field_real == QLatin1String("R")) {
        p.select = CheckedSimpleName(e.tbl) + "." + CheckedSimpleName(e.field_name);
        // Qualified like the select item: a lookup may join a table that
        // has a column of the same name.
        p.criteria = p.select;
        p.sort = p.select;
    } else if (e.field_real == QLatin1String("V")) {
        // The description's table prefix names the join it comes from.
        QString field = CheckedIdentifier(e.field_name);
        const qsizetype dot = field.indexOf(QLatin1Char('.'));
        // NameFor runs for every lookup column, even one whose field has no table prefix, so each
        // lookup's join is always added.
        const QString name = joins.NameFor(e);
        // Only a prefix that names the reference table is renamed. For example, QXUSERS.NAME
        // becomes QXUSERS_2.NAME when the join got that name; a field without a dot, or with
        // another prefix, stays as it is.
        if (dot > 0 &&
            field.left(dot).compare(CheckedSimpleName(e.ref_table), Qt::CaseInsensitive) == 0)
            field = name + field.mid(dot);
        p.criteria = field;
        p.select = p.criteria + " " + CheckedSimpleName(e.alias_sql);
        // Lookup and calculated columns sort by the alias their select item gives, instead of
        // repeating the expression.
        p.sort = e.alias_sql;
    } else {
        // "C": the dictionary's own expression for the database kind, as
        // written there.
        p.criteria = AsWrittenSql(PickFromFieldList(e.field_name, databaseKind));
        p.select = p.criteria + " " + CheckedSimpleName(e.alias_sql);
        p.sort = e.alias_sql;
    }
    return p;
}

QString CriteriaGroup(const TQueryPart& part, const TQueryColumn& column, const QString& expr) {
    QString group;
    // Each rule that SplitCommaText yields becomes one condition on expr, and the rules of one
    // column are joined with OR.
    const QStringList rules = SplitCommaText(column.criteria.trimmed());
    for (qsizetype i = 0; i < rules.size(); ++i) {
        const QString rule = rules[i].trimmed();
        const QString sql = RuleAsSql(expr, rule, column.entry.field_type);
        // A rule that does not parse stops the whole statement with EStoredQuery, naming the
        // query, column and rule, instead of dropping that condition.
        if (sql.isEmpty())
            throw EStoredQuery(
                QStringLiteral("The query \"%1\" cannot be run: the column \"%2\" has the "
                               "criterion \"%3\", which is not an operator followed by a "
                               "value of the column's type.")
                    .arg(part.queryName, column.entry.field_alas, rule));
        if (i > 0) group += " OR ";
        group += sql;
    }
    return group;
}

}  // namespace

TQueryStatement BuildQueryStatement(const TQueryPart& part, const QString& linkExpression,
                                    const QString& databaseKind, const QString& userCode) {
    TQueryStatement s;
    // With no columns and no link there is nothing to select, so the statement is returned
    // unfilled.
    if (part.columns.isEmpty() && linkExpression.isEmpty()) return s;
    const QString base = CheckedSimpleName(part.tableCode);
    TJoins joins(base);
    QString where;
    for (const TQueryColumn& column : part.columns) {
        const TPieces p = PiecesOf(column.entry, databaseKind, joins);
        s.select << p.select;
        // Each column with criteria adds one bracketed group, and groups are ANDed. For example,
        // two columns give " ( g1 ) AND (g2 )".
        if (!column.criteria.trimmed().isEmpty()) {
            where += where.isEmpty() ? " ( " : " AND (";
            where += CriteriaGroup(part, column, p.criteria) + " )";
        }
    }
    QStringList order;
    for (const TQuerySortItem& item : part.sort)
        order << PiecesOf(item.entry, databaseKind, joins).sort + (item.descending ? " DESC" : "");
    // NoColumns is decided before the link column is appended, so a part that holds only the link
    // column still counts as having no columns.
    s.NoColumns = s.select.isEmpty();
    if (!linkExpression.isEmpty()) {
        const QString link = CheckedIdentifier(linkExpression);
        // The link column is added only when it is not already an identical select item, so it is
        // never selected twice.
        if (!s.select.contains(link)) s.select << link;
    }
    s.from = base + joins.Clauses();
    // Operator phrases and the user variable are resolved once, on the assembled WHERE text.
    if (!where.isEmpty()) s.where = " WHERE " + BuildFilter(where, userCode);
    if (!order.isEmpty()) s.orderBy = " ORDER BY " + order.join(",");
    return s;
}

QString TQueryStatement::Text() const {
    return "SELECT " + select.join(",") + " FROM " + from + where + orderBy;
}

QString TQueryStatement::TextWith(const QString& condition) const {
    // The condition is ANDed after the criteria, or forms the WHERE alone when there are none.
    // ORDER BY stays last.
    const QString clause = where.isEmpty() ? " WHERE " + condition : where + " AND " + condition;
    return "SELECT " + select.join(",") + " FROM " + from + clause + orderBy;
}

QString BuildFilter(const QString& whereText, const QString& userCode) {
    // "Not Equal To" comes before "Equal To", and the "or Equal To" phrases come before "Greater
    // Than" and "Less Than", so a shorter phrase never replaces part of a longer one.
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
        // Hidden columns get no title, so there is one title per visible column, in grid order.
        if (!c.visible) continue;
        titles << TQueryTitle{c.title,
                              c.entry.alias_sql.isEmpty() ? c.entry.field_name : c.entry.alias_sql};
    }
    return titles;
}
