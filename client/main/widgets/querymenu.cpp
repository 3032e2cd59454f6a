/*
 * Rebuilds the Queries menu and the tool bar's "Queries" section from the user's menu queries, and
 * opens the result window when an item or button is chosen. Build empties both, adds one item and
 * one button per query, then reapplies the section's earlier layout. Both paths end in OpenResult,
 * which records the query name before creating the TSViewCalls window.
 */
#include "client/main/widgets/querymenu.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>

#include "client/main/qxdata.h"
#include "client/main/toolbarlayout.h"
#include "client/main/widgets/mainframe.h"
#include "client/main/widgets/modulewindows.h"
#include "client/main/widgets/speedbar.h"
#include "client/main/widgets/toolbarcontroller.h"
#include "framework/app/widgets/handlererror.h"
#include "framework/forms/formregistry.h"

void TQueryMenu::Build() {
    QMainWindow* owner = frame_.FrameWindow();
    QMenu* menu = owner->findChild<QMenu*>(QStringLiteral("miQueries"));
    TData* data = frame_.UserData();
    // Without the menu or the user's data nothing is rebuilt and the old items stay.
    if (!menu || !data) return;
    menu->clear();
    // The query buttons the user had shown stay shown, in their order.
    TSpeedBar* bar = toolbar_.Bar;
    const QString queries = QStringLiteral("Queries");
    // The Queries layout is copied before ClearSection deletes the buttons it describes.
    QList<TToolbarSectionLayout> before;
    for (const TToolbarSectionLayout& section : bar->Sections())
        if (section.Caption == queries) before << section;
    bar->ClearSection(queries);
    int counter = 1;
    for (const QString& name : data->MenuQueries(frame_.CurrentUser())) {
        AddItem(name);
        QAction* button = bar->AddButton(queries, name, nullptr, toolbar_.CallsGlyph);
        // Buttons are named QButt1, QButt2, and so on, in query order.
        button->setObjectName(QStringLiteral("QButt%1").arg(counter++));
        // Buttons and items are enabled only while a TSViewCalls class is registered.
        button->setEnabled(static_cast<bool>(FindFormClass(QStringLiteral("TSViewCalls"))));
        // Errors from the click are reported against the main window instead of escaping the slot.
        QObject::connect(button, &QAction::triggered, owner, [this, owner, button] {
            ReportingErrors(owner, [&] { ButtonClick(button); });
        });
    }
    // New buttons are added hidden. This shows those the user had shown, in their old order, and
    // puts queries the layout does not name after them, still hidden.
    bar->ApplySections(before);
}

void TQueryMenu::AddItem(const QString& queryName) {
    QMainWindow* owner = frame_.FrameWindow();
    QMenu* menu = owner->findChild<QMenu*>(QStringLiteral("miQueries"));
    if (!menu) return;
    QAction* a = menu->addAction(queryName);
    a->setEnabled(static_cast<bool>(FindFormClass(QStringLiteral("TSViewCalls"))));
    QObject::connect(a, &QAction::triggered, owner, [this, owner, queryName] {
        ReportingErrors(owner, [&] { OpenResult(queryName); });
    });
}

void TQueryMenu::ButtonClick(QAction* button) {
    // A button's text is its query name.
    if (button) OpenResult(button->text());
}

void TQueryMenu::OpenResult(const QString& queryName) {
    SelectedQueryName = queryName;
    // With no TSViewCalls class registered nothing opens, but the name is still recorded.
    if (TFormFactory f = FindFormClass(QStringLiteral("TSViewCalls")))
        windows_.AddModuleWindow(f(nullptr, frame_.LoginContext()));
}
