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
// checks, no Refresh. `onClick` runs before each button's action.
void SetUpAgentNavigator(Tswdbnavigator* nav, TDataSource* source, const QString& eventKey,
                         QWidget* owner, QWidget* codeControl, QWidget* editFocus,
                         std::function<void(TswEventButton, bool&)> onClick);

// Brings the problem's page (when it names one) forward, focuses its control
// (a code lookup's code box) and shows its message.
void ShowSaveProblem(QWidget* window, QTabWidget* pages, const TSaveProblem& problem);
