// Call bookmarks (qxbkmark): a support user marks a call with a short
// comment and later opens his marked calls from a list.
//
//   SaveBookmark(db, 1042, "Waiting for the supplier", "JANE");
//   list.SetSQL(BookmarkListStatement());  // :user = the logged-in user
#pragma once

#include <QString>
#include <stdexcept>

class THdbc;

// The user has bookmarked the call already.
class EBookmarkExists : public std::runtime_error {
public:
    explicit EBookmarkExists(double callNumber);
    QString Message() const { return message_; }

private:
    QString message_;
};

// Writes the bookmark; raises EBookmarkExists when the user has one on the
// call already, the driver's error otherwise.
void SaveBookmark(THdbc& db, double callNumber, const QString& comment, const QString& userCode);

// The user's bookmarks with their calls' problem, client, assignee and
// dates, newest call first; a bookmark whose call is gone is not listed.
QString BookmarkListStatement();
