/*
 * Disconnects every descendant, found recursively, from every slot of the window.
 */
#include "framework/widgets/childsignals.h"

#include <QObject>

void DisconnectChildren(QObject* window) {
    for (QObject* child : window->findChildren<QObject*>()) child->disconnect(window);
}
