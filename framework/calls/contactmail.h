// The e-mail a call's contact gets of a call's actions and of its closure:
// the option of the contact's e-mail system and its text. A contact without
// an address or e-mail system gets none.
//
//   const TContactMail mail =
//       ReadContactMail(db, "SMITH", "ACME", TContactMail::TNotice::Closure);
//   if (mail.Option == "A") QueueOutgoingMessage(..., mail.Text, ...);
#pragma once

#include <QString>

class THdbc;

struct TContactMail {
    enum class TNotice { Action, Closure };
    // "A" always mail, "O" the operator chooses, "N" never.
    QString Option = QStringLiteral("N");
    // The contact's code as stored in qxclicon; empty when the option is "N".
    QString ContactCode;
    QString Text;
};

// The contact contactCode at the client clientCode (both compared trimmed).
TContactMail ReadContactMail(THdbc& db, const QString& contactCode, const QString& clientCode,
                             TContactMail::TNotice notice);
