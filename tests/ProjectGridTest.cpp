// StampSelection and ClearGrid against tables of origins and rectangles.
#include "model/ProjectGrid.h"
#include "support/ViewStamp.h"
#include "support/CellSets.h"
#include "support/ModelReports.h"

#include <gtest/gtest.h>

namespace {

// One stamp case: the selection in view coordinates, the view's top-left grid cell, and the grid
// cells the stamp must change.
struct StampCase {
    const char *name;
    Selection selection;
    ViewOrigin origin;
    Cells expected; // grid cells (x, y) that must change
};

Cells changedCells(const TProjectGrid &grid)
{
    // Every grid cell not holding EmptyCell counts as changed. This works because a new grid is
    // empty everywhere and the stamps write 6.
    Cells changed = block(0, 0, GridSize - 1, GridSize - 1);
    for (const auto &cell : cellsHolding(grid, EmptyCell))
        changed.erase(cell);
    return changed;
}

} // namespace

TEST(StampSelection, WritesExactlyTheCoveredCellsInsideTheGrid)
{
    // A view cell maps to the origin plus its position. Origin 75 plus view column 24 is column
    // 99, the last one, while origin 76 gives 100, outside the grid, so the stamp writes only what
    // falls inside.
    const StampCase cases[] = {
        {"one-cell click", {3, 7, 3, 7}, {0, 0}, {{3, 7}}},
        {"typical stroke at column 10", {2, 3, 5, 4}, {10, 0}, block(12, 3, 15, 4)},
        {"origin 75: view column 24 is grid column 99", {24, 0, 24, 0}, {75, 0}, {{99, 0}}},
        {"origin 76: view column 24 is beyond the grid", {24, 0, 24, 0}, {76, 0}, {}},
        {"origin 76 rows: view row 24 is beyond the grid", {0, 24, 0, 24}, {0, 76}, {}},
        {"origin (99, 99): view cell (0, 0) is cell (99, 99)", {0, 0, 0, 0}, {99, 99}, {{99, 99}}},
        {"origin (99, 99): elsewhere nothing changes", {1, 1, 24, 24}, {99, 99}, {}},
        {"origin (99, 99): a whole-view rectangle", {0, 0, 24, 24}, {99, 99}, {{99, 99}}},
        {"straddles the right edge", {20, 5, 24, 6}, {78, 0}, block(98, 5, 99, 6)},
        {"straddles the bottom edge", {0, 20, 1, 24}, {0, 78}, block(0, 98, 1, 99)},
        {"straddles both edges", {0, 0, 24, 24}, {90, 95}, block(90, 95, 99, 99)},
    };
    for (const StampCase &c : cases) {
        SCOPED_TRACE(c.name);
        TProjectGrid grid;
        ModelReports reports;
        grid.addListener(&reports);
        stampView(grid, c.selection, c.origin, 6);
        EXPECT_EQ(changedCells(grid), c.expected);
        for (const auto &[x, y] : changedCells(grid))
            EXPECT_EQ(grid.Cell(x, y), 6);
        // Exactly the covered cells are reported, or nothing when none is covered.
        QStringList expected;
        // A stamp is reported as one line with the first and last cells of the expected rectangle,
        // its top-left and bottom-right corners.
        if (!c.expected.empty()) {
            const auto [left, top] = *c.expected.begin();
            const auto [right, bottom] = *c.expected.rbegin();
            expected << QStringLiteral("cells %1,%2-%3,%4").arg(left).arg(top).arg(right).arg(bottom);
        }
        EXPECT_EQ(reports.lines, expected);
    }
}

TEST(StampSelection, RestampingIsIdempotentAndTheLastValueWins)
{
    TProjectGrid grid;
    const Selection rect{2, 3, 5, 4};
    stampView(grid, rect, {10, 0}, 6);
    const TProjectGrid::Cells once = grid.cells();
    stampView(grid, rect, {10, 0}, 6);
    EXPECT_EQ(grid.cells(), once);

    // Stamping EmptyCell over view cell (3, 3) at origin 10 erases grid cell (13, 3) and leaves
    // its neighbour (12, 3) alone.
    stampView(grid, {3, 3, 3, 3}, {10, 0}, EmptyCell); // erasing is stamping 16
    EXPECT_EQ(grid.Cell(13, 3), EmptyCell);
    EXPECT_EQ(grid.Cell(12, 3), 6);
}

TEST(ClearGrid, EveryCellReadsEmptyAndStorageIsRowAfterRow)
{
    TProjectGrid grid;
    ModelReports reports;
    grid.addListener(&reports);
    stampView(grid, {0, 0, 24, 24}, {50, 50}, 0);
    TProjectGrid::Cells odd{};
    // Cells are stored row after row, so index 7 × 100 + 42 is cell (42, 7) and the last index is
    // cell (99, 99).
    odd[7 * GridSize + 42] = -5; // values from files are kept as they are
    odd[GridSize * GridSize - 1] = 1000;
    grid.replaceCells(odd);
    EXPECT_EQ(grid.Cell(42, 7), -5);
    EXPECT_EQ(grid.Cell(99, 99), 1000);

    grid.ClearGrid();
    for (SmileyIndex v : grid.cells())
        ASSERT_EQ(v, EmptyCell);
    EXPECT_EQ(TProjectGrid().cells(), grid.cells());
    // The stamp at origin 50 covers cells 50 to 74 on each axis; replaceCells and ClearGrid each
    // report "replaced".
    EXPECT_EQ(reports.lines, QStringList({"cells 50,50-74,74", "replaced", "replaced"}));

    // A copy is a drawing of its own: what happens to it is not reported.
    TProjectGrid copy = grid;
    // Neither the stamp nor the assignment into the copy adds a report, so the copy does not carry
    // the listener.
    stampView(copy, {0, 0, 0, 0}, {0, 0}, 1);
    copy = grid;
    EXPECT_EQ(reports.lines.size(), 3);
}
