// The canvas's pixel geometry at each zoom: sides and lines, the content's size, cells
// to pixels and pixels to cells at the edges, the fitted zoom and the steps.
#include "view/CanvasGeometry.h"

#include <gtest/gtest.h>

TEST(CanvasGeometry, EachZoomStepHasItsSideLineAndContentSize)
{
    struct Case {
        int percent, side, line, content;
    };
    const Case cases[] = {
        {25, 4, 0, 400}, {50, 8, 1, 900}, {100, 16, 1, 1700}, {200, 32, 1, 3300}, {300, 48, 1, 4900},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.percent);
        const CanvasGeometry g = CanvasGeometry::atZoom(c.percent);
        EXPECT_EQ(g.cellSide(), c.side);
        EXPECT_EQ(g.lineWidth(), c.line);
        EXPECT_EQ(g.showsPictures(), c.line == 1) << "pictures and lines start at the same side";
        EXPECT_EQ(g.contentSize(), QSize(c.content, c.content));
        EXPECT_EQ(g.zoomPercent(), c.percent);
    }
    EXPECT_EQ(CanvasGeometry(7).zoomPercent(), 44) << "a fitted side between steps, rounded";
    EXPECT_EQ(CanvasGeometry(0).cellSide(), 1);
    EXPECT_EQ(CanvasGeometry(60).cellSide(), MaxCanvasCellSide);
}

TEST(CanvasGeometry, CellsAndPixelsMapBothWaysAtTheEdges)
{
    struct Case {
        int side;
        QPoint cell;
        QRect rect;   // the cell's picture area
        QRect area;   // the cell with its lines
    };
    const Case rects[] = {
        {4, {0, 0}, {0, 0, 4, 4}, {0, 0, 4, 4}},
        {4, {99, 3}, {396, 12, 4, 4}, {396, 12, 4, 4}},
        {8, {1, 2}, {9, 18, 8, 8}, {9, 18, 9, 9}},
        {16, {12, 40}, {204, 680, 16, 16}, {204, 680, 17, 17}},
        {16, {99, 99}, {1683, 1683, 16, 16}, {1683, 1683, 17, 17}},
        {48, {2, 1}, {98, 49, 48, 48}, {98, 49, 49, 49}},
    };
    for (const Case &c : rects) {
        SCOPED_TRACE(testing::Message() << "side " << c.side << " cell " << c.cell.x() << "," << c.cell.y());
        const CanvasGeometry g(c.side);
        EXPECT_EQ(g.cellRect(c.cell), c.rect);
        EXPECT_EQ(g.cellsArea(QRect(c.cell, QSize(1, 1))), c.area);
        // Every pixel of the area, its line included, maps back to the cell.
        EXPECT_EQ(g.cellAt(c.area.topLeft()), c.cell);
        EXPECT_EQ(g.cellAt(c.area.bottomRight()), c.cell);
        EXPECT_EQ(g.cellAt(c.area.bottomRight() + QPoint(1, 1)), c.cell + QPoint(1, 1));
    }

    struct Point {
        int side;
        QPoint pixel, cell;
    };
    const Point points[] = {
        {16, {16, 16}, {0, 0}},        // the line after cell 0 is cell 0's
        {16, {17, 33}, {1, 1}},        // the first pixel after it, the last line pixel of row 1
        {16, {-1, -17}, {-1, -1}},     // left of and above the content
        {16, {-18, 0}, {-2, 0}},
        {16, {1700, 1699}, {100, 99}}, // past the last cell
        {4, {399, 400}, {99, 100}},
        {4, {-1, -4}, {-1, -1}},
        {4, {-5, 3}, {-2, 0}},
        {48, {48, 97}, {0, 1}},
        {48, {4899, 4900}, {99, 100}},
    };
    for (const Point &p : points) {
        SCOPED_TRACE(testing::Message() << "side " << p.side << " pixel " << p.pixel.x() << "," << p.pixel.y());
        EXPECT_EQ(CanvasGeometry(p.side).cellAt(p.pixel), p.cell);
    }

    const CanvasGeometry g(16);
    EXPECT_EQ(g.cellsUnder({16, 16, 2, 2}), QRect(0, 0, 2, 2)) << "a line pixel and the next cell's";
    EXPECT_EQ(g.cellsUnder({-50, -50, 60, 60}), QRect(0, 0, 1, 1)) << "clipped to the grid";
    EXPECT_TRUE(g.cellsUnder({1700, 0, 10, 10}).isEmpty()) << "wholly past the grid";
    EXPECT_TRUE(g.cellsUnder({-50, -50, 60, 30}).isEmpty()) << "wholly above it";
}

TEST(CanvasGeometry, TheFittedSideIsTheLargestWhole100CellsFitIn)
{
    struct Case {
        QSize viewport;
        int side;
    };
    const Case cases[] = {
        {{1200, 800}, 7},    // 8 pixels need lines: 900 > 800
        {{900, 900}, 8},     // exactly
        {{899, 2000}, 7},    // the smaller direction counts
        {{1700, 1700}, 16},
        {{1699, 1700}, 15},
        {{6000, 6000}, 48},  // never past 300 %
        {{250, 250}, 2},
        {{50, 50}, 1},       // nothing fits: the smallest, with scroll bars
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.viewport.width() << " x " << c.viewport.height());
        EXPECT_EQ(CanvasGeometry::fitting(c.viewport).cellSide(), c.side);
    }
}

TEST(CanvasGeometry, StepsGoToTheNextZoomAboveOrBelowEvenFromAFittedSide)
{
    EXPECT_EQ(CanvasGeometry::stepAbove(4), 8);
    EXPECT_EQ(CanvasGeometry::stepAbove(16), 32);
    EXPECT_EQ(CanvasGeometry::stepAbove(48), 48) << "none above 300 %";
    EXPECT_EQ(CanvasGeometry::stepAbove(7), 8);
    EXPECT_EQ(CanvasGeometry::stepAbove(20), 32);
    EXPECT_EQ(CanvasGeometry::stepBelow(48), 32);
    EXPECT_EQ(CanvasGeometry::stepBelow(8), 4);
    EXPECT_EQ(CanvasGeometry::stepBelow(4), 4) << "none below 25 %";
    EXPECT_EQ(CanvasGeometry::stepBelow(7), 4);
    EXPECT_EQ(CanvasGeometry::stepBelow(3), 3);
}
