// The base of the small reference windows (code tables, absences): once
// first shown the window takes its saved layout through the host; closing
// frees the controls before the data sets they show (members of the
// derived window).
#pragma once

#include <QWidget>

class TCallWindowHost;

class TReferenceWindow : public QWidget {
    Q_OBJECT
public:
    explicit TReferenceWindow(QWidget* parent = nullptr, TCallWindowHost* host = nullptr)
        : QWidget(parent), host_(host) {}

protected:
    // The derived window's destructor calls it first.
    void DeleteControls();
    void showEvent(QShowEvent* event) override;

private:
    TCallWindowHost* host_;
    bool shown_ = false;
};
