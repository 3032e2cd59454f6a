// A change-project window as the main window sees it: the project it shows,
// moving to a project by number (TDocumentView), reading its linked calls
// again, and starting a new project from a call.
#pragma once

#include <QString>

#include "framework/forms/documentview.h"

class TChangeProjectView : public TDocumentView {
public:
    // The project shown (0 while there is none or a new one is typed).
    virtual double ShownProject() const = 0;
    // A project is being edited or inserted.
    virtual bool EditingProject() const = 0;
    // Reads the calls linked to the project shown again.
    virtual void RefreshLinkedCalls() = 0;
    // Starts a new project begun now by the user, described as the call.
    virtual void StartProjectFromCall(const QString& problemDescription) = 0;
};
