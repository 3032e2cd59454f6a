// Pages of a page control that are reserved to rights. Hiding a page's tab
// alone leaves the page on screen when it is the current one; these keep the
// page on screen one whose tab is shown. A window whose pages are all
// reserved to rights the user lacks shows no page at all and says so once
// with the rights message.
//
//   ShowReservedPages(PageControl1, {{tsMajor, mayMajors && !minorEditing},
//                                    {tsMinor, mayMinors && !majorEditing}});
//   navMajor->setVisible(PageOnScreen(PageControl1) == 0);
#pragma once

#include <QList>

class QTabWidget;
class QWidget;

struct TPageShown {
    QWidget* page;
    bool shown;
};

// Shows the tab of each listed page exactly when it is marked shown (pages
// not listed keep their tab). When the current page's tab is hidden, the
// first page whose tab is shown becomes current. When no tab is shown the
// page control is hidden, and the first time that happens the user is told
// "You do not have the rights to use this function". Returns the index of
// the page on screen, -1 for none.
int ShowReservedPages(QTabWidget* pages, const QList<TPageShown>& shown);

// The index of the page on screen: the current page while the page control
// shows one, -1 when it shows none.
int PageOnScreen(const QTabWidget* pages);
