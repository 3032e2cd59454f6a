// Tdata: quenmail's data module. On the agent's connection it holds the
// data sets of the e-mail agent (e-mail systems, the queue of outgoing
// messages, the settings row and a scratch query) and takes call numbers;
// the system-log lines come from the agent shell.
//
//   data.Open(dsn, kind, user, password);   // through the login window
//   data.LogEvent("Email agent error - " + message);
//   qint64 call = data.NextSerialNo("l_callno");
#pragma once

#include <QString>

#include "agents/shell/agentdata.h"

namespace quenmail {

class Tdata : public TAgentData {
public:
    Tdata(const TLoginState& login, const TClock& clock);

    TOEDataSet TEmailSystems;   // qx_email, every row
    TOEDataSet TChktable;       // scratch query for single reads
    TOEDataSet TEmailOutQueue;  // qxoutmes rows waiting to be sent
    TOEDataSet TSystemParams;   // qxcontrl

    // The next number of a settings-row counter; the read and the advance
    // are one step against every other taker of the same counter.
    qint64 NextSerialNo(const QString& columnName);

protected:
    void AfterConnect() override;
};

}  // namespace quenmail
