#include "framework/calls/closurefacts.h"

#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"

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
        s.ParamByName(QStringLiteral("call")) = static_cast<qint64>(callNumber);
        s.Execute();
        if (!s.Fetch()) return facts;
        facts.ProblemDescription = s.Column(0).toString();
        facts.TypeMajor = s.Column(1).toString().trimmed();
        facts.TypeMinor = s.Column(2).toString().trimmed();
        facts.ContactCode = s.Column(3).toString().trimmed();
        facts.ClientCode = s.Column(4).toString().trimmed();
    }
    if (facts.ContactCode.isEmpty()) return facts;

    // The contact is the call's contact at the call's client; its e-mail
    // system says whether the client hears of the closure.
    THstmt s(db);
    s.SetSQL(QStringLiteral(
        "select qxclicon.clpercode, qx_email.cls_email, qx_email.cls_text from qxclicon "
        "inner join qx_email on rtrim(ltrim(qx_email.code)) = rtrim(ltrim(qxclicon.email_sys)) "
        "where rtrim(ltrim(qxclicon.clpercode)) = :contact and rtrim(ltrim(qxclicon.cl_code)) "
        "= :client "
        "and qxclicon.email is not null and rtrim(ltrim(qxclicon.email)) <> ''"));
    s.ParamByName(QStringLiteral("contact")) = facts.ContactCode;
    s.ParamByName(QStringLiteral("client")) = facts.ClientCode;
    s.Execute();
    if (s.Fetch()) {
        const QString option = s.Column(1).toString().trimmed().toUpper();
        if (option == QLatin1String("A") || option == QLatin1String("O")) {
            facts.EmailOption = option;
            facts.ContactCode = s.Column(0).toString();  // as stored, for the queue's own look-up
            facts.ClosureText = s.Column(2).toString();
        }
    }
    return facts;
}
