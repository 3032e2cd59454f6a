// Tdata: quenmail's data module. It holds the program's one connection and
// the data sets of the e-mail agent (users, e-mail systems, the queue of
// outgoing messages, the settings row and a scratch query), and writes the
// agent's system-log lines and takes call numbers.
//
//   data.Open(dsn, kind, user, password);   // through the login window
//   data.LogEvent("Email agent error - " + message);
//   qint64 call = data.NextSerialNo("l_callno");
#pragma once

#include <QString>

#include "framework/datamodulebase.h"
#include "framework/loginstate.h"

namespace quenmail {

class TAgentClock;

class Tdata : public TDataModuleBase {
public:
    Tdata(const TLoginState& login, const TAgentClock& clock);

    TOEDataSet TEmailSystems;   // qx_email, every row
    TOEDataSet TChktable;       // scratch query for single reads
    TOEDataSet TEmailOutQueue;  // qxoutmes rows waiting to be sent
    TOEDataSet TSystemParams;   // qxcontrl

    // One qxsyslog line at the agent's time for the logged-in user; the text
    // is cut to 80 characters and travels as a parameter. A line that cannot
    // be written is reported on the standard error instead, never raised.
    void LogEvent(const QString& text);
    // The next number of a settings-row counter; the read and the advance
    // are one step against every other taker of the same counter.
    qint64 NextSerialNo(const QString& columnName);

protected:
    void AfterConnect() override;

private:
    const TLoginState& login_;
    const TAgentClock& clock_;
};

}  // namespace quenmail
