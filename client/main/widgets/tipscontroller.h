// TTipsController: the tips shown at start-up: "Show Tips at Startup" and
// the tips window's show-next-time box both store the user's choice.
#pragma once

class TMainFrame;
class TTips;

class TTipsController {
public:
    explicit TTipsController(TMainFrame& frame) : frame_(frame) {}

    TTips* Tips = nullptr;
    bool AutoLoad = false;

    void Build();
    void ConnectMenu();
    // The user's choice read at login: the tips show once, when the window
    // is next activated.
    void ShowChoice(bool autoLoad);
    // "Show Tips at Startup" (already flipped by the click).
    void StartTipsClick();
    void ShowAgainClick(bool checked);

private:
    TMainFrame& frame_;
};
