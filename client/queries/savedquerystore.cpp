/*
 * Moves a builder model to and from the qxqryhed header and its qxqrydet column rows. SaveQuery
 * updates or inserts the header, depending on FindSavedQuery, and then deletes and rewrites every
 * column row through WriteQueryDetailRec inside one transaction. LoadQuery reads the header,
 * builds a fresh model for its tables and hands each stored row to ReadQueryDetailRec by its
 * fieldtype. FindSavedQuery limits lookups to queries that are public or owned by the user.
 */
#include "client/queries/savedquerystore.h"

#include "client/queries/buildermodel.h"
#include "client/queries/querydictionary.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"
#include "platform/odbc/statementparams.h"

namespace {

// Flags are stored as "T" or "F"; the readers compare trimmed text with "T", so any other stored
// value reads as off.
QString Flag(bool on) { return on ? QStringLiteral("T") : QStringLiteral("F"); }

// Trimmed so that blanks around a stored code or flag do not defeat the comparisons with "T", "H"
// and "D".
QString Text(const THstmt& s, int column) { return s.Column(column).toString().trimmed(); }

// One statement is prepared, bound by parameter name and executed; its THstmt ends with this
// scope.
void Run(THdbc& db, const QString& sql, const QVariantMap& params) {
    THstmt s(db);
    s.SetSQL(sql);
    SetParams(s, params);
    s.Execute();
}

QVariantMap HeaderParams(const TSavedQueryHeader& h) {
    return {{QStringLiteral("qryname"), h.qryname},
            {QStringLiteral("qryowner"), h.qryowner},
            {QStringLiteral("qrytable"), h.qrytable},
            {QStringLiteral("detailtabl"), h.detailtabl},
            {QStringLiteral("incmenu"), Flag(h.incmenu)},
            {QStringLiteral("qrypublic"), Flag(h.qrypublic)},
            {QStringLiteral("dblclick"), h.dblclick},
            {QStringLiteral("sqloveride"), Flag(h.sqloveride)},
            {QStringLiteral("sqlmaster"), h.sqlmaster},
            {QStringLiteral("sqldetail"), h.sqldetail}};
}

void InsertRow(THdbc& db, const TSavedQueryRow& r) {
    Run(db,
        QStringLiteral("insert into qxqrydet (qryname, query_fld, qryfield, fieldtype, qryfilter, "
                       "visible, sort_order, sort_type) values (:qryname, :query_fld, :qryfield, "
                       ":fieldtype, :qryfilter, :visible, :sort_order, :sort_type)"),
        {{QStringLiteral("qryname"), r.qryname},
         {QStringLiteral("query_fld"), r.query_fld},
         {QStringLiteral("qryfield"), r.qryfield},
         {QStringLiteral("fieldtype"), r.fieldtype},
         {QStringLiteral("qryfilter"), r.qryfilter},
         {QStringLiteral("visible"), r.visible},
         {QStringLiteral("sort_order"), r.sort_order},
         {QStringLiteral("sort_type"), r.sort_type}});
}

}  // namespace

TSavedQueryRow WriteQueryDetailRec(const QString& name, const TBuilderPart& part, int index,
                                   const QString& fieldType) {
    const TBuilderColumn& c = part.columns[index];
    TSavedQueryRow r;
    r.qryname = name;
    // Joins the query's name and the column's code with no separator, e.g. "Open calls" and "PRIO"
    // give "Open callsPRIO".
    r.query_fld = name + c.code;
    r.qryfield = c.code;
    r.fieldtype = fieldType;
    r.qryfilter = c.criteria;
    // Only the builder's "YES" stores "T"; any other visible text stores "F".
    r.visible = Flag(c.visible == QLatin1String("YES"));
    // The column's trimmed alias is looked up in the sorted list. Index 0 stores sort_order 1,
    // with the first letter of the direction at that index ("A" or "D"). A missing direction gives
    // an empty sort_type. An unsorted column keeps a null sort_order and stores " ".
    const int p = static_cast<int>(part.sort.sorted.items.indexOf(c.alias.trimmed()));
    if (p >= 0) {
        r.sort_order = p + 1;
        r.sort_type = part.sort.directions.value(p).left(1);
    } else {
        r.sort_type = QStringLiteral(" ");
    }
    return r;
}

void ReadQueryDetailRec(TBuilderPart& part, const TQueryTable& table, const TSavedQueryRow& row) {
    // A code that is not among the table's entries drops the row, its sort place included.
    const TQueryEntry* entry = table.ColumnByCode(row.qryfield.trimmed());
    if (!entry) return;
    part.columns << TBuilderColumn{
        entry->field_alas, row.qryfilter,
        row.visible.trimmed() == QLatin1String("T") ? QStringLiteral("YES") : QStringLiteral("NO"),
        row.qryfield.trimmed()};
    // A part sorts at most by every entry of its table: a position past
    // that (or no number at all) leaves the column unsorted.
    bool number = false;
    const double stored = row.sort_order.toDouble(&number);
    // With 5 entries, 2.7 passes and truncates to position 2 while 6 is refused. Writing !(stored
    // >= 1) also refuses NaN.
    if (!number || !(stored >= 1) || stored >= double(table.entries.size()) + 1) return;
    const int position = static_cast<int>(stored);
    // Padding with " " lets positions arrive in any order: a position-3 row read first gives [" ",
    // " ", alias], and a later position-1 row fills the first slot. Both lists are padded
    // separately because either may already be longer.
    TSortLists& s = part.sort;
    while (s.sorted.Count() < position) s.sorted.Append(QStringLiteral(" "));
    while (s.directions.size() < position) s.directions << QStringLiteral(" ");
    s.sorted.items[position - 1] = entry->field_alas;
    // A type other than "A" or "D" leaves the slot's direction as it was, either the " " padding
    // or what an earlier row put there.
    const QString type = row.sort_type.trimmed();
    if (type == QLatin1String("A")) s.directions[position - 1] = kAscending;
    if (type == QLatin1String("D")) s.directions[position - 1] = kDescending;
}

std::optional<TSavedQueryHeader> FindSavedQuery(THdbc& db, const QString& userCode,
                                                const QString& name) {
    // Only the first fetched row is used. qryname, sqlmaster and sqldetail are kept untrimmed,
    // while the other text columns are trimmed.
    THstmt s(db);
    s.SetSQL(QStringLiteral(
        "select qryname, qryowner, qrytable, detailtabl, incmenu, qrypublic, dblclick, "
        "sqloveride, sqlmaster, sqldetail from qxqryhed where qryname = :qryname and "
        "(qrypublic = 'T' or qryowner = :qryowner)"));
    SetParams(s, {{QStringLiteral("qryname"), name}, {QStringLiteral("qryowner"), userCode}});
    s.Execute();
    if (!s.Fetch()) return std::nullopt;
    TSavedQueryHeader h;
    h.qryname = s.Column(0).toString();
    h.qryowner = Text(s, 1);
    h.qrytable = Text(s, 2);
    h.detailtabl = Text(s, 3);
    h.incmenu = Text(s, 4) == QLatin1String("T");
    h.qrypublic = Text(s, 5) == QLatin1String("T");
    // A dblclick that is not a number reads as 0.
    h.dblclick = s.Column(6).toInt();
    h.sqloveride = Text(s, 7) == QLatin1String("T");
    h.sqlmaster = s.Column(8).toString();
    h.sqldetail = s.Column(9).toString();
    return h;
}

void SaveQuery(THdbc& db, const QString& userCode, const TSavedQueryHeader& header,
               const TBuilderModel& model) {
    // Commit is reached only when every statement below succeeded; an exception from any of them
    // leaves this scope without it.
    TTransaction transaction(db);
    TSavedQueryHeader h = header;
    // The header's tables come from the model rather than from the caller's header, so the stored
    // tables match the stored column rows.
    h.detailtabl = model.detailTable;
    h.qrytable = model.table;
    const auto existing = FindSavedQuery(db, userCode, header.qryname);
    if (existing) {
        // An existing query keeps its owner, and an empty stored owner becomes the saving user.
        h.qryowner = existing->qryowner.isEmpty() ? userCode : existing->qryowner;
        Run(db,
            QStringLiteral(
                "update qxqryhed set qryowner = :qryowner, qrytable = :qrytable, "
                "detailtabl = :detailtabl, incmenu = :incmenu, qrypublic = :qrypublic, "
                "dblclick = :dblclick, sqloveride = :sqloveride, sqlmaster = :sqlmaster, "
                "sqldetail = :sqldetail where qryname = :qryname"),
            HeaderParams(h));
    } else {
        h.qryowner = userCode;
        Run(db,
            QStringLiteral("insert into qxqryhed (qryname, qryowner, qrytable, detailtabl, "
                           "incmenu, qrypublic, dblclick, sqloveride, sqlmaster, sqldetail) "
                           "values (:qryname, :qryowner, :qrytable, :detailtabl, :incmenu, "
                           ":qrypublic, :dblclick, :sqloveride, :sqlmaster, :sqldetail)"),
            HeaderParams(h));
    }
    // Every row of the name is deleted before the base ("H") rows are written, then the detail
    // ("D") rows when the model has a detail part. A column removed in the builder therefore
    // leaves no row.
    Run(db, QStringLiteral("delete from qxqrydet where qryname = :qryname"),
        {{QStringLiteral("qryname"), h.qryname}});
    for (int i = 0; i < model.base.columns.size(); ++i)
        InsertRow(db, WriteQueryDetailRec(h.qryname, model.base, i, QStringLiteral("H")));
    if (model.HasDetail())
        for (int i = 0; i < model.detail.columns.size(); ++i)
            InsertRow(db, WriteQueryDetailRec(h.qryname, model.detail, i, QStringLiteral("D")));
    transaction.Commit();
}

std::optional<TSavedQueryHeader> LoadQuery(THdbc& db, const QString& userCode, const QString& name,
                                           TBuilderModel& model) {
    const auto header = FindSavedQuery(db, userCode, name);
    if (!header) return std::nullopt;
    // The query is built in `loaded` and copied into `model` only at the end, so an exception from
    // ReadQueryTable or a fetch leaves the caller's model as it was.
    TBuilderModel loaded;
    loaded.ChangeTable(header->qrytable);
    // An empty detailtabl means no detail part: the detail table is not read and "D" rows are
    // skipped below.
    loaded.SetDetail(!header->detailtabl.isEmpty(), header->detailtabl);
    const TQueryTable base = ReadQueryTable(db, loaded.table);
    const TQueryTable detail =
        loaded.HasDetail() ? ReadQueryTable(db, loaded.detailTable) : TQueryTable();
    THstmt s(db);
    s.SetSQL(
        QStringLiteral("select qryname, query_fld, qryfield, fieldtype, qryfilter, visible, "
                       "sort_order, sort_type from qxqrydet where qryname = :qryname"));
    SetParams(s, {{QStringLiteral("qryname"), name}});
    s.Execute();
    while (s.Fetch()) {
        // sort_order stays a raw QVariant, so a NULL position is refused by ReadQueryDetailRec's
        // checks. Rows come in database order, and the padding there makes their arrival order
        // irrelevant to sort positions.
        TSavedQueryRow r{s.Column(0).toString(),
                         s.Column(1).toString(),
                         Text(s, 2),
                         Text(s, 3),
                         s.Column(4).toString(),
                         Text(s, 5),
                         s.Column(6),
                         s.Column(7).toString()};
        if (r.fieldtype == QLatin1String("H")) ReadQueryDetailRec(loaded.base, base, r);
        if (r.fieldtype == QLatin1String("D") && loaded.HasDetail())
            ReadQueryDetailRec(loaded.detail, detail, r);
    }
    model = loaded;
    return header;
}

void DeleteQuery(THdbc& db, const QString& name) {
    TTransaction transaction(db);
    const QVariantMap params = {{QStringLiteral("qryname"), name}};
    // Column rows are deleted before the header, both inside the one transaction.
    Run(db, QStringLiteral("delete from qxqrydet where qryname = :qryname"), params);
    Run(db, QStringLiteral("delete from qxqryhed where qryname = :qryname"), params);
    transaction.Commit();
}
