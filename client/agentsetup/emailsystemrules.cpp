/*
 * Checks an e-mail system entry before it is saved. The checks run in a fixed order, and the first
 * one that fails is returned as a problem naming its message, tab page and control; if all pass,
 * no problem is returned. Each check is a lambda that only runs when the loop reaches it, so the
 * database lookups after a failed check never run. Checks that apply only to incoming mail are
 * wrapped so that they pass at once for an outgoing-only system. The file also points the window's
 * data set at qx_email, keyed by code.
 */
#include "client/agentsetup/emailsystemrules.h"

#include <functional>

#include "platform/odbc/dataset.h"
#include "platform/odbc/selectvalue.h"

namespace {

// One save check: fails returns true when the entry breaks the rule, and the three Latin-1 strings
// become the problem's message, page and control.
struct TCheck {
    const char* message;
    const char* page;
    const char* control;
    std::function<bool()> fails;
};

// A value of spaces only counts as blank, so "  " fails the required-field checks.
bool Blank(const QString& s) { return s.trimmed().isEmpty(); }

// Whether `minor` is a minor type of the major type `major`.
bool MinorOfMajor(THdbc& db, const QString& major, const QString& minor) {
    // If either side is blank, the minor does not count as a minor of the major, so an incoming
    // system with no minor type fails its check.
    if (Blank(major) || Blank(minor)) return false;
    // The minor must be a qxptminr row whose code is the minor and whose maj_code is the major;
    // both values go in trimmed, as parameters.
    return SelectValue(db,
                       QStringLiteral("select count(*) from qxptminr where code = :minor and "
                                      "maj_code = :major"),
                       {{QStringLiteral("minor"), minor.trimmed()},
                        {QStringLiteral("major"), major.trimmed()}})
               .toInt() > 0;
}

}  // namespace

TSaveCheckResult CheckEmailSystem(THdbc& db, const TEmailSystemEntry& e) {
    // Builds a check that fails when code is not a key of table. code is captured by reference, so
    // the entry's field is read when the check runs. CodeExists returns false for a blank code, so
    // a blank default fails.
    const auto missing = [&db](const char* table, const QString& code) {
        return [&db, table, &code] { return !CodeExists(db, table, "code", code); };
    };
    // && short-circuits, so for an entry that is not incoming the wrapped test, and any query in
    // it, never runs.
    const auto incoming = [&e](std::function<bool()> test) {
        return [&e, test] { return e.Incoming && test(); };
    };
    const TCheck checks[] = {
        {"Email System Code cannot be left blank", kEmailDetailsPage, "EdCode",
         [&] { return Blank(e.Code); }},
        {"Email System Description cannot be left blank", kEmailDetailsPage, "EdSysDesc",
         [&] { return Blank(e.SysDesc); }},
        {"Email System User ID cannot be left blank", kEmailDetailsPage, "EdUserID",
         [&] { return Blank(e.UserId); }},
        {"Invalid Reference for Default Open By", kEmailIncomingPage, "DefOpenBy",
         incoming(missing("qxusers", e.OpenBy))},
        {"Invalid Reference for Default Assigned To", kEmailIncomingPage, "DefAssign",
         incoming(missing("qxusers", e.AssignTo))},
        {"Invalid Reference for Default Severity", kEmailIncomingPage, "DefSever",
         incoming(missing("qxsevrtp", e.Severity))},
        {"Invalid Reference for Default Major Type", kEmailIncomingPage, "DefMajor",
         incoming(missing("qxptmajr", e.Major))},
        {"Invalid Reference for Default Minor Type", kEmailIncomingPage, "DefMinor",
         incoming([&] { return !MinorOfMajor(db, e.Major, e.Minor); })},
        {"Attachment directory cannot be left blank", kEmailIncomingPage, "EdAttachDir",
         incoming([&] { return Blank(e.AttachDir); })},
    };
    // The checks stop at the first failure: an entry with a blank code and an unknown severity
    // reports only the code.
    for (const TCheck& c : checks)
        if (c.fails())
            return TSaveProblem{QString::fromLatin1(c.message), QString::fromLatin1(c.page),
                                QString::fromLatin1(c.control)};
    // No problem means the save may go ahead.
    return std::nullopt;
}

void PrepareEmailSystems(TOEDataSet& rows) {
    rows.SetSQL(QStringLiteral("select * from qx_email order by code"));
    rows.SetUpdateTarget(QStringLiteral("qx_email"), {QStringLiteral("code")});
}
