// The fixed-width page's character grid driven with the mouse: markers are
// added, moved, merged and deleted at the character clicked, also once the
// grid is scrolled, and are drawn where they sit.
#include "admin/importexport/widgets/fixedpreviewgrid.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "admin/importexport/columnmarkers.h"
#include "tests/support/screenshot.h"
#include "tests/support/testapp.h"
#include "tests/support/userinput.h"

namespace {

class FixedPreviewGrid : public ::testing::Test {
protected:
    void SetUp() override {
        TestApplication();
        grid_ = std::make_unique<TFixedPreviewGrid>();
        grid_->resize(420, 220);
        grid_->SetLines({"1001 Printer jams     ACME    05/03/2026",
                         "1002 Screen is black  GLOBEX  06/03/2026",
                         "1003 No mail          INITECH 07/03/2026"});
        grid_->SetMarkers(&markers_);
        grid_->show();
        QCoreApplication::processEvents();
    }
    QWidget* Area() { return grid_->viewport(); }
    // A cell is as wide as "X" plus 2 pixels in the grid's font, a grid line
    // follows it, and the first visible column is first_.
    int Stride() const { return QFontMetrics(grid_->font()).horizontalAdvance(u'X') + 3; }
    // The middle of a character cell of the first row.
    QPoint Cell(int column) const {
        return {(column - first_) * Stride() + Stride() / 2, grid_->RowHeight() / 2};
    }
    void Drag(int from, int to) {
        QTest::mousePress(Area(), Qt::LeftButton, {}, Cell(from));
        QTest::mouseMove(Area(), Cell((from + to) / 2));
        QTest::mouseMove(Area(), Cell(to));
        QTest::mouseRelease(Area(), Qt::LeftButton, {}, Cell(to));
    }
    // Whether the marker line of a column is drawn (black down the grid).
    bool LineDrawnAt(int column) {
        const QImage image = Area()->grab().toImage();
        const int x = std::max(0, (column - first_) * Stride() - 1);
        return image.pixelColor(x, image.height() - 3) == QColor(Qt::black) &&
               image.pixelColor(x, grid_->RowHeight() * 2) == QColor(Qt::black);
    }

    int first_ = 0;
    TColumnMarkers markers_;
    std::unique_ptr<TFixedPreviewGrid> grid_;
};

TEST_F(FixedPreviewGrid, ClickAddsDragMovesDoubleClickDeletes) {
    QSignalSpy changed(grid_.get(), &TFixedPreviewGrid::MarkersChanged);
    struct Step {
        const char* what;
        std::function<void()> act;
        QList<int> markers;
        int signals;
    };
    const Step steps[] = {
        {"a click on the first column adds nothing", [&] { ClickOn(Area(), Cell(0)); }, {}, 0},
        {"a click adds at the character clicked", [&] { ClickOn(Area(), Cell(5)); }, {5}, 1},
        {"a second click there adds nothing", [&] { ClickOn(Area(), Cell(5)); }, {5}, 1},
        {"another click adds another", [&] { ClickOn(Area(), Cell(21)); }, {5, 21}, 2},
        {"a drag moves the marker", [&] { Drag(5, 17); }, {17, 21}, 3},
        {"a drag onto another marker leaves one", [&] { Drag(17, 21); }, {21}, 4},
        {"a drag from a column without marker adds nothing", [&] { Drag(8, 12); }, {21}, 4},
        {"a double click deletes", [&] { DoubleClickOn(Area(), Cell(21)); }, {}, 5},
        {"a double click where none is leaves none",
         [&] { DoubleClickOn(Area(), Cell(9)); },
         {},
         7},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(markers_.Positions(), s.markers) << s.what;
        EXPECT_EQ(changed.count(), s.signals) << s.what;
    }
    EXPECT_EQ(markers_.Count(), 0);
}

TEST_F(FixedPreviewGrid, MarkersAreDrawnWhereTheySitAlsoScrolled) {
    for (int column : {5, 23, 31}) ClickOn(Area(), Cell(column));
    EXPECT_EQ(markers_.Positions(), QList<int>({5, 23, 31}));
    EXPECT_TRUE(LineDrawnAt(5));
    EXPECT_TRUE(LineDrawnAt(23));
    EXPECT_FALSE(LineDrawnAt(6));
    SaveScreenshot(grid_.get(), "fixed_preview_grid");

    // Scrolled right by keys: the visible cells start further on, and a
    // click lands on the character shown under it.
    grid_->setFocus();
    for (int i = 0; i < 20; ++i) PressKey(grid_.get(), Qt::Key_Right);
    ASSERT_EQ(grid_->horizontalScrollBar()->value(), 20);
    first_ = 20;
    EXPECT_TRUE(LineDrawnAt(23));
    ClickOn(Area(), Cell(27));
    EXPECT_EQ(markers_.Positions(), QList<int>({5, 23, 31, 27}));
    EXPECT_TRUE(LineDrawnAt(27));
    Drag(31, 40);
    EXPECT_EQ(markers_.Positions(), QList<int>({5, 23, 40, 27}));
    DoubleClickOn(Area(), Cell(23));
    EXPECT_EQ(markers_.Positions(), QList<int>({5, 40, 27}));
    SaveScreenshot(grid_.get(), "fixed_preview_grid_scrolled");
}

}  // namespace
