/*
 * Sets each listed tab's visibility first, then looks for the first visible tab.
 */
#include "framework/widgets/reservedpages.h"

#include <QTabWidget>

#include "platform/ui/messages.h"

namespace {

// Set on a page control once the user was told it has nothing to show.
const char* const kToldNoPage = "qxToldNoPage";

}  // namespace

int ShowReservedPages(QTabWidget* pages, const QList<TPageShown>& shown) {
    for (const TPageShown& p : shown) {
        const int index = pages->indexOf(p.page);
        if (index >= 0) pages->setTabVisible(index, p.shown);
    }
    int first = -1;
    for (int i = 0; i < pages->count() && first < 0; ++i)
        if (pages->isTabVisible(i)) first = i;
    if (first < 0) {
        pages->hide();
        // The flag is stored on the page control itself, so the rights message appears once per
        // control however often this is called.
        if (!pages->property(kToldNoPage).toBool()) {
            pages->setProperty(kToldNoPage, true);
            ui::ShowError(QStringLiteral("You do not have the rights to use this function"),
                          pages->window());
        }
        return -1;
    }
    // Switches pages only when the current tab was hidden, so a visible current page stays put.
    if (!pages->isTabVisible(pages->currentIndex())) pages->setCurrentIndex(first);
    pages->show();
    return pages->currentIndex();
}

int PageOnScreen(const QTabWidget* pages) {
    // A hidden control, or a current page whose tab is hidden, counts as nothing on screen.
    if (pages->isHidden() || !pages->isTabVisible(pages->currentIndex())) return -1;
    return pages->currentIndex();
}
