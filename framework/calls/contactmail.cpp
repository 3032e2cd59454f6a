/*
 * Finds one contact's e-mail notice by joining the contact at its client to its e-mail system. The
 * notice kind chooses between the action columns and the closure columns. A contact with no
 * address, no matching system, or an option other than "A" or "O" yields the default: "N", with
 * empty code and text.
 */
#include "framework/calls/contactmail.h"

#include "platform/odbc/hdbc.h"
#include "platform/odbc/hstmt.h"

TContactMail ReadContactMail(THdbc& db, const QString& contactCode, const QString& clientCode,
                             TContactMail::TNotice notice) {
    const bool action = notice == TContactMail::TNotice::Action;
    // Both column names come from fixed pairs, so the arg() calls put no caller text into the SQL.
    const QString option = action ? QStringLiteral("act_email") : QStringLiteral("cls_email");
    const QString text = action ? QStringLiteral("act_text") : QStringLiteral("cls_text");
    THstmt s(db);
    s.SetSQL(
        QStringLiteral(
            "select qxclicon.clpercode, qx_email.%1, qx_email.%2 from qxclicon "
            "inner join qx_email on rtrim(ltrim(qx_email.code)) = rtrim(ltrim(qxclicon.email_sys)) "
            "where rtrim(ltrim(qxclicon.clpercode)) = :contact "
            "and rtrim(ltrim(qxclicon.cl_code)) = :client "
            "and qxclicon.email is not null and rtrim(ltrim(qxclicon.email)) <> ''")
            .arg(option, text));
    s.ParamByName(QStringLiteral("contact")) = contactCode;
    s.ParamByName(QStringLiteral("client")) = clientCode;
    s.Execute();
    TContactMail mail;
    // Only the first matching row is used.
    if (!s.Fetch()) return mail;
    const QString value = s.Column(1).toString().trimmed().toUpper();
    // The option is compared trimmed and uppercased, so "a" counts as "A".
    if (value != QLatin1String("A") && value != QLatin1String("O")) return mail;
    mail.Option = value;
    // The code is kept untrimmed, exactly as stored in qxclicon.
    mail.ContactCode = s.Column(0).toString();
    mail.Text = s.Column(2).toString();
    return mail;
}
