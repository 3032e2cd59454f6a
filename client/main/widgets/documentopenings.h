// TDocumentOpenings: the main window's ways into a document: the call
// commands ("New Call", "Call Centre", opening a call by number), a change
// project or a purchase request by number, and "Purchase Requests" with the
// requests awaiting the user's approval. Each checks the right of its menu
// item or window; the windows it creates take how they start once.
//
//   openings.OpenCall(12);
#pragma once

#include <QString>
#include <QStringList>

#include "client/calls/callwindowhost.h"

class TMainFrame;
class TModuleWindows;

class TDocumentOpenings {
public:
    TDocumentOpenings(TMainFrame& frame, TModuleWindows& windows)
        : frame_(frame), windows_(windows) {}

    // The menu items connected here, not by the module windows.
    static QStringList MenuItems();
    void ConnectMenu();

    // "New Call" (a new call window that starts a new call), "Call Centre"
    // (a new call window), and opening a call by number (every call window
    // that is browsing moves to it; without one a new call window opens on
    // it).
    bool NewCall();
    bool CallCentre();
    bool OpenCall(double callNumber);
    // Every window of its kind that is browsing comes to the front and the
    // last one moves to it; without one a new window opens on it.
    bool OpenChangeProject(double cmNumber);
    bool OpenPurchaseRequest(double prNumber);
    bool PurchaseRequests();

    TCallWindowStart TakeCallWindowStart();
    bool TakeRequestsReview();

private:
    // The window `name` (without its "T") that shows documents by number.
    bool OpenDocument(const QString& name, double number);
    void RefuseRight();

    TMainFrame& frame_;
    TModuleWindows& windows_;
    TCallWindowStart callStart_;
    bool requestsReview_ = false;
};
