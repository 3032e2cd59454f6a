/*
 * Lays out an agent's counters in a titled group box on a two-column grid: each Counter call adds
 * its label and LED on the next row, each Button call a button in the second column, so rows
 * follow the order of the calls.
 */
#include "agents/shell/countergroup.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "agents/shell/lednumber.h"

TCounterGroup::TCounterGroup(const QString& name, const QString& title, QWidget* parent)
    : box_(new QGroupBox(title, parent)), grid_(new QGridLayout(box_)) {
    box_->setObjectName(name);
}

TLedNumber* TCounterGroup::Counter(const QString& name, const QString& text) {
    // The label is made but its pointer is dropped; the box owns it.
    QLabel* label = nullptr;
    return Counter(name, label, QString(), text);
}

TLedNumber* TCounterGroup::Counter(const QString& name, QLabel*& label, const QString& labelName,
                                   const QString& text) {
    auto* led = new TLedNumber(name, box_);
    label = new QLabel(text, box_);
    if (!labelName.isEmpty()) label->setObjectName(labelName);
    grid_->addWidget(label, row_, 0);
    grid_->addWidget(led, row_++, 1);
    return led;
}

QPushButton* TCounterGroup::Button(const QString& name, const QString& text) {
    auto* button = new QPushButton(text, box_);
    button->setObjectName(name);
    grid_->addWidget(button, row_++, 1);
    return button;
}
