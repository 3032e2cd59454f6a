// A main window's start runs once, after the window has painted: not inside
// show(), not again when the window is shown after being hidden.
#include "framework/widgets/aftershow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include "tests/support/testapp.h"

TEST(AfterFirstShow, RunsOnceFromTheEventLoopAfterTheFirstShow) {
    TestApplication();
    QWidget window;
    int starts = 0;
    bool visibleAtStart = false;
    AfterFirstShow(&window, [&] {
        ++starts;
        visibleAtStart = window.isVisible();
    });
    QApplication::processEvents();
    EXPECT_EQ(starts, 0);  // not shown yet

    window.show();
    EXPECT_EQ(starts, 0);  // the window paints first
    QApplication::processEvents();
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(visibleAtStart);

    window.hide();
    window.show();  // a restore
    QApplication::processEvents();
    EXPECT_EQ(starts, 1);
}

TEST(AfterFirstShow, AWindowClosedBeforeTheStartRunsNothing) {
    TestApplication();
    int starts = 0;
    {
        QWidget window;
        AfterFirstShow(&window, [&] { ++starts; });
        window.show();
    }
    QApplication::processEvents();
    EXPECT_EQ(starts, 0);
}
