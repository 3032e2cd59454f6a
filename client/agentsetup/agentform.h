// What the agent set-up windows share: their record navigator's settings
// and showing a refused save.
#pragma once

#include <QString>
#include <functional>

#include "framework/navigator/visiblebuttons.h"

class QTabWidget;
class QWidget;
class TDataSource;
class Tswdbnavigator;
struct TSaveProblem;

// Rights and audit under `eventKey`, record locks, the cross-reference check
// on delete, the save question on leaving, the form's keys; no dictionary
// checks, no Refresh. `onClick` runs before each button's action;
// `checkSave` before every write (Save, or Yes to the question on leaving),
// refusing it by throwing.
void SetUpAgentNavigator(Tswdbnavigator* nav, TDataSource* source, const QString& eventKey,
                         QWidget* owner, QWidget* codeControl, QWidget* editFocus,
                         std::function<void(TswEventButton, bool&)> onClick,
                         std::function<void()> checkSave);

// Brings the problem's page (when it names one) forward, focuses its control
// (a code lookup's code box) and refuses the write with its message
// (TRecordRuleError, which the navigator shows).
[[noreturn]] void RefuseSave(QWidget* window, QTabWidget* pages, const TSaveProblem& problem);
