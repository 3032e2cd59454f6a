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

// A module window class made as T(context, &host, parent) for the host's
// main window.
//
//   RegisterWindowClass<TSProbType>("TSProbType", host);
template <class T, class Host>
bool RegisterWindowClass(const char* className, Host& host) {
    return RegisterFormClass(QString::fromLatin1(className),
                             TFormFactory([&host](QWidget* parent, TLoginContext& context) {
                                 return static_cast<QWidget*>(new T(context, &host, parent));
                             }));
}
