/*
 * Checks where the main window draws its wallpaper and which file it reads. WallpaperPosition
 * centres the picture in the MDI area using integer halves, so a larger picture gets a negative
 * offset and is clipped, not scaled. WallpaperFile trims the name and resolves a relative one
 * against the data area directory. The parameterised part writes a real picture next to the
 * session's ini file, points qxcontrl.wallpaper at it, logs in, and reads back the pixels of the
 * MDI viewport on each backend.
 */
#include "client/main/wallpaper.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMdiArea>
#include <QPainter>

#include "client/main/widgets/mainscreen.h"
#include "platform/odbc/hdbc.h"
#include "platform/ui/messages.h"
#include "tests/support/clientsession.h"
#include "tests/support/screenshot.h"

namespace {

// Each axis is (area - picture) / 2 in C++ integer division. For example, 800 - 801 = -1 gives 0,
// and 600 - 603 = -3 gives -1.
TEST(WallpaperPosition, CentredAndTruncatedTowardZero) {
    struct Case {
        QSize area, picture;
        QPoint at;
    } cases[] = {
        {{800, 600}, {1000, 500}, {-100, 50}},  // wider than the area: clipped both sides
        {{800, 600}, {200, 100}, {300, 250}},
        {{800, 600}, {801, 603}, {0, -1}},  // -1/2 and -3/2 truncate toward zero
        {{801, 600}, {800, 600}, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WallpaperPosition(c.area, c.picture), c.at)
            << c.area.width() << "x" << c.area.height();
}

TEST(WallpaperFile, RelativeNamesComeFromTheDataAreaDirectory) {
    // Blanks around the name are trimmed before it is joined to the directory. An absolute name is
    // kept, and a blank one yields an empty path.
    EXPECT_EQ(WallpaperFile(" pictures/wall.png ", "/srv/qx"), "/srv/qx/pictures/wall.png");
    EXPECT_EQ(WallpaperFile("/usr/share/wall.png", "/srv/qx"), "/usr/share/wall.png");
    EXPECT_EQ(WallpaperFile("  ", "/srv/qx"), QString());
}

class Wallpaper : public ::testing::TestWithParam<Backend> {
protected:
    ClientSession session_{GetParam()};
};

TEST_P(Wallpaper, LargerPictureIsDrawnCentredUnscaledAndClipped) {
    // 1000 x 500, green with red columns at x = 100 and x = 899: the parts
    // that fit an 800 wide area exactly.
    QImage picture(1000, 500, QImage::Format_RGB32);
    picture.fill(Qt::green);
    for (int x : {100, 899})
        for (int y = 0; y < 500; ++y) picture.setPixel(x, y, qRgb(255, 0, 0));
    const QDir area = QFileInfo(session_.IniFile()).absoluteDir();
    ASSERT_TRUE(area.mkpath("pictures"));
    ASSERT_TRUE(picture.save(area.filePath("pictures/wall.png")));
    session_.Db().ExecSQL("update qxcontrl set wallpaper = 'pictures/wall.png'");

    ui::ScriptedAnswerer answers;
    session_.AddUser("JANE", "pw");
    auto w = session_.LogIn("JANE", "pw");
    ASSERT_TRUE(w->LoginOK);
    QWidget* client = w->MdiArea()->viewport();
    // Grows the window by the difference so that the viewport itself is exactly 800 x 600.
    w->resize(w->size() + QSize(800, 600) - client->size());
    ASSERT_EQ(client->size(), QSize(800, 600));
    const QImage shown = client->grab().toImage();
    // The alpha byte is masked off before comparing with plain RGB values.
    auto at = [&](int x, int y) { return shown.pixel(x, y) & 0xffffff; };
    const QRgb red = 0xff0000, green = 0x00ff00;
    EXPECT_EQ(at(0, 300), red);  // picture column 100: drawn at x = -100
    EXPECT_EQ(at(1, 300), green);
    EXPECT_EQ(at(798, 300), green);
    EXPECT_EQ(at(799, 300), red);   // picture column 899
    // The picture covers rows 50 to 549, and the background shows outside that band.
    EXPECT_EQ(at(400, 50), green);  // drawn at y = 50, 500 high
    EXPECT_NE(at(400, 49), green);
    EXPECT_EQ(at(400, 549), green);
    EXPECT_NE(at(400, 550), green);
    SaveScreenshot(w.get(), "main_wallpaper");
    w->close();
}

INSTANTIATE_TEST_SUITE_P(Backends, Wallpaper, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

}  // namespace
