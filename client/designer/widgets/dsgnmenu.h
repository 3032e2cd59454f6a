// TfrmScreenDesigner: the screen designer's tool window, across the top of
// the screen while the main window is hidden. Its palette places controls
// in the window being designed; its menu loads a screen (the list of
// screens), saves it (layout file and dictionary size) and closes it,
// asking "Save form before closing?" when it changed. Leaving it shows the
// main window again. Showing it loads a screen.
#pragma once

#include <QMainWindow>

#include "ui_dsgnmenu.h"

class TDesignHost;

class TfrmScreenDesigner : public QMainWindow, public Ui::TfrmScreenDesigner {
    Q_OBJECT
public:
    explicit TfrmScreenDesigner(TDesignHost& host, QWidget* parent = nullptr);

    void miLoadFormClick();
    // Opens the screen of a window class in design mode.
    void EditScreen(const QString& formName);
    // True when written; a refused write leaves the window in design mode.
    bool miSaveChangesClick();
    void miCloseFormClick();
    void miExitClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildPalette();
    void SetDesigning(bool designing);
    // Asks about unsaved changes and closes the designed window; false when
    // a save was asked for and refused.
    bool CloseDesignedForm();

    TDesignHost& host_;
    bool shown_ = false;
};
