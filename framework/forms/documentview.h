// TDocumentView: a module window that shows one numbered document at a time
// (a change project, a purchase request) and can be moved to another by
// number, as the main window does when the user opens one from elsewhere.
#pragma once

class TDocumentView {
public:
    virtual ~TDocumentView() = default;
    // Browsing (not editing) its documents.
    virtual bool Browsing() const = 0;
    // Moves to the document, reporting failure by exception.
    virtual void GoToDocument(double number) = 0;
};
