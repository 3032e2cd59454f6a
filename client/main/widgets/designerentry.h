// TDesignerEntry: the screen designer's way in from the main window ("Form
// Designer" hides the main window and opens the designer's tool window), the
// window being designed, and the saved layouts module windows are shown in:
// forms_dir (below the data area's own folder when relative) + the window's
// name + ".sfm", applied through Loader, then the size from the dictionary.
#pragma once

#include <QString>
#include <functional>

#include "client/designer/widgets/designhost.h"
#include "framework/forms/formlayoutfile.h"

class TMainFrame;

class TDesignerEntry {
public:
    TDesignerEntry(TMainFrame& frame, TDesignHost& host) : frame_(frame), host_(host) {}

    TDesignSession Session;
    std::function<bool(QWidget* form, const QString& layoutFile)> Loader;

    void ConnectMenu();
    // "Form Designer".
    void OpenDesigner();
    void DesignForm(const QString& formName);
    // Nothing happens without a layout file or a loader.
    void LoadFormDesign(QWidget* form);
    QString FormLayoutFile(const QString& windowName) const;

private:
    TFormLayoutFiles LayoutFiles(const QString& windowName) const;

    TMainFrame& frame_;
    TDesignHost& host_;
};
