#include "client/tips/quenrixtips.h"

// The order here is the order in which the tips are shown, since the chosen options pick no random
// tip. Neighbouring string literals inside one QStringLiteral join into a single tip, so each
// entry is one tip. The tags used are only H2, BR, B and I, which IsHtmlTag can match by name.
QStringList QuenrixTips() {
    return {
        QStringLiteral("<H2>New calls</H2><BR>Choose <B>Call Centre | New Call</B> to log a "
                       "call straight away; the call window opens ready for the caller's "
                       "details."),
        QStringLiteral("<H2>Your work at a glance</H2><BR>The <B>task bar</B> on the left lists "
                       "your open calls, the open actions you hold on other calls, your change "
                       "projects and your purchase requests. Click an entry to open it."),
        QStringLiteral("<H2>Availability</H2><BR>Use <B>You! | Toggle Availability</B> to stop or "
                       "start accepting calls. The status bar shows whether you are "
                       "<I>available</I>."),
        QStringLiteral("<H2>Saved queries</H2><BR>Queries you save in the <B>Query Builder</B> "
                       "appear in the <B>Queries</B> menu and as buttons on the tool bar."),
        QStringLiteral("<H2>Bookmarks</H2><BR>Mark a call you will come back to with "
                       "<B>Call Centre | BookMark Call</B>; <B>BookMarks</B> lists them all."),
        QStringLiteral("<H2>Knowledge base</H2><BR>Before you solve a problem again, look in "
                       "<B>Call Centre | Knowledgebase</B> for <I>standard problems</I> and "
                       "<I>standard resolutions</I>."),
        QStringLiteral("<H2>Similar calls</H2><BR>The call window can show <B>similar calls</B>: "
                       "calls of the same client or type that may already hold the answer."),
        QStringLiteral("<H2>Change management</H2><BR>A call that needs planned work can open a "
                       "new <B>change management project</B>, or be linked to one that exists."),
        QStringLiteral("<H2>Resources</H2><BR>Record the equipment of your clients under "
                       "<B>Resources</B> and assign it, so that every call shows what the "
                       "caller uses."),
        QStringLiteral("<H2>Your tool bar</H2><BR>Choose <B>You! | Toolbar | Setup Toolbar</B> to "
                       "show, hide and order buttons, and <B>Save Toolbar Layout</B> to keep "
                       "them."),
        QStringLiteral("<H2>Reports</H2><BR><B>Reporting | Dashboard</B> gives a live picture "
                       "of open calls; <B>Reports</B> prints the detail."),
        QStringLiteral("<H2>These tips</H2><BR>Untick <I>Show this dialog box next time</I> to "
                       "start without tips; <B>You! | Show Tips at Startup</B> brings them "
                       "back."),
    };
}

// Compared with DefaultTipsOptions, Help and Print are left out. Neither random flag is set, so
// TTipCycle starts at the active index and steps in order. ofShowAtStart ticks the show-next-time
// box.
TTipsOptions QuenrixTipsOptions() {
    return TTipsOption::ofShowAtStart | TTipsOption::ofShowBtnNext |
           TTipsOption::ofShowBtnPrevious | TTipsOption::ofShowBtnEdit |
           TTipsOption::ofShowCBNextTime | TTipsOption::ofShowFrame | TTipsOption::ofShow3DBorders;
}
