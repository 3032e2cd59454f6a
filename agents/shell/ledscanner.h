// The decorative row of eight LEDs on the agent's statistics window; one lit
// LED runs to and fro while the window is shown.
#pragma once

#include <QWidget>

class QTimer;

class TLedScanner : public QWidget {
    Q_OBJECT
public:
    explicit TLedScanner(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer* timer_;
    int lit_ = 0;
    int step_ = 1;
};
