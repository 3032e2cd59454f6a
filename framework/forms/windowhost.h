// TWindowHost: what a module window asks of the program's main window: the
// window area it lives in, its saved layout, the other module windows, and
// the calls it may open or change. The main window implements it and hands
// it to every module window it creates (through the form registry); a test
// may hand a window none.
//
//   if (Host()) Host()->OpenCall(callNumber);
#pragma once

#include <QString>

class QMdiArea;
class QWidget;
class TOEDataSet;

class TWindowHost {
public:
    virtual ~TWindowHost() = default;
    virtual QMdiArea* MdiArea() const = 0;
    // Applies the window's saved layout (where the user saved one).
    virtual void LoadFormDesign(QWidget* form) = 0;
    // Opens (or brings forward) the module window registered as `name`.
    virtual bool ShowForm(const QString& name) = 0;
    // Shows the call in a call window (a browsing one, else a new one).
    virtual bool OpenCall(double callNumber) = 0;
    // The active call window's call data (null when none is active).
    virtual TOEDataSet* ActiveCallData() const = 0;
    // Every call window showing the call reads it again.
    virtual void RefreshCallScreen(double callNumber) = 0;
    // A call was saved or closed (the open-call count).
    virtual void CallsChanged() = 0;
    // The saved queries changed: the Queries menu is built again.
    virtual void BuildQueryMenu() {}
};
