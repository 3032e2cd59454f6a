/*
 * Builds the main window's tool bar from the delivered layout, where each button can be tied to
 * the menu item its command names. The bar stays hidden until ShowChoice applies the user's stored
 * choice, and Toggle flips and stores it. Build must come first, because every other method
 * dereferences Bar. Size keeps the bar 27 pixels thick whenever its orientation changes. Save and
 * Load write and read the layout per user in the current directory, while the bar's visibility
 * always comes from the database flag.
 */
#include "client/main/widgets/toolbarcontroller.h"

#include <QAction>
#include <QDir>
#include <QMainWindow>
#include <QMenu>

#include "client/main/qxdata.h"
#include "client/main/toolbarbuttons.h"
#include "client/main/toolbarlayout.h"
#include "client/main/widgets/mainframe.h"
#include "client/main/widgets/mainmenu.h"
#include "client/main/widgets/setuptoolbar.h"
#include "client/main/widgets/speedbar.h"
#include "framework/app/widgets/desktopicons.h"
#include "framework/app/widgets/handlererror.h"
#include "platform/ui/messages.h"

void TToolbarController::Build() {
    QMainWindow* owner = frame_.FrameWindow();
    Bar = new TSpeedBar(owner);
    Bar->setObjectName(QStringLiteral("Toolbar2"));
    Bar->setWindowTitle(QStringLiteral("Toolbar"));
    // Shown and hidden only through the user's choice.
    Bar->setContextMenuPolicy(Qt::PreventContextMenu);
    owner->addToolBar(Qt::TopToolBarArea, Bar);
    const TToolbarLayout delivered = DeliveredToolbarLayout();
    for (const TToolbarSectionLayout& section : delivered.Sections) {
        Bar->AddSection(section.Caption);
        for (const QString& caption : section.Order) {
            // A caption with no command gets a null menu item, so its button runs nothing.
            const QString command = ToolbarButtonCommand(caption);
            QAction* button =
                Bar->AddButton(section.Caption, caption,
                               command.isEmpty() ? nullptr : FindMenuItem(owner, command),
                               ThemeIcon(ToolbarButtonIconName(caption)));
            button->setToolTip(ToolbarButtonHint(caption));
            button->setStatusTip(ToolbarButtonHint(caption));
        }
    }
    // The picture is copied once, from the delivered button, before any saved layout is applied.
    CallsGlyph = Bar->Button(QStringLiteral("Call Centre"), QStringLiteral("Calls"))->icon();
    // The drop-down is built only when the delivered layout has a "Setup Toolbar" button; an entry
    // with an empty command gets a null menu item.
    if (QAction* setup = Bar->Button(QStringLiteral("Misc"), QStringLiteral("Setup Toolbar"))) {
        auto* dropDown = new QMenu(owner);
        dropDown->setObjectName(QStringLiteral("SetupToolbarDropDown"));
        for (const TToolbarDropDownItem& item : SetupToolbarDropDown()) {
            QAction* entry = dropDown->addAction(item.Caption);
            FollowCommand(entry,
                          item.Command.isEmpty() ? nullptr : FindMenuItem(owner, item.Command));
        }
        setup->setMenu(dropDown);
        setup->setEnabled(true);
    }
    // Sections are applied only after all their buttons exist.
    Bar->ApplySections(delivered.Sections);
    Bar->setVisible(false);
    // Docking to a side flips the orientation, and the thickness must then move to the other
    // dimension.
    QObject::connect(Bar, &QToolBar::orientationChanged, owner, [this] { Size(); });
}

void TToolbarController::ConnectMenu() {
    ConnectItems(frame_.FrameWindow(), this,
                 {{"miToolbarToggle", &TToolbarController::Toggle},
                  {"pmToolbarToggle", &TToolbarController::Toggle},
                  {"miSetupToolbar", &TToolbarController::Setup},
                  {"pmSetupToolbar", &TToolbarController::Setup},
                  {"miSaveToolbarLayout", &TToolbarController::SaveLayout}});
}

void TToolbarController::Size() {
    // setFixedHeight and setFixedWidth pin both the minimum and the maximum. The other dimension's
    // limits are therefore reset, so a bar that was vertical can grow wide again.
    if (Bar->orientation() == Qt::Horizontal) {
        Bar->setMinimumWidth(0);
        Bar->setMaximumWidth(QWIDGETSIZE_MAX);
        Bar->setFixedHeight(27);
    } else {
        Bar->setMinimumHeight(0);
        Bar->setMaximumHeight(QWIDGETSIZE_MAX);
        Bar->setFixedWidth(27);
    }
}

void TToolbarController::ShowChoice(bool visible) {
    Visible = visible;
    Bar->setVisible(Visible);
    // Unlike the task bar, showing the tool bar needs no reload; hiding it relabels the toggles
    // and hides setup and save.
    if (!Visible) {
        QMainWindow* owner = frame_.FrameWindow();
        SetItemsText(owner, {"miToolbarToggle", "pmToolbarToggle"}, QStringLiteral("Show Toolbar"));
        SetItemsVisible(owner, {"miSetupToolbar", "miSaveToolbarLayout"}, false);
    }
}

void TToolbarController::Toggle() {
    TData* data = frame_.UserData();
    if (!data) return;  // nothing to store before the login
    FlipBar(frame_.FrameWindow(), Visible, Bar, QStringLiteral("Toolbar"),
            {"miToolbarToggle", "pmToolbarToggle"}, {"miSetupToolbar", "miSaveToolbarLayout"});
    data->SetUserFlag(frame_.CurrentUser(), TData::TUserFlag::Toolbar, Visible);
}

TToolbarLayout TToolbarController::CurrentLayout() const {
    TToolbarLayout layout;
    layout.Sections = Bar->Sections();
    layout.Visible = Visible;
    // Left and Top are set only for a floating bar; a docked bar leaves them as TToolbarLayout
    // starts them.
    layout.Area = int(frame_.FrameWindow()->toolBarArea(Bar));
    if (Bar->isFloating()) {
        layout.Left = Bar->x();
        layout.Top = Bar->y();
    }
    return layout;
}

bool TToolbarController::Save(const QString& userCode) {
    // The file's directory is whatever the current directory is when Save is called.
    return SaveToolbarLayout(QDir::currentPath(), userCode, CurrentLayout());
}

bool TToolbarController::Load(const QString& userCode) {
    // LoadToolbarLayout fills a layout that already holds the current state.
    TToolbarLayout layout = CurrentLayout();
    if (!LoadToolbarLayout(QDir::currentPath(), userCode, layout)) return false;
    Bar->ApplySections(layout.Sections);
    // Whether the bar shows is the user's choice in the database.
    QMainWindow* owner = frame_.FrameWindow();
    const auto area = static_cast<Qt::ToolBarArea>(layout.Area);
    // Only the four docking areas are honoured; any other stored number leaves the bar where it
    // is.
    if (area != owner->toolBarArea(Bar) &&
        (area == Qt::TopToolBarArea || area == Qt::BottomToolBarArea ||
         area == Qt::LeftToolBarArea || area == Qt::RightToolBarArea)) {
        // Visibility is taken before the move and set again after it, so re-adding the bar cannot
        // change the user's choice.
        const bool visible = Bar->isVisible();
        owner->addToolBar(area, Bar);
        Bar->setVisible(visible);
    }
    // A move between top or bottom and a side changes the orientation, so the thickness is
    // reapplied.
    Size();
    return true;
}

void TToolbarController::Setup() {
    TSetupToolbar setup(Bar, frame_.FrameWindow());
    // Cancelling the dialog leaves the bar unchanged.
    if (setup.exec() == QDialog::Accepted) Bar->ApplySections(setup.Sections());
}

void TToolbarController::SaveLayout() {
    // On failure the error names the directory, in the platform's own separators.
    if (!Save(frame_.CurrentUser()))
        ui::ShowError(QStringLiteral("The toolbar layout could not be saved in %1")
                          .arg(QDir::toNativeSeparators(QDir::currentPath())),
                      frame_.FrameWindow());
}
