/*
 * Reads and saves report filters. The filter rows of qx_repfl are joined to their field dictionary
 * entries in qxddflds to build TFilterField values. They are also read as and written from the
 * text labels of a definition grid. Saving rewrites the report's and/or and where flags and
 * replaces all of its filter rows inside one transaction.
 */
#include "client/reports/filterfields.h"

#include <QStringList>

#include "client/reports/rowtext.h"
#include "platform/odbc/exec.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/selectrows.h"
#include "platform/odbc/selectvalue.h"

namespace {

// Returns the first character, or otherwise when the string is empty. For example, "Range" gives
// 'R' and "" gives the default.
QChar Letter(const QString& s, QChar otherwise) { return s.isEmpty() ? otherwise : s.at(0); }

}  // namespace

QString TFilterField::Reference() const {
    // For example, Table "T" and FieldName "F" give "{T.F}".
    return QLatin1Char('{') + Table + QLatin1Char('.') + FieldName + QLatin1Char('}');
}

QString TFilterField::Caption() const {
    // Any Condition other than 'I' reads " is not ". Alias "Priority" with Condition 'N' and Type
    // 'R' gives "Priority is not between", and with Type 'S' gives "Priority is not ".
    const QString prefix =
        Condition == QLatin1Char('I') ? QStringLiteral(" is ") : QStringLiteral(" is not ");
    return Alias + prefix + (Type == QLatin1Char('R') ? QStringLiteral("between") : QString());
}

QList<TFilterField> ReadFilterFields(THdbc& db, const QString& reportCode) {
    const TRows rows = SelectRows(
        db,
        QStringLiteral("select distinct flt_seq, flt_field, flt_type, flt_cond from qx_repfl "
                       "where repcode = :code order by flt_seq"),
        {{QStringLiteral("code"), reportCode.trimmed()}});
    QList<TFilterField> out;
    for (int i = 0; i < rows.Count(); ++i) {
        const QString alias = rows.Value(i, QStringLiteral("flt_field")).toString();
        // One dictionary query per filter row. A filter whose alias has no dictionary entry is
        // dropped; with several entries, the first by tbl then code is used.
        const TRows dict = SelectRows(
            db,
            QStringLiteral("select code, tbl, field_name, field_alas, field_type, ref_table "
                           "from qxddflds where field_alas = :alias order by tbl, code"),
            {{QStringLiteral("alias"), alias.trimmed()}});
        if (dict.IsEmpty()) continue;
        TFilterField f;
        // A blank condition counts as 'I' and a blank type as 'S'.
        f.Condition = Letter(RowText(rows, i, "flt_cond"), QLatin1Char('I'));
        f.Type = Letter(RowText(rows, i, "flt_type"), QLatin1Char('S'));
        f.Alias = RowText(dict, 0, "field_alas");
        f.Code = RowText(dict, 0, "code");
        f.Table = RowText(dict, 0, "tbl");
        f.FieldName = RowText(dict, 0, "field_name");
        f.FieldType = Letter(RowText(dict, 0, "field_type"), QLatin1Char(' '));
        f.RefTable = RowText(dict, 0, "ref_table");
        // True only for a non-empty ref_table that has a row in qxddtabl.
        f.RefTableKnown =
            !f.RefTable.isEmpty() &&
            SelectValue(db, QStringLiteral("select count(*) from qxddtabl where code = :code"),
                        {{QStringLiteral("code"), f.RefTable}})
                    .toInt() > 0;
        out << f;
    }
    return out;
}

QList<TFilterDefinitionRow> ReadFilterDefinition(THdbc& db, const QString& reportCode) {
    const TRows rows =
        SelectRows(db,
                   QStringLiteral("select flt_field, flt_type, flt_cond from qx_repfl "
                                  "where repcode = :code order by flt_seq"),
                   {{QStringLiteral("code"), reportCode.trimmed()}});
    QList<TFilterDefinitionRow> out;
    // Type "R" reads "Range of Values" and anything else "Single Value"; criteria "I" reads "IS"
    // and anything else "IS NOT". SaveReportFilter maps these labels back.
    for (int i = 0; i < rows.Count(); ++i)
        out.append({RowText(rows, i, "flt_field"),
                    RowText(rows, i, "flt_type") == QLatin1String("R")
                        ? QStringLiteral("Range of Values")
                        : QStringLiteral("Single Value"),
                    RowText(rows, i, "flt_cond") == QLatin1String("I") ? QStringLiteral("IS")
                                                                       : QStringLiteral("IS NOT")});
    return out;
}

void SaveReportFilter(THdbc& db, const QString& reportCode, const QString& groupCode,
                      const QString& allAny, const QString& replaceAppend,
                      const QList<TFilterDefinitionRow>& rows) {
    const QString code = reportCode.trimmed();
    TTransaction transaction(db);
    // "All" is stored as A and anything else as O; "Replace" is stored as R and anything else as
    // A.
    Exec(db,
         QStringLiteral("update qx_reps set rf_andor = :andor, rf_whr_ar = :whrar "
                        "where code = :code and repgr_code = :grp"),
         {{QStringLiteral("andor"),
           allAny == QLatin1String("All") ? QStringLiteral("A") : QStringLiteral("O")},
          {QStringLiteral("whrar"),
           replaceAppend == QLatin1String("Replace") ? QStringLiteral("R") : QStringLiteral("A")},
          {QStringLiteral("code"), code},
          {QStringLiteral("grp"), groupCode.trimmed()}});
    // All existing filter rows of the report are deleted, and the grid's rows are inserted in
    // their place.
    Exec(db, QStringLiteral("delete from qx_repfl where repcode = :code"),
         {{QStringLiteral("code"), code}});
    // flt_seq is the grid position plus one, so blank rows leave gaps. For example, rows a, blank,
    // b are stored with sequence 1 and 3.
    for (int i = 0; i < rows.size(); ++i) {
        const TFilterDefinitionRow& r = rows.at(i);
        if (r.Field.trimmed().isEmpty()) continue;
        Exec(db,
             QStringLiteral("insert into qx_repfl (repcode, flt_seq, flt_field, flt_type, "
                            "flt_cond, def_val1, def_val2) values (:code, :seq, :field, :type, "
                            ":cond, '', '')"),
             {{QStringLiteral("code"), code},
              {QStringLiteral("seq"), i + 1},
              {QStringLiteral("field"), r.Field.trimmed()},
              {QStringLiteral("type"), r.Type == QLatin1String("Range of Values")
                                           ? QStringLiteral("R")
                                           : QStringLiteral("S")},
              {QStringLiteral("cond"),
               r.Criteria == QLatin1String("IS NOT") ? QStringLiteral("N") : QStringLiteral("I")}});
    }
    // The commit comes only after the update, the delete and every insert.
    transaction.Commit();
}

QList<TDictionaryTable> ReadDictionaryTables(THdbc& db) {
    return ReadCodeTexts(db,
                         QStringLiteral("select code, tabldesc from qxddtabl order by tabldesc"));
}

QStringList ReadStoredFieldAliases(THdbc& db, const QString& tableCode) {
    // Only fields marked 'R' in field_real are listed, in alias order.
    const TRows r = SelectRows(db,
                               QStringLiteral("select field_alas from qxddflds where field_real = "
                                              "'R' and tbl = :tbl order by field_alas"),
                               {{QStringLiteral("tbl"), tableCode.trimmed()}});
    QStringList out;
    for (int i = 0; i < r.Count(); ++i) out << RowText(r, i, "field_alas");
    return out;
}
