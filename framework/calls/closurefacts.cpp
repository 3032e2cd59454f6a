/*
 * Reads what closing a call needs to know: the two knowledge-base options from the settings row,
 * each reduced to "A", "P" or "N", and the call's problem, types, client and contact. It then
 * reads the contact's closure e-mail option and text through ReadContactMail. ReadCallClosureFacts
 * returns its defaults early when the call is missing or has no contact.
 */
#include "framework/calls/closurefacts.h"

#include "framework/calls/contactmail.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"

// The value is trimmed and uppercased first, so " a" gives "A"; a blank or any other value gives
// "N".
QString KnowledgeBaseOption(const QString& value) {
    const QString v = value.trimmed().toUpper();
    if (v == QLatin1String("A") || v == QLatin1String("P")) return v;
    return QStringLiteral("N");
}

TKnowledgeBaseOptions ReadKnowledgeBaseOptions(THdbc& db) {
    TKnowledgeBaseOptions options;
    THstmt s(db);
    s.SetSQL(QStringLiteral("select calls_sprb, calls_srsl from qxcontrl"));
    s.Execute();
    // Only the first qxcontrl row is read; with no row both options stay "N".
    if (s.Fetch()) {
        options.Problem = KnowledgeBaseOption(s.Column(0).toString());
        options.Resolution = KnowledgeBaseOption(s.Column(1).toString());
    }
    return options;
}

TCallClosureFacts ReadCallClosureFacts(THdbc& db, double callNumber) {
    TCallClosureFacts facts;
    {
        THstmt s(db);
        s.SetSQL(
            QStringLiteral("select probdesc, typemajr, typeminr, clper_co, client_co from qxcalls "
                           "where callnumber = :call"));
        // The call number goes in as a whole number, so any fraction is dropped.
        s.ParamByName(QStringLiteral("call")) = static_cast<qint64>(callNumber);
        s.Execute();
        if (!s.Fetch()) return facts;
        facts.ProblemDescription = s.Column(0).toString();
        facts.TypeMajor = s.Column(1).toString().trimmed();
        facts.TypeMinor = s.Column(2).toString().trimmed();
        facts.ContactCode = s.Column(3).toString().trimmed();
        facts.ClientCode = s.Column(4).toString().trimmed();
    }
    // Without a contact no e-mail is looked up, and EmailOption stays "N".
    if (facts.ContactCode.isEmpty()) return facts;

    // The contact's e-mail system says whether the client hears of the closure.
    const TContactMail mail =
        ReadContactMail(db, facts.ContactCode, facts.ClientCode, TContactMail::TNotice::Closure);
    // With "N", the contact code stays as read from qxcalls (trimmed) and ClosureText stays empty.
    if (mail.Option != QLatin1String("N")) {
        facts.EmailOption = mail.Option;
        facts.ContactCode = mail.ContactCode;  // as stored, for the queue's own look-up
        facts.ClosureText = mail.Text;
    }
    return facts;
}
