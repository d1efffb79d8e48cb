// Selecting and moving without a window: the block edits (move, copy, mirror, turn, with
// their clipping at the grid's edges), the selection tool, the eyedropper, the ellipse,
// and the tool driver's Escape and Alt+click; the tool list names each tool once.
#include "edit/BlockEdits.h"
#include "edit/DrawingEditor.h"
#include "tools/CellShapes.h"
#include "tools/ToolDriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

namespace {

// A drawing given as cells and their values; every other cell empty.
using Drawing = std::map<std::pair<int, int>, SmileyIndex>;

// Builds a grid by sending every cell of the drawing to write in one batch, each at cellIndex(x,
// y); the before vector only receives what write reports back and is thrown away.
TProjectGrid gridOf(const Drawing &cells)
{
    TProjectGrid grid;
    std::vector<CellValue> writes, before;
    for (const auto &[at, value] : cells)
        writes.push_back({cellIndex(at.first, at.second), value});
    grid.write(writes, before);
    return grid;
}

// Reads the flat cell array back as column i % GridSize and row i / GridSize, keeping only cells
// that differ from EmptyCell, so the result compares equal to an expected Drawing that lists
// non-empty cells alone.
Drawing drawingOf(const TProjectGrid &grid)
{
    Drawing cells;
    for (int i = 0; i < GridCells; ++i)
        if (grid.cells()[size_t(i)] != EmptyCell)
            cells[{i % GridSize, i / GridSize}] = grid.cells()[size_t(i)];
    return cells;
}

// Applies the edit's writes to a fresh grid rebuilt from start, so the outcome depends only on
// edit.writes and not on the grid the edit was computed from.
Drawing applied(const Drawing &start, const BlockEdit &edit)
{
    TProjectGrid grid = gridOf(start);
    std::vector<CellValue> before;
    grid.write(edit.writes, before);
    return drawingOf(grid);
}

// A 2 x 2 block at (1, 1): 0 1 / 2 3.
const Drawing Block = {{{1, 1}, 0}, {{2, 1}, 1}, {{1, 2}, 2}, {{2, 2}, 3}};

} // namespace

TEST(BlockEdits, MoveCopyMirrorAndTurnWriteTheirCellsAndClipAtTheEdges)
{
    struct Case {
        const char *name;
        Drawing start;
        std::function<BlockEdit(const TProjectGrid &)> edit;
        Drawing expected;
        // The rectangle the block occupies after the edit, clipped to the grid; an empty QRect
        // when nothing of it stays on the grid.
        QRect landed;
    };
    // Worked case for the left edge: the block at columns 1..2 moved by -2 would cover columns
    // -1..0, so column -1 is dropped, values 1 and 3 stay at column 0, and landed is (0, 1, 1, 2).
    // A clockwise turn makes 0 1 / 2 3 into 2 0 / 3 1.
    const Case cases[] = {
        {"move right by 3", Block, [](auto &g) { return movedBlock(g, {1, 1, 2, 2}, {3, 0}, false); },
         {{{4, 1}, 0}, {{5, 1}, 1}, {{4, 2}, 2}, {{5, 2}, 3}}, {4, 1, 2, 2}},
        {"move overlapping itself", Block, [](auto &g) { return movedBlock(g, {1, 1, 2, 2}, {1, 1}, false); },
         {{{2, 2}, 0}, {{3, 2}, 1}, {{2, 3}, 2}, {{3, 3}, 3}}, {2, 2, 2, 2}},
        {"copy leaves the original", Block, [](auto &g) { return movedBlock(g, {1, 1, 2, 2}, {0, 2}, true); },
         {{{1, 1}, 0}, {{2, 1}, 1}, {{1, 2}, 2}, {{2, 2}, 3}, {{1, 3}, 0}, {{2, 3}, 1}, {{1, 4}, 2}, {{2, 4}, 3}},
         {1, 3, 2, 2}},
        {"move past the left edge drops those cells", Block,
         [](auto &g) { return movedBlock(g, {1, 1, 2, 2}, {-2, 0}, false); }, {{{0, 1}, 1}, {{0, 2}, 3}}, {0, 1, 1, 2}},
        {"move wholly off the grid empties it", Block,
         [](auto &g) { return movedBlock(g, {1, 1, 2, 2}, {200, 0}, false); }, {}, {}},
        {"a move covers what lay there", {{{1, 1}, 5}, {{5, 5}, 7}},
         [](auto &g) { return movedBlock(g, {1, 1, 1, 1}, {4, 4}, false); }, {{{5, 5}, 5}}, {5, 5, 1, 1}},
        {"mirror left to right", Block, [](auto &g) { return mirroredBlock(g, {1, 1, 2, 2}, Qt::Horizontal); },
         {{{1, 1}, 1}, {{2, 1}, 0}, {{1, 2}, 3}, {{2, 2}, 2}}, {1, 1, 2, 2}},
        {"mirror top to bottom", Block, [](auto &g) { return mirroredBlock(g, {1, 1, 2, 2}, Qt::Vertical); },
         {{{1, 1}, 2}, {{2, 1}, 3}, {{1, 2}, 0}, {{2, 2}, 1}}, {1, 1, 2, 2}},
        {"turn clockwise", Block, [](auto &g) { return turnedBlock(g, {1, 1, 2, 2}); },
         {{{1, 1}, 2}, {{2, 1}, 0}, {{1, 2}, 3}, {{2, 2}, 1}}, {1, 1, 2, 2}},
        // A row of three becomes a column of three at the same top-left corner.
        {"turn a row into a column", {{{1, 1}, 0}, {{2, 1}, 1}, {{3, 1}, 2}},
         [](auto &g) { return turnedBlock(g, {1, 1, 3, 1}); }, {{{1, 1}, 0}, {{1, 2}, 1}, {{1, 3}, 2}}, {1, 1, 1, 3}},
        {"a turn at the bottom edge is clipped", {{{5, 99}, 0}, {{6, 99}, 1}},
         [](auto &g) { return turnedBlock(g, {5, 99, 2, 1}); }, {{{5, 99}, 0}}, {5, 99, 1, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TProjectGrid grid = gridOf(c.start);
        // The edit is computed from one grid and checked against a second grid built by applied,
        // so it has to carry every cell it changes, including the emptied ones.
        const BlockEdit edit = c.edit(grid);
        EXPECT_EQ(applied(c.start, edit), c.expected);
        EXPECT_EQ(edit.landed, c.landed);
        // No cell index may appear twice among the writes, so the order of the writes cannot
        // change the result.
        std::set<int> written;
        for (const CellValue &w : edit.writes)
            EXPECT_TRUE(written.insert(w.index).second) << "each cell written once";
    }
}

namespace {

// The driver is declared last because members are built in declaration order: editor, palette and
// selection must exist before ToolContext refers to them, and each message it reports is appended
// to said.
struct Surroundings {
    DrawingEditor editor;
    TSmileyPalette palette;
    DrawingSelection selection;
    QStringList said;
    ToolDriver driver{ToolContext{editor, palette, selection, [this](const QString &m) { said << m; }}};

    // A one-cell input at cell whose selection, anchor and current all sit on that cell, with the
    // whole grid in view and the smiley the palette holds at the moment of the call.
    ToolInput at(QPoint cell, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {}) const
    {
        ToolInput in;
        in.cell = cell;
        in.button = button;
        in.modifiers = modifiers;
        in.selection = QRect(cell, QSize(1, 1));
        in.anchor = in.current = cell;
        in.view = wholeGrid();
        in.smiley = palette.CurrentSmiley();
        return in;
    }
    // Only the press carries the modifiers; the move and the release go without them.
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = {})
    {
        driver.press(at(from, Qt::LeftButton, modifiers));
        driver.move(at(to));
        driver.release(at(to));
    }
    // Tools are chosen by position in the tool list, which toolIndex finds for the id.
    void use(ToolId id) { driver.choose(toolIndex(id)); }
};

} // namespace

TEST(SelectionTool, SelectsWithoutPaintingThenMovesOrCopiesAsOneStep)
{
    Surroundings s;
    s.editor.writeCells({{cellIndex(10, 10), 4}, {cellIndex(11, 10), 5}});
    // Baseline taken after the two setup writes, so later counts measure only the tool's own
    // steps.
    const qsizetype steps = s.editor.history().stack().count();
    s.use(ToolId::Selection);
    // Dragged from the lower-right corner to the upper-left, the selection still starts at (10,
    // 10) and spans three cells each way, both ends included.
    s.drag({12, 12}, {10, 10});
    EXPECT_EQ(s.selection.rect(), QRect(10, 10, 3, 3));
    EXPECT_EQ(s.editor.history().stack().count(), steps) << "selecting paints nothing";

    // A drag inside the selection moves its cells, and the selection goes with them.
    s.drag({11, 11}, {41, 21});
    // The drag from (11, 11) to (41, 21) is an offset of (30, 10), so the block at (10, 10) lands
    // at (40, 20).
    EXPECT_EQ(s.selection.rect(), QRect(40, 20, 3, 3));
    EXPECT_EQ(s.editor.grid().Cell(40, 20), 4);
    EXPECT_EQ(s.editor.grid().Cell(41, 20), 5);
    EXPECT_EQ(s.editor.grid().Cell(10, 10), EmptyCell);
    EXPECT_EQ(s.editor.history().stack().count(), steps + 1);

    // With Ctrl it copies.
    s.drag({40, 20}, {40, 30}, Qt::ControlModifier);
    EXPECT_EQ(s.editor.grid().Cell(40, 20), 4);
    EXPECT_EQ(s.editor.grid().Cell(40, 30), 4);
    EXPECT_EQ(s.editor.history().stack().count(), steps + 2);
    s.editor.undo();
    EXPECT_EQ(s.editor.grid().Cell(40, 30), EmptyCell) << "the copy is one step";

    // A drag outside selects anew; a move preview shows the block where it would land.
    s.drag({0, 0}, {1, 0});
    // This drag starts outside the moved selection at (40, 20), so it selects anew instead of
    // moving.
    EXPECT_EQ(s.selection.rect(), QRect(0, 0, 2, 1));
    // Pressed inside the new selection and moved by (5, 5) without a release, so only the preview
    // changes, listing the two cells where the block would land.
    s.driver.press(s.at({0, 0}));
    s.driver.move(s.at({5, 5}));
    EXPECT_EQ(s.driver.dragSize(), QSize(2, 1));
    EXPECT_EQ(s.driver.preview(), (std::vector<QPoint>{{5, 5}, {6, 5}}));
}

TEST(ToolDriver, EscapeCancelsAnyDragSoItsReleaseChangesNothing)
{
    for (const ToolEntry &entry : toolList()) {
        SCOPED_TRACE(entry.name.toStdString());
        Surroundings s;
        // Every tool gets something to act on: a chosen smiley, a selection and a painted cell
        // under the press.
        s.palette.SelectSmiley(3);
        s.selection.select({20, 20, 2, 2});
        s.editor.writeCells({{cellIndex(20, 20), 6}});
        const TProjectGrid::Cells before = s.editor.grid().cells();
        const QRect selected = s.selection.rect();
        s.driver.choose(toolIndex(entry.id));
        s.driver.press(s.at({20, 20}));
        s.driver.move(s.at({30, 25}));
        // True while a drag is under way; the second call below finds none and returns false.
        EXPECT_TRUE(s.driver.cancelDrag());
        s.driver.release(s.at({30, 25}));
        EXPECT_EQ(s.editor.grid().cells(), before);
        EXPECT_EQ(s.selection.rect(), selected);
        EXPECT_TRUE(s.driver.preview().empty());
        EXPECT_FALSE(s.driver.cancelDrag()) << "nothing left to cancel";
    }
}

TEST(Eyedropper, TakesTheClickedSmileyAndAltClickDoesInEveryTool)
{
    Surroundings s;
    // 99 lies outside the palette's range, so the eyedropper must ignore that cell.
    s.editor.writeCells({{cellIndex(1, 1), 7}, {cellIndex(2, 2), 99}});
    s.use(ToolId::Eyedropper);
    // A click is a drag that ends on the cell where it began.
    s.drag({1, 1}, {1, 1});
    EXPECT_EQ(s.palette.CurrentSmiley(), 7);
    s.drag({0, 0}, {0, 0});
    EXPECT_EQ(s.palette.CurrentSmiley(), EmptyCell) << "an empty cell picks the eraser";
    s.palette.SelectSmiley(2);
    s.drag({2, 2}, {2, 2});
    EXPECT_EQ(s.palette.CurrentSmiley(), 2) << "a value outside 0..16 picks nothing";

    const qsizetype steps = s.editor.history().stack().count();
    for (const ToolEntry &entry : toolList()) {
        SCOPED_TRACE(entry.name.toStdString());
        s.driver.choose(toolIndex(entry.id));
        // Starting from 0 makes picking up the 7 a visible change for every tool.
        s.palette.SelectSmiley(0);
        s.drag({1, 1}, {1, 1}, Qt::AltModifier);
        EXPECT_EQ(s.palette.CurrentSmiley(), 7);
        EXPECT_EQ(s.editor.history().stack().count(), steps) << "and paints nothing";
    }
}

TEST(CellShapes, TheEllipseIsAClosedEightConnectedOutlineInsideItsRectangle)
{
    // Includes corners given in reverse, a 2 x 2 box, a single column, a single cell and the box
    // from (0, 0) to (99, 99).
    for (const auto &[a, b] : {std::pair{QPoint(0, 0), QPoint(9, 5)}, {QPoint(10, 3), QPoint(2, 12)},
                               {QPoint(0, 0), QPoint(1, 1)}, {QPoint(4, 4), QPoint(4, 9)},
                               {QPoint(0, 0), QPoint(99, 99)}, {QPoint(5, 5), QPoint(5, 5)}}) {
        SCOPED_TRACE(testing::Message() << a.x() << "," << a.y() << " " << b.x() << "," << b.y());
        const std::vector<QPoint> cells = cellEllipse(a, b);
        // The box both ends included, whichever corner comes first, as the check on reached below
        // requires.
        const QRect box = cellsBetween(a, b);
        std::set<std::pair<int, int>> set;
        QRect reached;
        for (const QPoint c : cells) {
            EXPECT_TRUE(box.contains(c));
            EXPECT_TRUE(set.insert({c.x(), c.y()}).second) << "each cell once";
            reached |= QRect(c, QSize(1, 1));
        }
        EXPECT_EQ(reached, box) << "touches all four sides";
        // One piece: everything reachable from the first cell through 8-neighbours.
        std::set<std::pair<int, int>> seen{{cells.front().x(), cells.front().y()}};
        std::vector<std::pair<int, int>> todo{*seen.begin()};
        while (!todo.empty()) {
            const auto [x, y] = todo.back();
            todo.pop_back();
            // The (0, 0) offset is harmless because seen already holds the cell itself.
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    if (set.count({x + dx, y + dy}) && seen.insert({x + dx, y + dy}).second)
                        todo.push_back({x + dx, y + dy});
        }
        // Equal sizes mean the fill reached every cell, so the outline is one 8-connected piece.
        EXPECT_EQ(seen.size(), set.size());
        // Mirror-symmetric about both of the rectangle's axes.
        for (const QPoint c : cells) {
            // Mirror across the vertical axis is left + right - x; for a box over columns 0..9,
            // column 2 pairs with column 7.
            EXPECT_TRUE(set.count({box.left() + box.right() - c.x(), c.y()}));
            EXPECT_TRUE(set.count({c.x(), box.top() + box.bottom() - c.y()}));
        }
    }
    // Pins the exact count for a 7 x 7 box.
    EXPECT_EQ(cellEllipse({0, 0}, {6, 6}).size(), 16u);
}

TEST(ToolList, EveryToolHasItsOwnKeyAndName)
{
    std::set<QString> names, keys;
    for (const ToolEntry &entry : toolList()) {
        EXPECT_FALSE(entry.key.isEmpty());
        EXPECT_TRUE(names.insert(entry.name).second) << entry.name.toStdString();
        // Keys are compared through their text form.
        EXPECT_TRUE(keys.insert(entry.key.toString()).second) << entry.key.toString().toStdString();
        EXPECT_NE(entry.make(), nullptr);
        // toolEntry must hand back the very entry held in the list, not an equal copy.
        EXPECT_EQ(&toolEntry(entry.id), &entry);
    }
}
