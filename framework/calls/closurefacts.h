// What closing a call needs to know of the call and of the settings row: the
// problem and types for the knowledge base, and the contact and text of the
// closure e-mail.
//
//   const TCallClosureFacts facts = ReadCallClosureFacts(db, 1000);
//   if (facts.EmailOption == "A") request.QueueClosureMail = true;
#pragma once

#include <QString>

class THdbc;

struct TCallClosureFacts {
    QString ProblemDescription;
    QString TypeMajor;
    QString TypeMinor;
    QString ClientCode;
    // The call's contact; as stored in qxclicon when it has a closure option.
    QString ContactCode;
    // The contact's e-mail system's closure option: "A" always mail, "O"
    // the operator chooses, "N" never (also without an address or system).
    QString EmailOption = QStringLiteral("N");
    QString ClosureText;
};

// Empty facts (option "N") for a call that does not exist.
TCallClosureFacts ReadCallClosureFacts(THdbc& db, double callNumber);

// qxcontrl.calls_sprb and calls_srsl: "A" always add, "N" never, "P" let the
// user choose. Anything else counts as "N".
struct TKnowledgeBaseOptions {
    QString Problem = QStringLiteral("N");
    QString Resolution = QStringLiteral("N");
};
TKnowledgeBaseOptions ReadKnowledgeBaseOptions(THdbc& db);
// "A", "P" or "N" for a stored option.
QString KnowledgeBaseOption(const QString& value);
