// The panel the navigator is built on: its position file, dragging and
// docking; and the navigator's button flags and layout.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>

#include "framework/navigator/visiblebuttons.h"
#include "framework/navigator/widgets/navbutton.h"
#include "framework/navigator/widgets/panelposition.h"
#include "framework/navigator/widgets/swcustompanel.h"
#include "framework/navigator/widgets/swdbnavigator.h"
#include "tests/support/testapp.h"

namespace {

// Every test that builds widgets calls this first, so that an application object exists.
QApplication& App() { return TestApplication(); }

// The left button is always the button that causes the event; the buttons held are left for a
// press or a move and none for a release, which is how a real drag reports them.
void Mouse(QWidget* w, QEvent::Type type, QPoint at) {
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::LeftButton, held,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Drags the panel by (dx, dy) in small steps, as a hand would, and lets go.
void Drag(QWidget* panel, int dx, int dy) {
    const QPoint grip(10, 10);
    Mouse(panel, QEvent::MouseButtonPress, grip);
    const int steps = 50;
    for (int i = 0; i < steps; ++i) {
        const QPoint step(dx / steps, dy / steps);
        Mouse(panel, QEvent::MouseMove, grip + step);
    }
    Mouse(panel, QEvent::MouseButtonRelease, grip);
}

// IniFileNameWithExt adds ".INI" only when the file name has no extension of its own: a dot in a
// directory name does not count, an existing extension is kept, and an empty name stays empty.
TEST(PanelPosition, FileNamesAndMissingFiles) {
    const struct {
        const char* given;
        const char* stored;
    } cases[] = {{"navpos", "navpos.INI"},
                 {"navpos.cfg", "navpos.cfg"},
                 {"navpos.ini", "navpos.ini"},
                 {"dir.v2/navpos", "dir.v2/navpos.INI"},
                 {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(IniFileNameWithExt(c.given), QString(c.stored)) << c.given;

    App();
    QTemporaryDir dir;
    QWidget parent;
    TswCustomPanel panel(&parent);
    panel.setObjectName("navMain");
    panel.setGeometry(10, 20, 200, 30);
    // The name is stored with the extension added, and that is what IniFileName returns.
    panel.SetIniFileName(dir.filePath("navpos"));
    EXPECT_EQ(panel.IniFileName(), dir.filePath("navpos.INI"));
    // With no file yet, LoadPosition returns false and leaves the geometry unchanged.
    EXPECT_FALSE(panel.LoadPosition(panel.IniFileName()));
    EXPECT_EQ(panel.geometry(), QRect(10, 20, 200, 30));

    ASSERT_TRUE(panel.SavePosition(panel.IniFileName()));
    QFile f(panel.IniFileName());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(f.readAll());
    // Each value gets its own section, named by the object name followed by the value's name, such
    // as "[navMainLeft]" with "Left=10"; the alignment is written the same way.
    for (const char* line :
         {"[navMainLeft]", "Left=10", "[navMainTop]", "Top=20", "[navMainWidth]", "Width=200",
          "[navMainHeight]", "Height=30", "[navMainAlign]", "Align=0"})
        EXPECT_TRUE(text.contains(line)) << line;
    // The panel is moved first, so the load must restore the saved rectangle.
    panel.setGeometry(0, 0, 50, 50);
    EXPECT_TRUE(panel.LoadPosition(panel.IniFileName()));
    EXPECT_EQ(panel.geometry(), QRect(10, 20, 200, 30));

    // Saved by itself when the panel goes, read by itself when loaded.
    {
        // With auto-save on, the panel writes its position when it is destroyed at the end of this
        // block.
        TswCustomPanel gone(&parent);
        gone.setObjectName("navGone");
        gone.setGeometry(7, 8, 90, 20);
        gone.SetIniFileName(dir.filePath("auto.ini"));
        gone.SetIniAutoSave(true);
    }
    TswCustomPanel back(&parent);
    back.setObjectName("navGone");
    back.SetIniFileName(dir.filePath("auto.ini"));
    back.SetIniAutoLoad(true);
    // With auto-load on, Loaded reads the position saved under the same object name in the same
    // file.
    back.Loaded();
    EXPECT_EQ(back.geometry(), QRect(7, 8, 90, 20));
}

TEST(PanelDocking, WidePanelsDockAtTheTopAndComeBack) {
    App();
    QWidget window;
    window.resize(400, 300);
    auto* area = new QWidget(&window);
    area->setGeometry(0, 0, 400, 300);
    auto* panel = new TswCustomPanel(area);
    panel->setGeometry(100, 150, 120, 30);
    // The panel can dock only at the top; setting a dock side also turns dragging on, as AllowDrag
    // shows.
    panel->SetDockable(TswCustomPanel::dTop);
    EXPECT_TRUE(panel->AllowDrag());
    window.show();
    int docked = 0, undocked = 0, moved = 0;
    QObject::connect(panel, &TswCustomPanel::componentDocked, [&] { ++docked; });
    QObject::connect(panel, &TswCustomPanel::componentUnDocked, [&] { ++undocked; });
    QObject::connect(panel, &TswCustomPanel::componentPositionChanged, [&] { ++moved; });

    Drag(panel, 0, -200);  // stops at the top edge
    // The wide panel docks at the top, takes the full width of its parent, and each of the signals
    // counted here fires once.
    EXPECT_EQ(panel->Align(), alTop);
    EXPECT_EQ(panel->geometry(), QRect(0, 0, 400, 30));
    EXPECT_EQ(docked, 1);
    EXPECT_EQ(undocked, 0);
    EXPECT_EQ(moved, 1);
    // A panel aligned at the top keeps the full width of its parent when the parent grows.
    area->resize(500, 300);  // an aligned panel follows its parent
    EXPECT_EQ(panel->width(), 500);

    // Dragging a docked panel away undocks it and gives back the size it had before docking.
    Drag(panel, 100, 100);  // into the middle
    EXPECT_EQ(panel->Align(), alNone);
    EXPECT_EQ(panel->size(), QSize(120, 30));
    EXPECT_EQ(undocked, 1);
    EXPECT_EQ(moved, 2);

    // A panel at least as tall as wide never docks.
    auto* tall = new TswCustomPanel(area);
    tall->setGeometry(200, 100, 30, 120);
    tall->SetDockable(TswCustomPanel::dTop | TswCustomPanel::dLeft);
    tall->show();
    int tallDocked = 0;
    QObject::connect(tall, &TswCustomPanel::componentDocked, [&] { ++tallDocked; });
    // The tall panel stops at the top-left corner of its parent instead of docking.
    Drag(tall, -300, -300);
    EXPECT_EQ(tall->Align(), alNone);
    EXPECT_EQ(tall->pos(), QPoint(0, 0));
    EXPECT_EQ(tallDocked, 0);

    // Without dragging allowed the mouse moves nothing.
    tall->SetAllowDrag(false);
    // Turning dragging off also clears the dock sides.
    EXPECT_EQ(tall->Dockable(), 0);
    Drag(tall, 100, 100);
    EXPECT_EQ(tall->pos(), QPoint(0, 0));
    // Moves stay inside the parent.
    tall->MoveWithinParent(1000, 1000);
    EXPECT_EQ(tall->pos(), QPoint(500 - 30, 300 - 120));
}

TEST(NavigatorButtons, FlagsHintsAndLayout) {
    App();
    TVisibleButtons flags;
    // By default every button except page up and page down is visible.
    for (int i = 0; i < kNavButtonCount; ++i)
        EXPECT_EQ(flags[i], i != snbPageUp && i != snbPageDn) << i;
    int told = 0;
    // The owner is told once for each real change; setting a flag to the value it already has
    // sends nothing.
    flags.SetOwnerNotify([&] { ++told; });
    flags.Set(snbDelete, false);
    flags.Set(snbDelete, false);  // no change, no message
    EXPECT_EQ(told, 1);
    {
        // While an Updating guard exists, changes are held back, and the owner is told once when
        // the guard ends, so two changes give one notice.
        TVisibleButtons::Updating u(flags);
        flags.Set(snbInsert, false);
        flags.Set(snbEdit, false);
    }
    EXPECT_EQ(told, 2);
    EXPECT_EQ(DefaultButtonHint(snbPost), "Save changes");
    EXPECT_EQ(ButtonResourceName(snbPageDn), "HKWDBN_PAGEDN");

    QWidget window;
    window.resize(400, 400);
    auto* nav = new Tswdbnavigator(&window);
    window.show();
    // Eleven 24-pixel buttons are visible by default, laid out in a row: 11 times 24 wide and 24
    // high.
    EXPECT_EQ(nav->size(), QSize(11 * 24, 24));
    EXPECT_EQ(nav->Button(snbFirst)->objectName(), "snbFirst");
    EXPECT_EQ(nav->Button(snbRefresh)->toolTip(), "Refresh data");
    // Nothing to navigate: every button is off.
    for (int i = 0; i < kNavButtonCount; ++i)
        EXPECT_FALSE(nav->Button(TswEventButton(i))->isEnabled());

    nav->SetOrientation(snboVertical);
    EXPECT_EQ(nav->size(), QSize(24, 11 * 24));
    // Laid out vertically, prior is the second visible button, so it starts at y = 24.
    EXPECT_EQ(nav->Button(snbPrior)->geometry(), QRect(0, 24, 24, 24));
    nav->VisibleButtons().Set(snbSearch, false);
    EXPECT_TRUE(nav->Button(snbSearch)->isHidden());
    // Hiding search leaves ten buttons. A height of 203 pixels gives 20 each with 3 to spare, so
    // the first three are 21 high: next, the third button, starts at 42, and refresh, the last,
    // ends at row 202.
    nav->resize(100, 10 * 20 + 3);  // spare pixels go one each to the first buttons
    EXPECT_EQ(nav->Button(snbFirst)->geometry(), QRect(0, 0, 75, 21));
    EXPECT_EQ(nav->Button(snbNext)->geometry().top(), 21 * 2);
    EXPECT_EQ(nav->Button(snbRefresh)->geometry().bottom(), 10 * 20 + 3 - 1);
    // With these arguments ApplyRights hides post and cancel and leaves delete shown.
    nav->ApplyRights(false, false, true);
    EXPECT_TRUE(nav->Button(snbPost)->isHidden());
    EXPECT_TRUE(nav->Button(snbCancel)->isHidden());
    EXPECT_FALSE(nav->Button(snbDelete)->isHidden());
}

}  // namespace
