// The rotating die of quencube's window: a die drawn in code that turns a
// step every 100 ms while it runs, showing its next face at every quarter
// turn.
//
//   auto* die = new TDieAnimation(window);
//   die->Start();
#pragma once

#include <QWidget>

class QTimer;

class TDieAnimation : public QWidget {
    Q_OBJECT
public:
    static constexpr int kStepMs = 100;

    explicit TDieAnimation(QWidget* parent = nullptr);
    void Start();
    void Stop();
    bool Running() const;
    int Step() const { return step_; }
    QSize sizeHint() const override { return {72, 72}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer* timer_;
    int step_ = 0;
};
