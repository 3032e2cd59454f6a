/*
 * Keeps factories in one function-local static hash keyed by the upper-cased class name, so
 * lookups ignore case and registering a name again replaces its factory. The context-free overload
 * wraps its factory so that the context is ignored.
 */
#include "framework/forms/formregistry.h"

#include <QHash>

namespace {
QHash<QString, TFormFactory>& Registry() {
    static QHash<QString, TFormFactory> registry;
    return registry;
}
}  // namespace

bool RegisterFormClass(const QString& className, TFormFactory factory) {
    Registry().insert(className.toUpper(), std::move(factory));
    return true;
}

bool RegisterFormClass(const QString& className, std::function<QWidget*(QWidget* parent)> factory) {
    return RegisterFormClass(
        className, TFormFactory([factory = std::move(factory)](QWidget* parent, TLoginContext&) {
            return factory(parent);
        }));
}

TFormFactory FindFormClass(const QString& className) {
    return Registry().value(className.toUpper());
}
