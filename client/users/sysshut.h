// TSystemShutdown: "System Shutdown". Shows who is logged in and switches
// the system between available and down, with a message to the users and
// the minutes until their programs close. The switch sets the state its
// caption offers, so a switch made meanwhile elsewhere is never undone.
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class TLoginContext;

class TSystemShutdown : public QWidget {
    Q_OBJECT
public:
    explicit TSystemShutdown(TLoginContext& context, QWidget* parent = nullptr);
    ~TSystemShutdown() override;

    void FormCreate();
    void sbCloseClick();
    void BtnRefreshClick();
    void sbSwitchClick();

    QPushButton* sbClose;
    QPushButton* sbSwitch;
    QPlainTextEdit* memShutDownMessage;
    QLineEdit* shutdownminutes;
    QTableWidget* sgUsersLoggedIn;
    QPushButton* BtnRefresh;
    QLabel* sbStatus;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TLoginContext& context_;
    bool makeAvailable_ = false;  // what the switch offers
    bool shown_ = false;
};
