// "Заполнить пустые клетки": the rectangle it fills and the writes it makes.
#include "edit/FillEmpty.h"
#include "support/PlacedCells.h"

#include <gtest/gtest.h>

// The area runs from (0, 0) to the largest column and the largest row of any value in 0..16; other
// values are ignored. For (30, 2), (4, 20) and a 99 at (60, 70), that gives width 31 and height
// 21.
TEST(FillEmpty, AreaReachesTheLastSmileyColumnAndRow)
{
    const struct {
        const char *name;
        TProjectGrid grid;
        QRect area;
    } cases[] = {
        {"no smileys", TProjectGrid(), QRect()},
        {"only values outside 0..16", drawing({{50, 50, 17}, {3, 3, -1}}), QRect()},
        {"a smiley at (0, 0) alone", drawing({{0, 0, 4}}), QRect(0, 0, 1, 1)},
        {"far corner", drawing({{99, 99, 0}}), QRect(0, 0, 100, 100)},
        {"column and row from different smileys", drawing({{30, 2, 1}, {4, 20, 2}, {60, 70, 99}}),
         QRect(0, 0, 31, 21)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fillArea(c.grid), c.area);
    }
}

TEST(FillEmpty, WritesExactlyTheEmptyCellsOfTheArea)
{
    // The smiley at (2, 0) sets column 2 as the last and the one at (0, 3) sets row 3; the 200 at
    // (50, 60) lies outside and counts for nothing.
    TProjectGrid grid = drawing({{2, 0, 5}, {0, 1, 6}, {1, 1, 17}, {0, 3, 7}, {50, 60, 200}});
    const std::vector<CellValue> writes = emptyCellsFilled(grid, 3);
    // The area is columns 0..2, rows 0..3: twelve cells, three of them smileys and one 17.
    ASSERT_EQ(writes.size(), 8u);
    for (const CellValue &w : writes) {
        EXPECT_EQ(w.value, 3);
        EXPECT_TRUE(QRect(0, 0, 3, 4).contains(cellAt(w.index)));
        // The grid is still unchanged here, so each write must name a cell that is empty before
        // it.
        EXPECT_EQ(grid.cells()[size_t(w.index)], EmptyCell);
    }
    std::vector<CellValue> before;
    // Applies the writes; before receives the values they replaced.
    grid.write(writes, before);
    // The whole grid is checked, so cells outside the area, like the 200 at (50, 60), must also
    // keep their values.
    for (int y = 0; y < GridSize; ++y)
        for (int x = 0; x < GridSize; ++x) {
            const SmileyIndex expected = x == 2 && y == 0 ? 5
                                       : x == 0 && y == 1 ? 6
                                       : x == 1 && y == 1 ? 17
                                       : x == 0 && y == 3 ? 7
                                       : x == 50 && y == 60 ? 200
                                       : x <= 2 && y <= 3 ? 3
                                                         : EmptyCell;
            ASSERT_EQ(grid.Cell(x, y), expected) << x << ", " << y;
        }
    EXPECT_TRUE(emptyCellsFilled(grid, 3).empty()); // nothing left to fill
    // Filling with EmptyCell is expected to give no writes at all.
    EXPECT_TRUE(emptyCellsFilled(drawing({{5, 5, 1}}), EmptyCell).empty());
}
