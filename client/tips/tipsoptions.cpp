/*
 * Gives the stock option set and the stock texts for the tips windows.
 */
#include "client/tips/tipsoptions.h"

TTipsOptions DefaultTipsOptions() {
    // Sets every display flag and neither random flag, so tips start at the active index and step
    // in order.
    return TTipsOption::ofShowAtStart | TTipsOption::ofShowBtnEdit | TTipsOption::ofShowBtnHelp |
           TTipsOption::ofShowBtnNext | TTipsOption::ofShowBtnPrevious |
           TTipsOption::ofShowBtnPrint | TTipsOption::ofShowCBNextTime | TTipsOption::ofShowFrame |
           TTipsOption::ofShow3DBorders;
}

QStringList DefaultTipsCaptions() {
    // The order must follow TTipsCaption, so that the index capX picks its own text, and there are
    // kTipsCaptionCount (20) entries. OK and Cancel appear twice, once for the editor and once for
    // the new-tip window. "&" marks the mnemonic letter.
    return {QStringLiteral("&Show this dialog box next time"),
            QStringLiteral("&Next tip"),
            QStringLiteral("&Previous tip"),
            QStringLiteral("&Edit"),
            QStringLiteral("&Help"),
            QStringLiteral("&Print"),
            QStringLiteral("&Close"),
            QStringLiteral("Tips to &show"),
            QStringLiteral("Tips to &hide"),
            QStringLiteral("&OK"),
            QStringLiteral("&Cancel"),
            QStringLiteral("&OK"),
            QStringLiteral("&Cancel"),
            QStringLiteral("Show selected tip"),
            QStringLiteral("Show all tips"),
            QStringLiteral("Hide all tips"),
            QStringLiteral("Hide selected tip"),
            QStringLiteral("Add tip"),
            QStringLiteral("Edit selected tip"),
            QStringLiteral("Delete selected tip")};
}
