// Module windows created by class name ("TCallEntry"): each window registers
// a factory once; the main window's ShowForm and OpenCall create through it.
// Names are compared without regard to case.
//
//   static const bool registered = RegisterFormClass("TSProbType", [](QWidget* p) { return new TSProbType(p); });
#pragma once

#include <QString>
#include <functional>

class QWidget;

using TFormFactory = std::function<QWidget*(QWidget* parent)>;

bool RegisterFormClass(const QString& className, TFormFactory factory);
// An empty function when the class is not registered.
TFormFactory FindFormClass(const QString& className);
