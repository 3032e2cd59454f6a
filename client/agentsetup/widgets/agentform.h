// What the agent set-up windows share: their choice boxes and showing a
// refused save.
#pragma once

#include <initializer_list>
#include <utility>

class QComboBox;
class QTabWidget;
class QWidget;
struct TSaveProblem;

// Adds each choice: the text shown and the value stored.
void AddChoices(QComboBox* box, std::initializer_list<std::pair<const char*, const char*>> items);

// Brings the problem's page (when it names one) forward, focuses its control
// (a code lookup's code box) and refuses the write with its message
// (TRecordRuleError, which the navigator shows).
[[noreturn]] void RefuseSave(QWidget* window, QTabWidget* pages, const TSaveProblem& problem);
