/*
 * Edits one section of the layout in place. After each change the shown list is rebuilt from the
 * order, so after either call the shown buttons follow the section's order.
 */
#include "client/main/toolbarsetup.h"

namespace {

// The shown buttons in the section's order.
void KeepShownInOrder(TToolbarSectionLayout& section) {
    QStringList shown;
    for (const QString& caption : section.Order)
        if (section.Shown.contains(caption)) shown << caption;
    section.Shown = shown;
}

}  // namespace

bool SetButtonShown(TToolbarSectionLayout& section, const QString& caption, bool shown) {
    if (!section.Order.contains(caption)) return false;
    section.Shown.removeAll(caption);
    // Removing before appending keeps a button from being listed twice.
    if (shown) section.Shown << caption;
    KeepShownInOrder(section);
    return true;
}

int MoveButton(TToolbarSectionLayout& section, int index, int delta) {
    if (index < 0 || index >= section.Order.size()) return -1;
    // Example: with five buttons, index 1 and delta -3, the target is clamped to 0.
    const int to = qBound(0, index + delta, int(section.Order.size()) - 1);
    section.Order.move(index, to);
    KeepShownInOrder(section);
    return to;
}
