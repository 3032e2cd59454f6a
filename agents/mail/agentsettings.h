// The settings quenmail reads once at start from the settings row: the
// minutes between passes, the three switches and the pager argument block.
//
//   TAgentSettings s = ReadAgentSettings(data.TChktable);
//   if (s.in_enable) ...
#pragma once

#include <QString>

class TOEDataSet;

namespace quenmail {

// Five texts for the paging library, each at most 50 characters (the
// initialisation command counted with the "~" it is given), except the port:
// a device path is taken whole, since a shortened one names another device.
struct TPagerBlock {
    QString number;  // telephone number of the paging service
    QString port;
    QString baud;
    QString modemInit;  // with "~" appended
    QString modemDial;
};

struct TAgentSettings {
    qint64 in_mins = 0;
    qint64 out_mins = 0;
    bool in_enable = false;
    bool out_enable = false;
    bool pg_enable = false;
    TPagerBlock pager;
};

// Runs "select * from qxcontrl" on the scratch query and reads its first row.
TAgentSettings ReadAgentSettings(TOEDataSet& scratch);

}  // namespace quenmail
