// TSystemShutdown: "System Shutdown". Shows who is logged in and switches
// the system between available and down, with a message to the users and
// the minutes until their programs close. The switch sets the state its
// caption offers, so a switch made meanwhile elsewhere is never undone.
#pragma once

#include "framework/forms/widgets/modulewindow.h"
#include "ui_sysshut.h"

class TSystemShutdown : public TModuleWindow, public Ui::TSystemShutdown {
    Q_OBJECT
public:
    explicit TSystemShutdown(TLoginContext& context, QWidget* parent = nullptr);
    ~TSystemShutdown() override;

    void FormCreate();
    void sbCloseClick();
    void BtnRefreshClick();
    void sbSwitchClick();

private:
    bool makeAvailable_ = false;  // what the switch offers
};
