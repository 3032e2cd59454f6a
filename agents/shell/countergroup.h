// TCounterGroup: a framed group of an agent's statistics window, one row a
// counter (its text on the left, its LED on the right), and below the
// counters the group's own buttons in the LED column.
//
//   TCounterGroup activity(QStringLiteral("GroupBox1"), QStringLiteral("Activity"), central);
//   VrCondChecked = activity.Counter(QStringLiteral("VrCondChecked"),
//                                    QStringLiteral("Number of Conditions Checked"));
//   top->addWidget(activity.Box());
#pragma once

#include <QString>

class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;
class TLedNumber;

class TCounterGroup {
public:
    TCounterGroup(const QString& name, const QString& title, QWidget* parent);

    QGroupBox* Box() const { return box_; }
    // A row: `text` and the LED named `name`.
    TLedNumber* Counter(const QString& name, const QString& text);
    // A row whose text the window shows or hides: `label` names it.
    TLedNumber* Counter(const QString& name, QLabel*& label, const QString& labelName,
                        const QString& text);
    // A button on a row of its own, under the LEDs.
    QPushButton* Button(const QString& name, const QString& text);

private:
    QGroupBox* box_;
    QGridLayout* grid_;
    int row_ = 0;
};
