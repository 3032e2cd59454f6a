// TDesignHost: what the screen designer's tool window asks of the program's
// main window: the login, the window being designed with its designer, where
// a window's layout is saved, and the main window shown again when the tool
// window goes. The main window implements it.
//
//   host.DesignForm("TCallEntry");
//   if (host.Design().Designer) host.Design().Designer->SetActive(true);
#pragma once

#include <QPointer>
#include <QString>

class QWidget;
class TDreamDesigner;
class TLoginContext;

// The window being designed (a top-level window, owned by the application),
// its designer, and whether the designer changed it since it was opened or
// saved.
struct TDesignSession {
    QPointer<TDreamDesigner> Designer;
    QPointer<QWidget> Form;
    bool Changed = false;
};

class TDesignHost {
public:
    virtual ~TDesignHost() = default;
    virtual TLoginContext& LoginContext() = 0;
    virtual TDesignSession& Design() = 0;
    // Creates the registered class `formName` and switches it to design mode.
    virtual void DesignForm(const QString& formName) = 0;
    // The layout file a window's design is saved in.
    virtual QString FormLayoutFile(const QString& windowName) const = 0;
    // The main window, hidden while the designer's tool window shows.
    virtual void ShowMainWindow() = 0;
};
