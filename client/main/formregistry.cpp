/*
 * A single map, created on first use, from upper-cased class name to factory. A later registration
 * under the same name replaces the earlier one.
 */
#include "client/main/formregistry.h"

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

TFormFactory FindFormClass(const QString& className) { return Registry().value(className.toUpper()); }
