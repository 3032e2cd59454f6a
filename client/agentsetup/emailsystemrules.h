// The save checks of an e-mail system (a qx_email row), run in order; the
// first that fails refuses the save. A system used for incoming mail needs
// default users, severity and call types that exist (the minor type one of
// the major type's), and an attachment directory; one used only for
// outgoing mail needs none of them. The window browses and edits the
// systems by code.
//
//   TEmailSystemEntry e{.Code = "MAIN", .SysDesc = "Main", .UserId = "help"};
//   if (auto p = CheckEmailSystem(db, e)) ShowPageAndFocus(p->Page, p->Control, p->Message);
#pragma once

#include "client/agentsetup/saveproblem.h"

class TOEDataSet;

struct TEmailSystemEntry {
    QString Code;
    QString SysDesc;
    QString UserId;
    bool Incoming = false;
    QString OpenBy;
    QString AssignTo;
    QString Severity;
    QString Major;
    QString Minor;
    QString AttachDir;
};

// Tab pages of the window, by object name.
inline constexpr const char* kEmailDetailsPage = "tsDetails";
inline constexpr const char* kEmailIncomingPage = "tsIncoming";
inline constexpr const char* kEmailOutgoingPage = "tsOutgoing";

TSaveCheckResult CheckEmailSystem(THdbc& db, const TEmailSystemEntry& entry);

// Sets the window's data set up on qx_email, by code.
void PrepareEmailSystems(TOEDataSet& rows);
