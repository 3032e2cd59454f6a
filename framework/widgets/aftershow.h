// Runs a main window's start (its login) once, from the event loop just
// after the window is first shown, so that the window paints before the
// start opens its own windows. Later shows (after a restore) run nothing.
//
//   Tmainscreen::Tmainscreen() { ...; AfterFirstShow(this, [this] { FormShow(); }); }
#pragma once

#include <functional>

class QWidget;

void AfterFirstShow(QWidget* window, std::function<void()> start);
