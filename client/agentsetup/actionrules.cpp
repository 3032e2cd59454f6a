/*
 * Works out which tab page edits an action type, runs the save checks over a TActionEntry, and
 * builds the SQL and placeholder text the action window uses. CheckAction builds a table of checks
 * and runs them in table order. Each check has a message, an optional page and a control name. A
 * check tied to a page runs only when the entry's type selects that page, so only the fields that
 * type uses are tested. The first failing check becomes the returned problem.
 */
#include "client/agentsetup/actionrules.h"

#include <functional>

#include "platform/odbc/dataset.h"
#include "platform/odbc/selectrows.h"

namespace {

// One save check: fails() returns true when the entry breaks the rule, and control names the
// widget to focus when it does.
struct TCheck {
    const char* message;
    const char* page;  // null: any type
    const char* control;
    std::function<bool()> fails;
};

// Whitespace counts as blank, so "  " fails the same as "".
bool Blank(const QString& s) { return s.trimmed().isEmpty(); }

}  // namespace

// Case and surrounding spaces are ignored, so " c" gives the change-data page, while an empty or
// unknown type falls through to the notify page.
QString ActionTypePage(const QString& type) {
    const QString t = type.trimmed().toUpper();
    if (t == QLatin1String("C")) return QString::fromLatin1(kChangeDataPage);
    if (t == QLatin1String("B")) return QString::fromLatin1(kPriorityPage);
    if (t == QLatin1String("D")) return QString::fromLatin1(kClosePage);
    return QString::fromLatin1(kNotifyPage);
}

TSaveCheckResult CheckAction(THdbc& db, const TActionEntry& e) {
    // Only "P" after trimming and upper-casing means pager, and with a pager the contact flag no
    // longer counts. For example, NotifyContact true, NotifyVia "P" and the other flags false
    // fails the notify check.
    const bool pager = e.NotifyVia.trimmed().toUpper() == QLatin1String("P");
    // Order matters: the first failure wins, so code and description are reported before any page
    // field. Places fails when null or when it converts to 0, and a non-numeric value converts to
    // 0 too.
    const TCheck checks[] = {
        {"Action Code cannot be left blank", nullptr, "EdCode", [&] { return Blank(e.Code); }},
        {"Action Description cannot be left blank", nullptr, "EdActDesc",
         [&] { return Blank(e.ActDesc); }},
        // A contact is notified by e-mail only.
        {"You must specify at least one person to notify", kNotifyPage, "CbNotifyAssignee",
         [&] { return !e.NotifyAssignee && !e.NotifyOpener && (pager || !e.NotifyContact); }},
        {"Invalid Reference for Notify Additional User", kNotifyPage, "NotifyUser",
         [&] { return !Blank(e.ExtraUser) && !CodeExists(db, "qxusers", "code", e.ExtraUser); }},
        {"Message subject cannot be left blank", kNotifyPage, "EdSubject",
         [&] { return Blank(e.Subject); }},
        {"Message text cannot be left blank", kNotifyPage, "MemMessage",
         [&] { return Blank(e.Message); }},
        {"Fieldname cannot be left blank", kChangeDataPage, "CallField",
         [&] { return Blank(e.Field); }},
        {"Call Priority by cannot be left blank", kPriorityPage, "RxPriorityBy",
         [&] {
             const QString by = e.PriorityBy.trimmed().toUpper();
             return by != QLatin1String("I") && by != QLatin1String("D");
         }},
        {"Number of places cannot be left blank", kPriorityPage, "EdPlaces",
         [&] { return e.Places.isNull() || e.Places.toDouble() == 0; }},
        {"Problem Resolution Text cannot be left blank", kClosePage, "MemResolution",
         [&] { return Blank(e.Resolution); }},
    };
    // Computed once, and each page check is compared with it by name.
    const QString page = ActionTypePage(e.ActType);
    for (const TCheck& c : checks) {
        // A check for another type's page is skipped, so a close action ("D") never tests Subject.
        if (c.page && page != QLatin1String(c.page)) continue;
        // A page check reports the entry's page so the window can bring it forward; a general
        // check reports no page.
        if (c.fails())
            return TSaveProblem{QString::fromLatin1(c.message), c.page ? page : QString(),
                                QString::fromLatin1(c.control)};
    }
    // Every check that applies passed.
    return std::nullopt;
}

// For example, alias " PRIORITY " gives " &PRIORITY& ", with the outer spaces part of the text.
QString FieldPlaceholder(const QString& alias) {
    return QStringLiteral(" &") + alias.trimmed() + QStringLiteral("& ");
}

void PrepareActions(TOEDataSet& rows) {
    // Rows come ordered by code, and updates are keyed on code alone.
    rows.SetSQL(QStringLiteral("select * from qx_act order by code"));
    rows.SetUpdateTarget(QStringLiteral("qx_act"), {QStringLiteral("code")});
}

void PrepareCallField(TOEDataSet& field) {
    field.SetSQL(QStringLiteral("select * from qxddflds where code = :code"));
}

QString ChangeableCallFields() {
    return QStringLiteral(
        "tbl = 'QXCALLS' and field_real = 'R' and field_type in ('C', 'N', 'D', 'T') "
        "and lower(field_name) not in ('callnumber', 'stat')");
}

QStringList CallFieldAliases(THdbc& db) {
    const TRows rows = SelectRows(
        db, QStringLiteral(
                "select field_alas from qxddflds where tbl = 'QXCALLS' order by field_alas"));
    QStringList aliases;
    // Aliases are trimmed, so padded columns give clean names.
    for (int i = 0; i < rows.Count(); ++i) aliases << rows.Value(i, 0).toString().trimmed();
    return aliases;
}
