// The drawing's steps and their history: random sessions of stamps, New, loads, undo
// and redo checked against the list of drawings they pass through; what a step stores;
// and the history's byte bound.
#include "edit/DrawingEditor.h"
#include "edit/DrawingHistory.h"
#include "support/ViewStamp.h"
#include "support/ModelReports.h"
#include "support/Printing.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>

namespace {

using Cells = TProjectGrid::Cells;

// A drawing of mixed smileys, empty cells and values from broken files, one per seed.
Cells drawing(unsigned seed)
{
    std::mt19937 random(seed);
    Cells cells;
    for (SmileyIndex &cell : cells)
        cell = SmileyIndex(random() % 24) - 2; // -2..21
    return cells;
}

// A stamp of view cells as a step, as the editor makes it.
std::unique_ptr<StampCommand> stampStep(TProjectGrid &grid, const Selection &selection, ViewOrigin origin,
                                        SmileyIndex value)
{
    const QRect cells = gridCellsUnder(selection, origin);
    std::vector<CellValue> writes;
    const QRect covered = cells & wholeGrid();
    for (int x = covered.left(); x <= covered.right(); ++x)
        for (int y = covered.top(); y <= covered.bottom(); ++y)
            writes.push_back({cellIndex(x, y), value});
    return StampCommand::make(grid, std::move(writes), isSmiley(value) ? QRect() : cells);
}

qsizetype sumOfSteps(const DrawingHistory &history)
{
    qsizetype sum = 0;
    for (int i = 0; i < history.stack().count(); ++i)
        sum += static_cast<const DrawingCommand *>(history.stack().command(i))->byteSize();
    return sum;
}

// Drives a grid and its history at random, keeping every drawing passed through: undo
// and redo must walk exactly that list.
struct Session {
    TProjectGrid grid;
    DrawingHistory history;
    std::vector<Cells> drawings{grid.cells()};
    size_t at = 0; // drawings[at] is shown
    std::mt19937 random;
    std::string last;

    explicit Session(unsigned seed) : random(seed) {}
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }

    // A change made through a command must equal the plain change; no step when it changed nothing.
    void change(std::unique_ptr<DrawingCommand> command, const TProjectGrid &plain, bool alwaysAStep = false)
    {
        ASSERT_EQ(grid.cells(), plain.cells()) << last;
        const bool changed = drawings[at] != grid.cells();
        ASSERT_EQ(command != nullptr, changed || alwaysAStep) << last;
        if (!command)
            return; // and whatever could be redone still can
        history.push(std::move(command));
        drawings.resize(++at);
        drawings.push_back(grid.cells());
    }

    void step()
    {
        TProjectGrid plain = grid;
        const int roll = below(100);
        if (roll < 45) {
            // Small origins and few smileys, so that re-stamps over the same cells are common.
            const int left = below(ViewCells), top = below(ViewCells);
            const Selection selection{left, top, left + below(ViewCells - left), top + below(ViewCells - top)};
            const ViewOrigin origin{below(4) == 0 ? below(GridSize) : below(6), below(6)};
            const SmileyIndex value = below(4) == 0 ? EmptyCell : below(3);
            last = "stamp " + std::to_string(value);
            stampView(plain, selection, origin, value);
            change(stampStep(grid, selection, origin, value), plain);
        } else if (roll < 50) {
            last = "New";
            plain.ClearGrid();
            change(ReplaceCommand::clear(grid), plain);
        } else if (roll < 55) {
            last = "load";
            plain.replaceCells(below(3) == 0 ? grid.cells() : drawing(random()));
            change(ReplaceCommand::make(grid, plain.cells()), plain, true);
        } else if (roll < 80) {
            last = "undo";
            ASSERT_EQ(history.canUndo(), at > 0);
            history.undo();
            at -= at > 0;
        } else {
            last = "redo";
            ASSERT_EQ(history.canRedo(), at + 1 < drawings.size());
            history.redo();
            at += at + 1 < drawings.size();
        }
    }
};

} // namespace

TEST(DrawingHistory, UndoAndRedoWalkBackAndForthThroughEveryDrawing)
{
    for (unsigned seed = 1; seed <= 4; ++seed) {
        Session s(seed);
        for (int i = 0; i < 400; ++i) {
            s.step();
            ASSERT_FALSE(::testing::Test::HasFatalFailure()) << "seed " << seed << ", step " << i;
            ASSERT_EQ(s.grid.cells(), s.drawings[s.at]) << "seed " << seed << ", step " << i << ": " << s.last;
            ASSERT_EQ(s.history.stack().index(), int(s.at));
            ASSERT_EQ(s.history.stack().count(), int(s.drawings.size()) - 1) << "one step per change";
            ASSERT_EQ(s.history.byteSize(), sumOfSteps(s.history));
        }
    }
}

TEST(StampCommand, StoresOnlyTheCellsItChanged)
{
    struct Case {
        const char *name;
        Selection before; // stamped with 5 first, at origin (0, 0)
        Selection selection;
        ViewOrigin origin;
        SmileyIndex value;
        size_t changed;
    };
    const Selection none{0, 0, -1, -1};
    const Case cases[] = {
        {"one cell", none, {3, 3, 3, 3}, {0, 0}, 5, 1},
        {"the whole view", none, {0, 0, 24, 24}, {40, 40}, 5, 625},
        {"the whole view at origin (99, 99): one cell", none, {0, 0, 24, 24}, {99, 99}, 5, 1},
        {"over half of it already there", {0, 0, 9, 4}, {0, 0, 9, 9}, {0, 0}, 5, 50},
        {"another smiley over all of it", {0, 0, 9, 4}, {0, 0, 9, 9}, {0, 0}, 6, 100},
        {"the same smiley again", {0, 0, 9, 4}, {0, 0, 9, 4}, {0, 0}, 5, 0},
        {"erasing empty cells", {0, 0, 9, 4}, {0, 5, 9, 9}, {0, 0}, EmptyCell, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TProjectGrid grid;
        stampView(grid, c.before, {0, 0}, 5);
        const Cells old = grid.cells();
        const auto command = stampStep(grid, c.selection, c.origin, c.value);
        if (c.changed == 0) {
            EXPECT_EQ(command, nullptr);
            EXPECT_EQ(grid.cells(), old);
            continue;
        }
        ASSERT_NE(command, nullptr);
        ASSERT_EQ(command->cells().size(), c.changed);
        for (const CellValue &cell : command->cells()) {
            EXPECT_NE(old[cell.index], grid.cells()[cell.index]);
            EXPECT_EQ(cell.value, old[cell.index]) << "the value to go back to";
        }
        // Many cells may be kept as a bit per grid cell and runs of values, when smaller.
        const qsizetype stored = qsizetype(c.changed * sizeof(CellValue));
        EXPECT_GE(command->byteSize(), std::min<qsizetype>(stored, GridCells / 8));
        EXPECT_LE(command->byteSize(), stored + 256);
    }
}

TEST(ReplaceCommand, StoresAtMostOneGridAndNewOfAnEmptyDrawingIsNoStep)
{
    TProjectGrid grid;
    EXPECT_EQ(ReplaceCommand::clear(grid), nullptr);
    const auto load = ReplaceCommand::make(grid, drawing(7));
    EXPECT_EQ(grid.cells(), drawing(7));
    EXPECT_LE(load->byteSize(), qsizetype(sizeof(Cells)) + 256);
    const auto startOver = ReplaceCommand::clear(grid);
    ASSERT_NE(startOver, nullptr);
    EXPECT_EQ(grid.cells(), TProjectGrid().cells());
    startOver->undo();
    EXPECT_EQ(grid.cells(), drawing(7));
    load->undo();
    EXPECT_EQ(grid.cells(), TProjectGrid().cells());
}

// Loads of distinct drawings, 40,000 bytes each: more than the bound after some 800.
TEST(DrawingHistory, KeepsWithinItsByteBoundAndTheNewestStepsStillUndo)
{
    TProjectGrid grid;
    DrawingHistory history;
    ASSERT_EQ(history.byteBound(), 32 * 1024 * 1024);
    const unsigned loads = 1000;
    qsizetype pushed = 0;
    for (unsigned i = 1; i <= loads; ++i) {
        auto command = ReplaceCommand::make(grid, drawing(i));
        pushed += command->byteSize();
        history.push(std::move(command));
        ASSERT_LE(history.byteSize(), history.byteBound()) << "load " << i;
    }
    ASSERT_GT(pushed, history.byteBound());
    EXPECT_EQ(history.byteSize(), sumOfSteps(history));
    const int kept = history.stack().count();
    EXPECT_LT(kept, int(loads));
    EXPECT_GE(history.byteSize(), history.byteBound() / 2) << "only the oldest steps go";

    for (int i = 0; i < kept; ++i) {
        ASSERT_TRUE(history.canUndo());
        history.undo();
        ASSERT_EQ(grid.cells(), drawing(loads - 1 - i)) << "undo " << i + 1;
    }
    EXPECT_FALSE(history.canUndo());
    for (int i = 0; i < kept; ++i)
        history.redo();
    EXPECT_EQ(grid.cells(), drawing(loads));
}

TEST(DrawingHistory, TheCleanStateSurvivesDroppingUnlessItsStepWentToo)
{
    const qsizetype oneLoad = ReplaceCommand::make(*std::make_unique<TProjectGrid>(), drawing(0))->byteSize();
    TProjectGrid grid;
    DrawingHistory history(10 * oneLoad); // keeps 7 or fewer loads after a drop
    history.push(ReplaceCommand::make(grid, drawing(1)));
    history.setClean(); // the first load: dropped later
    for (unsigned i = 2; i <= 8; ++i)
        history.push(ReplaceCommand::make(grid, drawing(i)));
    history.setClean(); // load 8: kept
    for (unsigned i = 9; i <= 11; ++i)
        history.push(ReplaceCommand::make(grid, drawing(i)));
    ASSERT_LT(history.stack().count(), 11) << "some steps were dropped";
    EXPECT_FALSE(history.isClean());
    for (int i = 0; i < 3; ++i)
        history.undo();
    EXPECT_EQ(grid.cells(), drawing(8));
    EXPECT_TRUE(history.isClean());

    while (history.canUndo())
        history.undo();
    EXPECT_NE(grid.cells(), drawing(1));
    EXPECT_FALSE(history.isClean());
    for (unsigned i = 12; i <= 20; ++i)
        history.push(ReplaceCommand::make(grid, drawing(i)));
    EXPECT_FALSE(history.isClean());
    while (history.canUndo()) {
        history.undo();
        EXPECT_FALSE(history.isClean()) << "the saved drawing's step is gone";
    }
}

// A block's steps take the selection with them, also once the oldest steps were dropped
// to keep the bound: undone, it is where it was before the step; redone, where it landed.
TEST(DrawingHistory, ABlocksStepsTakeTheSelectionBackAndForthAlsoAfterADrop)
{
    DrawingEditor editor(4096);
    DrawingSelection selection;
    const auto landed = [](int step) { return QRect(step % 90, step / 90, 3, 2); };
    selection.select(landed(0));
    const int steps = 120;
    for (int step = 1; step <= steps; ++step)
        editor.writeBlock({{cellIndex(landed(step).topLeft()), step % SmileyCount}}, selection, landed(step));
    const int kept = editor.history().stack().count();
    ASSERT_LT(kept, steps) << "the oldest steps were dropped";
    EXPECT_EQ(selection.rect(), landed(steps));
    for (int i = 0; i < kept; ++i) {
        editor.undo();
        ASSERT_EQ(selection.rect(), landed(steps - 1 - i)) << "undo " << i + 1;
    }
    for (int i = kept; i > 0; --i) {
        editor.redo();
        ASSERT_EQ(selection.rect(), landed(steps - i + 1)) << "redo";
    }
    // A block that changes no cell is no step, but its selection moves all the same.
    editor.writeBlock({}, selection, QRect(5, 5, 1, 1));
    EXPECT_EQ(selection.rect(), QRect(5, 5, 1, 1));
    EXPECT_EQ(editor.history().stack().count(), kept);
}

// A step is shown as a new drawing only when first made by New or a load; undone and
// redone, every step is a change in place of the cells it holds.
TEST(DrawingCommand, TellsTheGridsListenerWhatChanged)
{
    TProjectGrid grid;
    ModelReports reports;
    grid.addListener(&reports);
    stampView(grid, {0, 0, 4, 0}, {10, 10}, 5); // (10..14, 10)
    DrawingHistory history;
    history.push(stampStep(grid, {0, 0, 9, 2}, {10, 9}, 5)); // (10..19, 9..11) less those
    history.push(ReplaceCommand::make(grid, drawing(3)));
    history.undo();
    history.redo();
    history.push(ReplaceCommand::clear(grid));
    history.undo();
    history.undo();
    history.undo();
    // Undone and redone, a whole grid tells which cells it emptied, so that a view can
    // blank them; the undone stamp empties the 25 cells it changed.
    EXPECT_EQ(reports.lines,
              QStringList({"cells 10,10-14,10", "cells 10,9-19,11", "replaced", "cells 0,0-99,99 emptied 9539",
                           "cells 0,0-99,99 emptied 2823", "replaced", "cells 0,0-99,99 emptied 2822",
                           "cells 0,0-99,99 emptied 9539", "cells 10,9-19,11 emptied 25"}));
}
