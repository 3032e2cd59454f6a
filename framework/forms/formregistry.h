// Module windows created by class name ("TCallEntry"): each window registers
// a factory once; a program's main window creates through it, handing the
// new window its login context. Names are compared without regard to case.
//
//   RegisterFormClass("TSProbType", [](QWidget* p, TLoginContext& c) { return new TSProbType(c, p);
//   }); RegisterFormClass("TAbout", [](QWidget* p) { return new TAbout(p); });  // needs no context
#pragma once

#include <QString>
#include <functional>

class QWidget;
class TLoginContext;

using TFormFactory = std::function<QWidget*(QWidget* parent, TLoginContext& context)>;

bool RegisterFormClass(const QString& className, TFormFactory factory);
bool RegisterFormClass(const QString& className, std::function<QWidget*(QWidget* parent)> factory);
// An empty function when the class is not registered.
TFormFactory FindFormClass(const QString& className);
