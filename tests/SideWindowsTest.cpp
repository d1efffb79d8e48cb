// Where a window beside the main one starts the first time: within the screen's free
// area, beside the main window when it fits there a little smaller, moved in when not.
#include "view/SideWindows.h"

#include <gtest/gtest.h>

TEST(SideWindows, AFirstPlaceLiesWithinTheScreenBesideTheMainWindowWhenItCan)
{
    const QRect screen(0, 0, 1366, 736);
    const QSize smallest(400, 400);
    struct Case {
        const char *what;
        QRect wanted, placed;
    };
    const Case cases[] = {
        {"fits beside the main window", {700, 100, 400, 300}, {700, 100, 400, 300}},
        {"past the right edge: narrower, still beside", {900, 100, 800, 600}, {900, 100, 466, 600}},
        {"no room for the smallest: moved left over the main window", {1000, 100, 800, 600}, {966, 100, 400, 600}},
        {"past the bottom: lower, then moved up", {100, 500, 800, 600}, {100, 336, 800, 400}},
        {"above and left of the screen: moved in", {-50, -20, 300, 200}, {0, 0, 300, 200}},
        {"smaller than the smallest stays its size", {1200, 100, 300, 200}, {1066, 100, 300, 200}},
        {"larger than the screen: as large as the screen", {-10, 0, 2000, 1000}, {0, 0, 1366, 736}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SideWindows::placedWithin(c.wanted, screen, smallest), c.placed) << c.what;
    // A second screen to the right keeps its own coordinates.
    EXPECT_EQ(SideWindows::placedWithin({3000, 50, 800, 600}, {1920, 0, 1280, 1024}, smallest),
              QRect(2800, 50, 400, 600));
}

// A window shown the first time covers none of the side windows open when the screen has
// room: beside the main window, else right of or below one of them.
TEST(SideWindows, AFirstPlaceCoversNoOtherSideWindowWhileTheScreenHasRoom)
{
    const QRect screen(0, 0, 1920, 1080);
    const QSize smallest(400, 400);
    const QRect wanted(759, 100, 808, 632); // beside the main window
    struct Case {
        const char *what;
        std::vector<QRect> taken;
        QRect room, placed;
    };
    const Case cases[] = {
        {"none open: beside the main window", {}, screen, wanted},
        {"another there: beside it, narrower", {{759, 100, 408, 332}}, screen, {1175, 100, 745, 632}},
        {"no room beside it: below it", {{759, 100, 1161, 300}}, screen, {759, 408, 808, 632}},
        {"no room at all: beside the main window after all", {{759, 100, 607, 636}}, {0, 0, 1366, 736},
         {759, 100, 607, 632}},
    };
    for (const Case &c : cases) {
        const QRect placed = SideWindows::placedAmong(wanted, c.taken, c.room, smallest);
        EXPECT_EQ(placed, c.placed) << c.what;
        EXPECT_TRUE(c.room.contains(placed)) << c.what;
    }
}
