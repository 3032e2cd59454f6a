/*
 * Tests the main window's speed bar, once for each database backend. The tests cover the delivered
 * buttons and their commands, showing and hiding the bar with the choice stored per user, per-user
 * layout files saved in the working directory, rights that remove buttons, one button for each
 * saved query, and the setup dialog. Each test starts in a fresh temporary "desk" directory, which
 * is made the current directory, with JANE and BOB in the DESK group and the toolbar turned on for
 * every user. Tests log in through ClientSession, and a ScriptedAnswerer records any message
 * shown; unless a test says otherwise, it expects none.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLinearGradient>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QTemporaryDir>
#include <QToolButton>

#include "client/main/toolbarbuttons.h"
#include "client/main/toolbarlayout.h"
#include "client/main/widgets/mainmenu.h"
#include "client/main/widgets/mainscreen.h"
#include "client/main/widgets/setuptoolbar.h"
#include "client/main/widgets/speedbar.h"
#include "framework/forms/formregistry.h"
#include "framework/help/widgets/helpwindow.h"
#include "platform/odbc/hdbc.h"
#include "platform/odbc/selectvalue.h"
#include "platform/ui/messages.h"
#include "tests/support/clientsession.h"
#include "tests/support/modalwatch.h"
#include "tests/support/screenshot.h"
#include "tests/support/seeds.h"
#include "tests/support/userinput.h"

// Lists read in failure messages.
void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '"' << list.join("\", \"").toStdString() << '"';
}

namespace {

// Stands in for the saved-query result window: notes the query chosen when
// it opened.
void RegisterQueryResultStandIn() {
    RegisterFormClass(QStringLiteral("TSViewCalls"), [](QWidget* parent) -> QWidget* {
        auto* w = new QWidget(parent);
        w->setObjectName(QStringLiteral("SViewCalls"));
        // MainScreen is read when the window is created, so the property keeps the query that was
        // selected at that moment. With no main screen it stays empty.
        w->setProperty("query", MainScreen ? MainScreen->SelectedQueryName : QString());
        return w;
    });
}
// The comma expression runs the registration at namespace scope, before any test starts; the bool
// only gives it a place to happen.
const bool kStandIn = (RegisterQueryResultStandIn(), true);

// Finds a section by its caption. When none matches, it records a non-fatal failure and returns
// the first section so the test can go on. That fallback needs at least one section.
TToolbarSectionLayout& SectionOf(TToolbarLayout& layout, const QString& caption) {
    for (TToolbarSectionLayout& section : layout.Sections)
        if (section.Caption == caption) return section;
    ADD_FAILURE() << "no section " << caption.toStdString();
    return layout.Sections.front();
}

// These ASSERTs only return from Press, so a missing or hidden button fails the test without
// stopping it. The tool must be visible, because clicking a hidden widget would prove nothing.
void Press(TSpeedBar* bar, QAction* button) {
    ASSERT_NE(button, nullptr);
    QWidget* tool = bar->widgetForAction(button);
    ASSERT_NE(tool, nullptr);
    ASSERT_TRUE(tool->isVisible()) << button->text().toStdString();
    ClickOn(tool);
}

// Lists the object names of the module windows in the MDI area, in subWindowList order. Subwindows
// without a widget are skipped.
QStringList ModuleWindows(TMainScreen* w) {
    QStringList names;
    for (QMdiSubWindow* sub : w->MdiArea()->subWindowList())
        if (sub->widget()) names << sub->widget()->objectName();
    return names;
}

class Toolbar : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        ASSERT_TRUE(work_.isValid());
        previous_ = QDir::currentPath();
        ASSERT_TRUE(QDir(work_.path()).mkpath("desk"));
        // Layout files are read and written relative to the current directory, so every test
        // starts inside its own "desk".
        ASSERT_TRUE(QDir::setCurrent(Desk()));
        for (const char* user : {"JANE", "BOB"}) session_.AddUser(user, "pw");
        SeedGroup(db_, "DESK", "Help desk").Member("JANE").Member("BOB");
        // This runs after the users are added, so JANE and BOB also start with the bar shown.
        db_.ExecSQL("update qxusers set toolbar = 'T'");
    }
    // Restores the directory saved in SetUp, so later tests do not run inside a temporary
    // directory that is about to be removed.
    void TearDown() override { QDir::setCurrent(previous_); }

    QString Desk() const { return work_.filePath("desk"); }
    QString Stored(const QString& user) {
        return SelectValue(db_, "select toolbar from qxusers where code = :c", {{"c", user}})
            .toString();
    }
    // EXPECT only records a failed login; the window is still returned so the test can close it.
    std::unique_ptr<TMainScreen> LogIn(const QString& user, const QString& password = "pw") {
        auto w = session_.LogIn(user, password);
        EXPECT_TRUE(w->LoginOK);
        return w;
    }

    QTemporaryDir work_;
    QString previous_;
    // session_ must be declared before db_, because db_ is a reference taken from session_ during
    // member initialization.
    ClientSession session_{GetParam()};
    THdbc& db_ = session_.Db();
};

TEST_P(Toolbar, DeliveredButtonsShowAndRunTheirMenuCommands) {
    // A wallpaper and the task bar, for the picture of the whole window.
    QImage picture(640, 360, QImage::Format_RGB32);
    QPainter paint(&picture);
    QLinearGradient fade(0, 0, 640, 360);
    fade.setColorAt(0, QColor(40, 70, 120));
    fade.setColorAt(1, QColor(150, 190, 230));
    paint.fillRect(picture.rect(), fade);
    paint.setPen(Qt::white);
    paint.setFont(QFont(paint.font().family(), 40, QFont::Bold));
    paint.drawText(picture.rect(), Qt::AlignCenter, "Quenrix!");
    paint.end();
    // The wallpaper is written beside the session's ini file, and qxcontrl names it only by file
    // name.
    const QString wallpaper = QFileInfo(session_.IniFile()).absoluteDir().filePath("wall.png");
    ASSERT_TRUE(picture.save(wallpaper));
    db_.ExecSQL("update qxcontrl set wallpaper = 'wall.png'");
    db_.ExecSQL("update qxusers set taskbar = 'T'");
    SeedRow(db_, "qxcalls",
            {{"callnumber", 12},
             {"dateopen", QDateTime(QDate(2026, 1, 5), QTime(9, 0))},
             {"stat", "O"},
             {"currasgn", "ADMIN"},
             {"probdesc", "Printer jam"}});

    ui::ScriptedAnswerer answers;
    auto w = LogIn("ADMIN", session_.Area().AdminPassword());
    TSpeedBar* bar = w->Toolbar2;
    ASSERT_TRUE(bar->isVisible());
    EXPECT_TRUE(bar->isMovable());
    EXPECT_EQ(bar->height(), 27);
    // The delivered layout shows these nine captions to the administrator, in section order.
    EXPECT_EQ(bar->ShownCaptions(),
              QStringList({"Calls", "New Call", "BookMarks", "Change Management Projects",
                           "Resources", "DataWarehouse", "LiveStats", "Reports", "Exit"}));
    for (const TToolbarSectionLayout& section : bar->Sections())
        for (const QString& caption : section.Order) {
            QAction* button = bar->Button(section.Caption, caption);
            // Each tooltip repeats its caption, except TaskViewer, which has its own wording.
            EXPECT_EQ(button->toolTip(),
                      caption == "TaskViewer" ? QString("View your outstanding tasks") : caption);
            if (QWidget* tool = bar->widgetForAction(button); tool && tool->isVisible()) {
                EXPECT_EQ(tool->size(), QSize(25, 25)) << caption.toStdString();
            }
            // The icon theme's picture of the command.
            EXPECT_EQ(button->icon().name(), ToolbarButtonIconName(caption))
                << caption.toStdString();
            EXPECT_FALSE(button->icon().pixmap(20, 20).isNull()) << caption.toStdString();
        }
    // One application icon for the programs' windows.
    EXPECT_EQ(w->windowIcon().name(), "help-browser");
    EXPECT_EQ(QApplication::windowIcon().name(), "help-browser");
    w->resize(1100, 640);
    SaveScreenshot(w.get(), "main_toolbar");
    // A button runs its menu item's command.
    Press(bar, bar->Button("Call Centre", "BookMarks"));
    EXPECT_EQ(ModuleWindows(w.get()), QStringList{"frmListBookMarks"});
    // Every button shown, to see which can be pressed.
    QList<TToolbarSectionLayout> all = bar->Sections();
    // Every button is shown, so the enabled state of buttons that are normally hidden can be
    // checked too.
    for (TToolbarSectionLayout& section : all) section.Shown = section.Order;
    bar->ApplySections(all);
    // A button is enabled only when it has a command to run. Tile counts as having one here
    // because the BookMarks window is open.
    struct Case {
        const char* section;
        const char* caption;
        bool enabled;
    } cases[] = {
        {"Admin", "Auditing", false},          // no command
        {"Admin", "Screen Designer", false},   // no command
        {"Misc", "TaskViewer", false},         // no command
        {"Reporting", "DataWarehouse", true},  // opens the analysis window
        {"Reporting", "LiveStats", true},      // opens the live statistics
        {"Call Centre", "BookMarks", true},
        {"Misc", "Setup Toolbar", true},  // opens its drop-down
        {"Misc", "Exit", true},
        {"Window", "Tile", true},  // a module window is open
    };
    for (const Case& c : cases)
        EXPECT_EQ(bar->Button(c.section, c.caption)->isEnabled(), c.enabled) << c.caption;
    QMenu* dropDown = bar->Button("Misc", "Setup Toolbar")->menu();
    ASSERT_NE(dropDown, nullptr);
    // The Setup Toolbar button carries a two-item drop-down. Its first item, which repeats the
    // caption, is disabled.
    ASSERT_EQ(dropDown->actions().size(), 2);
    EXPECT_EQ(dropDown->actions()[0]->text(), "Setup Toolbar");
    EXPECT_FALSE(dropDown->actions()[0]->isEnabled());
    EXPECT_EQ(dropDown->actions()[1]->text(), "Save Current Toolbar Layout");
    // F1 over the background opens the help on the main window's page.
    EXPECT_TRUE(FindMenuItem(w.get(), "miHelpContents")->isEnabled());
    PressKey(w->MdiArea(), Qt::Key_F1);
    auto* help = w->findChild<THelpWindow*>();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->CurrentContext(), 999);
    help->close();
    // The drop-down's second item saves the layout.
    dropDown->actions()[1]->trigger();
    EXPECT_TRUE(QFileInfo::exists(QDir(Desk()).filePath("ADMIN.INI")));
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join('|').toStdString();
    w->close();
}

TEST_P(Toolbar, ToggleStoresTheChoiceAndFlipsCaptionsAndItems) {
    // JANE starts with the bar off, while every other user keeps 'T'.
    db_.ExecSQL("update qxusers set toolbar = 'F' where code = 'JANE'");
    ui::ScriptedAnswerer answers;
    auto w = LogIn("JANE");
    struct State {
        const char* by;  // the item chosen to get here
        const char* stored;
        const char* caption;
        bool shown;
    } states[] = {{nullptr, "F", "Show Toolbar", false},
                  {"miToolbarToggle", "T", "Hide Toolbar", true},
                  {"pmToolbarToggle", "F", "Show Toolbar", false},
                  {"miToolbarToggle", "T", "Hide Toolbar", true}};
    // Each state follows one choice of a toggle item, either the main menu one or the popup one.
    // Both items always show the same caption. The setup and save items, like the bar itself, are
    // visible only while the bar is shown. The stored value follows every toggle.
    for (const State& st : states) {
        SCOPED_TRACE(st.by ? st.by : "start");
        if (st.by) ChooseMenuItem(w.get(), st.by);
        EXPECT_EQ(Stored("JANE"), st.stored);
        for (const char* item : {"miToolbarToggle", "pmToolbarToggle"})
            EXPECT_EQ(FindMenuItem(w.get(), item)->text(), st.caption) << item;
        for (const char* item : {"miSetupToolbar", "miSaveToolbarLayout"})
            EXPECT_EQ(FindMenuItem(w.get(), item)->isVisible(), st.shown) << item;
        EXPECT_EQ(w->Toolbar2->isVisible(), st.shown);
    }
    EXPECT_EQ(Stored("BOB"), "T");  // only her own row
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join('|').toStdString();
    w->close();
}

TEST_P(Toolbar, EachUserKeepsTheirOwnLayoutAcrossRestarts) {
    ui::ScriptedAnswerer answers;
    struct Change {
        const char* user;
        QList<TToolbarSectionLayout> sections;
        QStringList shown;  // after a restart
    } changes[] = {
        {"JANE",
         {{"Databases", {"Vendors", "Clients", "SLA"}, {"Vendors", "Clients"}},
          {"Misc", {"Setup Toolbar", "About", "Exit", "Change Password", "TaskViewer"}, {}}},
         {"Vendors", "Clients"}},
        {"BOB",
         {{"Misc",
           {"About", "Setup Toolbar", "Exit", "Change Password", "TaskViewer"},
           {"About", "Exit"}}},
         {"About", "Exit"}},
    };
    // Each user saves a layout of their own. In JANE's, the Misc section shows nothing, so after a
    // restart even Exit is gone from her bar.
    for (const Change& c : changes) {
        auto w = LogIn(c.user);
        // Without rights to the delivered buttons' items only "Exit" shows.
        EXPECT_EQ(w->Toolbar2->ShownCaptions(), QStringList{"Exit"});
        w->Toolbar2->ApplySections(c.sections);
        ChooseMenuItem(w.get(), "miSaveToolbarLayout");
        w->close();
    }
    EXPECT_TRUE(QFileInfo::exists(QDir(Desk()).filePath("JANE.INI")));
    EXPECT_TRUE(QFileInfo::exists(QDir(Desk()).filePath("BOB.INI")));
    for (const Change& c : changes) {
        SCOPED_TRACE(c.user);
        auto w = LogIn(c.user);
        EXPECT_EQ(w->Toolbar2->ShownCaptions(), c.shown);
        w->close();
    }
    // Started from another directory, the files are not found.
    ASSERT_TRUE(QDir::setCurrent(work_.path()));
    auto w = LogIn("JANE");
    EXPECT_EQ(w->Toolbar2->ShownCaptions(), QStringList{"Exit"});
    w->close();
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join('|').toStdString();
}

TEST_P(Toolbar, AButtonHiddenByRightsStaysGoneThoughTheSavedLayoutShowedIt) {
    // The group gets two rights and JANE is denied one. The saved layout, written for both users,
    // shows Reports and Calls.
    SeedGroup::Of(db_, "DESK").Right("SL").Right("CABL");
    SeedUser(db_, "JANE").Denied("RPRP");
    TToolbarLayout saved = DeliveredToolbarLayout();
    SectionOf(saved, "Databases").Shown = {"Clients", "SLA"};
    SectionOf(saved, "Reporting").Shown = {"Reports"};
    SectionOf(saved, "Call Centre").Shown = {"BookMarks", "Calls"};
    ASSERT_TRUE(SaveToolbarLayout(Desk(), "JANE", saved));
    ASSERT_TRUE(SaveToolbarLayout(Desk(), "ADMIN", saved));
    ui::ScriptedAnswerer answers;
    for (const char* user : {"JANE", "ADMIN"}) {
        SCOPED_TRACE(user);
        const bool admin = QLatin1String(user) == "ADMIN";
        auto w = admin ? LogIn(user, session_.Area().AdminPassword()) : LogIn(user);
        // JANE loses Reports and Calls despite the saved layout, while ADMIN sees every saved
        // button. ADMIN also sees the delivered buttons of the sections the layout left as
        // delivered.
        EXPECT_EQ(w->Toolbar2->ShownCaptions(),
                  admin ? QStringList({"Calls", "BookMarks", "Change Management Projects",
                                       "Resources", "Clients", "SLA", "Reports", "Exit"})
                        : QStringList({"BookMarks", "Clients", "SLA", "Exit"}));
        // Gone from the bar, not merely hidden: the setup dialog cannot bring it back.
        EXPECT_EQ(w->Toolbar2->Button("Reporting", "Reports") == nullptr, !admin);
        EXPECT_EQ(w->Toolbar2->Button("Call Centre", "Calls") == nullptr, !admin);
        EXPECT_EQ(FindMenuItem(w.get(), "miReports")->isVisible(), admin);
        w->close();
    }
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join('|').toStdString();
}

TEST_P(Toolbar, AButtonGrantedAfterSavingShowsAsDelivered) {
    ui::ScriptedAnswerer answers;
    {
        // When JANE saves, Calls is absent. Granting the right afterwards brings it back as
        // delivered, so a button missing at save time is not recorded as hidden.
        auto w = LogIn("JANE");
        ASSERT_EQ(w->Toolbar2->Button("Call Centre", "Calls"), nullptr);
        ChooseMenuItem(w.get(), "miSaveToolbarLayout");
        w->close();
    }
    SeedGroup::Of(db_, "DESK").Right("CADT");
    auto w = LogIn("JANE");
    EXPECT_EQ(w->Toolbar2->ShownCaptions(), QStringList({"Calls", "Exit"}));
    w->close();
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join('|').toStdString();
}

TEST_P(Toolbar, AUserCodeNamingAnotherPlaceWritesNoFile) {
    // Saving for this user code leaves no file at all anywhere under the temporary directory,
    // hidden ones included. Both Saveini and Loadini return false.
    session_.AddUser("../X", "pw");
    db_.ExecSQL("update qxusers set toolbar = 'T'");
    ui::ScriptedAnswerer answers;
    auto w = LogIn("../X");
    ChooseMenuItem(w.get(), "miSaveToolbarLayout");
    EXPECT_FALSE(w->Saveini("../X"));
    EXPECT_FALSE(w->Loadini("../X"));
    QStringList files;
    for (QDirIterator it(work_.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
         it.hasNext();)
        files << it.next();
    EXPECT_TRUE(files.isEmpty()) << files.join('|').toStdString();
    EXPECT_EQ(answers.Texts().size(), 1);  // the user is told it was not saved
    w->close();
}

TEST_P(Toolbar, EachSavedQueryHasAButtonThatOpensIt) {
    // Both queries are public, owned by JANE and placed in the menu. The saved layout orders and
    // shows them in the Queries section.
    for (const char* query : {"Mine", "Open calls"})
        SeedRow(db_, "qxqryhed",
                {{"qryname", query}, {"qryowner", "JANE"}, {"qrypublic", "T"}, {"incmenu", "T"}});
    SeedGroup::Of(db_, "DESK").Right("CADT");  // the "Calls" button stays
    TToolbarLayout saved = DeliveredToolbarLayout();
    SectionOf(saved, "Queries").Order = {"Mine", "Open calls"};
    SectionOf(saved, "Queries").Shown = {"Mine", "Open calls"};
    ASSERT_TRUE(SaveToolbarLayout(Desk(), "JANE", saved));
    ui::ScriptedAnswerer answers;
    auto w = LogIn("JANE");
    RegisterQueryResultStandIn();  // whatever the windows registered since
    // Query buttons are named QButt1, QButt2, and so on, in layout order; with two queries there
    // is no QButt3.
    QAction* first = w->findChild<QAction*>("QButt1");
    QAction* second = w->findChild<QAction*>("QButt2");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(w->findChild<QAction*>("QButt3"), nullptr);
    EXPECT_EQ(first->text(), "Mine");
    EXPECT_EQ(second->text(), "Open calls");
    const QImage calls = w->Toolbar2->Button("Call Centre", "Calls")->icon().pixmap(20).toImage();
    // Query buttons reuse the Calls button's picture.
    EXPECT_EQ(second->icon().pixmap(20).toImage(), calls);
    EXPECT_EQ(w->Toolbar2->Button("Queries", "Open calls"), second);

    // The second button runs the second query; the menu item the same way.
    Press(w->Toolbar2, second);
    EXPECT_EQ(w->SelectedQueryName, "Open calls");
    ASSERT_EQ(ModuleWindows(w.get()), QStringList{"SViewCalls"});
    QWidget* result = w->MdiArea()->subWindowList().first()->widget();
    // The property shows the query name was already set when the result window was created.
    EXPECT_EQ(result->property("query").toString(), "Open calls");
    for (QAction* item : w->findChild<QMenu*>("miQueries")->actions())
        if (item->text() == "Mine") item->trigger();
    EXPECT_EQ(w->SelectedQueryName, "Mine");
    // Choosing the menu item opens a second result window beside the first.
    EXPECT_EQ(w->MdiArea()->subWindowList().size(), 2);

    // Rebuilt after a query is saved: a third button, the shown ones stay.
    SeedRow(db_, "qxqryhed",
            {{"qryname", "Late"}, {"qryowner", "JANE"}, {"qrypublic", "F"}, {"incmenu", "T"}});
    w->BuildQueryMenu();
    ASSERT_NE(w->findChild<QAction*>("QButt3"), nullptr);
    QStringList queries;
    for (const QString& caption : w->Toolbar2->ShownCaptions())
        if (w->Toolbar2->Button("Queries", caption)) queries << caption;
    EXPECT_EQ(queries, QStringList({"Mine", "Open calls"}));
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join('|').toStdString();
    w->close();
}

TEST_P(Toolbar, SetupDialogHidesAndOrdersButtonsAndTheBarFollows) {
    ui::ScriptedAnswerer answers;
    auto w = LogIn("ADMIN", session_.Area().AdminPassword());
    // Renders each row as "+" or "-", by its check state, followed by the caption, so one list
    // comparison shows both order and visibility.
    auto sectionButtons = [](TSetupToolbar* d) {
        QStringList rows;
        for (int i = 0; i < d->lbButtons->count(); ++i)
            rows << (d->lbButtons->item(i)->checkState() == Qt::Checked ? "+" : "-") +
                        d->lbButtons->item(i)->text();
        return rows;
    };
    int shown = 0;
    auto watch = WhenModalShows<TSetupToolbar>(
        [&](TSetupToolbar* d) {
            EXPECT_EQ(d->windowTitle(), "Setup Toolbar");
            EXPECT_EQ(d->lbSections->count(), 12);
            EXPECT_EQ(sectionButtons(d),
                      QStringList({"+Calls", "+New Call", "-Query Builder", "+BookMarks",
                                   "-Standard Problems", "-Standard Resolutions"}));
            EXPECT_FALSE(d->btnMoveUp->isEnabled());
            // Hide "New Call"; move "BookMarks" to the front.
            d->lbButtons->setCurrentRow(1);
            PressKey(d->lbButtons, Qt::Key_Space, Qt::NoModifier, " ");
            d->lbButtons->setCurrentRow(3);
            ClickOn(d->btnMoveUp);
            ClickOn(d->btnMoveUp);
            ClickOn(d->btnMoveUp);
            EXPECT_FALSE(d->btnMoveUp->isEnabled());
            EXPECT_EQ(sectionButtons(d),
                      QStringList({"+BookMarks", "+Calls", "-New Call", "-Query Builder",
                                   "-Standard Problems", "-Standard Resolutions"}));
            // Another section: "SLA" shown.
            d->lbSections->setCurrentRow(3);
            EXPECT_EQ(sectionButtons(d), QStringList({"-Clients", "-Vendors", "-SLA"}));
            d->lbButtons->item(2)->setCheckState(Qt::Checked);
            SaveScreenshot(d, "setup_toolbar");
            ClickOn(d->btnOK);
        },
        &shown);
    ChooseMenuItem(w.get(), "miSetupToolbar");
    EXPECT_EQ(shown, 1);
    // After OK, BookMarks leads, New Call is gone, and SLA takes its place among the other
    // sections' buttons.
    EXPECT_EQ(w->Toolbar2->ShownCaptions(),
              QStringList({"BookMarks", "Calls", "Change Management Projects", "Resources", "SLA",
                           "DataWarehouse", "LiveStats", "Reports", "Exit"}));
    // Cancel changes nothing.
    auto cancel = WhenModalShows<TSetupToolbar>([](TSetupToolbar* d) {
        // The untick of BookMarks is dropped by Cancel, so it stays first.
        d->lbButtons->item(0)->setCheckState(Qt::Unchecked);
        ClickOn(d->btnCancel);
    });
    w->PopupMenu3Popup();
    ChooseMenuItem(w.get(), "pmSetupToolbar");
    EXPECT_EQ(cancel.Shown(), 1);
    EXPECT_EQ(w->Toolbar2->ShownCaptions().first(), "BookMarks");
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join('|').toStdString();
    w->close();
}

// Every Toolbar test runs on both SQLite and Postgres, and its name is suffixed with the backend's
// name.
INSTANTIATE_TEST_SUITE_P(Backends, Toolbar, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
