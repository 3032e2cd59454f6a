// TModuleWindow: the base of every module window (a register, a list, a
// settings page) that a program's main window opens in its window area.
// The window inherits its Designer form beside it and builds it in its
// constructor; the base does what every such window does alike:
// - the first time it is shown (once): its saved layout is loaded through
//   the host unless the window says otherwise, then FirstShow() runs with
//   whatever it raises reported as a handler error (the window stays open);
// - closing asks "Save changes before leaving?" while HasUnsavedChanges()
//   (Yes saves through SaveChanges(), a refused save keeps the window
//   open; No drops the changes through DiscardChanges());
// - a fixed frame on request (no resizing, no system buttons);
// - DeleteControls() frees the controls before the data sets they show,
//   which are members of the derived window: its destructor calls it.
//
//   class TfrmManufacturers : public TModuleWindow, public Ui::TfrmManufacturers {
//       ...
//   protected:
//       void FirstShow() override { Manufacturers.Open(); }
//   };
//   TfrmManufacturers::TfrmManufacturers(TLoginContext& c, TWindowHost* h, QWidget* p)
//       : TModuleWindow(c, h, p), ... { setupUi(this); ... }
//   TfrmManufacturers::~TfrmManufacturers() { DeleteControls(); }
#pragma once

#include <QWidget>

class TLoginContext;
class TWindowHost;

class TModuleWindow : public QWidget {
    Q_OBJECT
public:
    TModuleWindow(TLoginContext& context, TWindowHost* host, QWidget* parent = nullptr);

    TLoginContext& Context() const { return context_; }
    // Null when the window runs without a main window (tests).
    TWindowHost* Host() const { return host_; }
    // The first show has begun (the layout load and FirstShow()).
    bool Shown() const { return shown_; }

protected:
    // Set in the constructor. A window whose layout is not saved skips the load.
    void SetLoadsLayout(bool loads) { loadsLayout_ = loads; }
    // A fixed border without system buttons; the window is left through its
    // own buttons.
    void SetFixedFrame(bool fixed) { fixedFrame_ = fixed; }

    // Runs once, when the window is first shown, after its layout is loaded.
    virtual void FirstShow() {}
    // Whether closing must ask about changes not yet written (the record
    // navigator asks its own question about the record it edits).
    virtual bool HasUnsavedChanges() { return false; }
    // Writes the changes; raises what refuses them.
    virtual void SaveChanges() {}
    virtual void DiscardChanges() {}

    // Frees the window's controls; the derived destructor calls it first.
    void DeleteControls();

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    TLoginContext& context_;
    TWindowHost* host_;
    bool loadsLayout_ = true;
    bool fixedFrame_ = false;
    bool shown_ = false;
};

// The fixed frame of TModuleWindow for a window on another base: a fixed
// border and no system buttons, so the frame cannot be resized, minimised
// or maximised. Call once the window is shown.
void FixModuleWindowFrame(QWidget* window);
