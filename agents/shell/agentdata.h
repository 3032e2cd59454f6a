// TAgentData: the base of an agent's data module. It holds the program's one
// connection (Hdbc1, from TDataModuleBase) and writes the agent's
// system-log lines at the agent's clock for the logged-in user. An agent
// derives its own module with its data sets.
//
//   class Tdata : public TAgentData {
//   public:
//       Tdata(const TLoginState& login, const TClock& clock)
//           : TAgentData(login, clock, "qxescal") {}
//   };
//   data.LogEvent("Escl Agent Error - " + message);
#pragma once

#include <QString>

#include "framework/login/datamodulebase.h"

class TClock;
struct TLoginState;

class TAgentData : public TDataModuleBase {
public:
    // `program` names the agent on the standard error.
    TAgentData(const TLoginState& login, const TClock& clock, const QString& program);

    // One qxsyslog line at the agent's time for the logged-in user (before
    // the login is accepted, for the user it was opened with); the text is cut to
    // LogTextLength characters (0: not cut) and travels as a parameter. A
    // line that cannot be written is reported on the standard error instead,
    // never raised: false then.
    bool LogEvent(const QString& text);
    int LogTextLength = 80;

    const TLoginState& Login() const { return login_; }
    const TClock& Clock() const { return clock_; }
    QString Program() const { return program_; }

private:
    const TLoginState& login_;
    const TClock& clock_;
    QString program_;
};
