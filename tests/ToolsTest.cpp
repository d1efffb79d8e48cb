// The tools through the editing core, without a window: what each gesture writes, that
// it is one step (none when nothing changed), the right button, Space, and the edges.
#include "edit/DrawingEditor.h"
#include "tools/BrushTool.h"
#include "tools/CellShapes.h"
#include "tools/FillTool.h"
#include "tools/FrameTool.h"
#include "tools/LineTool.h"
#include "tools/RectangleTool.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

namespace {

using CellSet = std::set<std::pair<int, int>>;

// The grid cells that differ between two drawings.
CellSet changedCells(const TProjectGrid::Cells &before, const TProjectGrid &after)
{
    // Compares every cell over GridCells and maps index i back to (i % GridSize, i / GridSize), so
    // cells run row by row; index GridSize + 2 is (2, 1).
    CellSet changed;
    for (int i = 0; i < GridCells; ++i)
        if (before[i] != after.cells()[i])
            changed.insert({i % GridSize, i / GridSize});
    return changed;
}

CellSet rectCells(QRect r)
{
    // Both ends are included, since QRect's right() and bottom() are left + width - 1 and top +
    // height - 1, so {2, 2, 8, 1} gives (2, 2) to (9, 2).
    CellSet cells;
    for (int x = r.left(); x <= r.right(); ++x)
        for (int y = r.top(); y <= r.bottom(); ++y)
            cells.insert({x, y});
    return cells;
}

struct Gesture {
    Qt::MouseButton button;
    std::vector<QPoint> path; // press on the first cell, moves over the rest, release on the last
};

// A one-cell input: the selection is that cell, anchor and current equal it, the smiley is 3 for
// every tool, and the view is the top-left ViewCells square by default.
ToolInput input(QPoint cell, Qt::MouseButton button, QRect view = {0, 0, ViewCells, ViewCells})
{
    ToolInput in;
    in.cell = cell;
    in.button = button;
    in.selection = QRect(cell, QSize(1, 1));
    in.anchor = in.current = cell;
    in.view = view;
    in.smiley = 3;
    return in;
}

// A tool's surroundings without a window: its own palette and selection.
struct Context {
    TSmileyPalette palette;
    DrawingSelection selection;
    ToolContext of(DrawingEditor &editor) { return {editor, palette, selection, {}}; }
};

void perform(Tool &tool, DrawingEditor &editor, const Gesture &g, QRect view = {0, 0, ViewCells, ViewCells})
{
    Context c;
    ToolContext context = c.of(editor);
    // Press on the first cell, a move for each later one and a release on the last, all with the
    // same button and view; a one-cell path gets a press and a release but no move.
    tool.press(context, input(g.path.front(), g.button, view));
    for (size_t i = 1; i < g.path.size(); ++i)
        tool.move(context, input(g.path[i], g.button, view));
    tool.release(context, input(g.path.back(), g.button, view));
}

} // namespace

TEST(Tools, EachGestureWritesItsCellsAsOneStep)
{
    struct Case {
        const char *name;
        std::function<std::unique_ptr<Tool>()> tool;
        Gesture gesture;
        SmileyIndex written;
        CellSet cells;
    };
    // Turns a tool value into a factory, so each case runs on a new tool.
    const auto make = [](auto tool) { return [=] { return std::make_unique<decltype(tool)>(); }; };
    // The frame from (4, 3) to (1, 1) is the 4 x 3 block at (1, 1) less its inner cells (2, 2) and
    // (3, 2): ten cells, even though the drag goes toward the origin.
    CellSet frame = rectCells({1, 1, 4, 3});
    frame.erase({2, 2});
    frame.erase({3, 2});
    // In the line case the move to (7, 1) is only passed over: the release at (4, 2) sets the end,
    // so the cells are those of a line from (0, 0) to (4, 2).
    const Case cases[] = {
        // A fast stroke jumps over cells: the cells between the positions are painted too.
        {"brush with a jump", make(BrushTool()), {Qt::LeftButton, {{2, 2}, {9, 2}}}, 3, rectCells({2, 2, 8, 1})},
        {"brush along a diagonal", make(BrushTool()), {Qt::LeftButton, {{0, 0}, {1, 1}, {3, 3}}}, 3,
         {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {"line", make(LineTool()), {Qt::LeftButton, {{0, 0}, {7, 1}, {4, 2}}}, 3,
         {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
        {"frame", make(FrameTool()), {Qt::LeftButton, {{4, 3}, {1, 1}}}, 3, frame},
        {"rectangle", make(RectangleTool()), {Qt::LeftButton, {{5, 5}}}, 3, {{5, 5}}},
        // The right button restamps with the rectangle, as it always did.
        {"rectangle, right button", make(RectangleTool()), {Qt::RightButton, {{6, 6}}}, 3, {{6, 6}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DrawingEditor editor;
        const auto before = editor.grid().cells();
        const auto tool = c.tool();
        perform(*tool, editor, c.gesture);
        EXPECT_EQ(changedCells(before, editor.grid()), c.cells);
        for (const auto &[x, y] : c.cells)
            EXPECT_EQ(editor.grid().Cell(x, y), c.written);
        // One step per gesture, and a single undo must restore every cell, the ones painted during
        // moves included.
        EXPECT_EQ(editor.history().stack().count(), 1);
        editor.undo();
        EXPECT_EQ(editor.grid().cells(), before) << "one undo takes the whole gesture back";
    }
}

TEST(Tools, TheRightButtonEmptiesAndTheMiddleDoesNothing)
{
    const auto filled = [] {
        auto editor = std::make_unique<DrawingEditor>();
        // A 10 x 10 block of smiley 5 at the origin, so emptied cells stand out; each call builds
        // a new editor.
        editor->StampSelection({0, 0, 10, 10}, 5);
        return editor;
    };
    BrushTool brush;
    LineTool line;
    FrameTool frame;
    FillTool fill;
    for (Tool *tool : std::initializer_list<Tool *>{&brush, &line, &frame, &fill}) {
        SCOPED_TRACE(typeid(*tool).name());
        auto editor = filled();
        // Every tool empties both ends of the right-button path; only fill reaches (0, 9), as it
        // empties the whole joined block, while the others keep to their shape.
        perform(*tool, *editor, {Qt::RightButton, {{2, 2}, {4, 4}}});
        EXPECT_EQ(editor->grid().Cell(2, 2), EmptyCell);
        EXPECT_EQ(editor->grid().Cell(4, 4), EmptyCell);
        EXPECT_EQ(editor->grid().Cell(0, 9), tool == &fill ? EmptyCell : 5);

        auto untouched = filled();
        // The count is taken after the stamp, so the middle button must add nothing on top of it.
        const qsizetype steps = untouched->history().stack().count();
        perform(*tool, *untouched, {Qt::MiddleButton, {{2, 2}, {4, 4}}});
        EXPECT_EQ(untouched->history().stack().count(), steps);
    }
}

TEST(Tools, FillCoversTheWholeRegionOverTheWholeGridAndStopsAtOtherValues)
{
    DrawingEditor editor;
    // A wall across the grid at row 50 except at column 99, and an island at (10, 10).
    editor.StampSelection({0, 50, 99, 1}, 7);
    editor.StampSelection({10, 10, 1, 1}, 7);
    FillTool fill;
    perform(fill, editor, {Qt::LeftButton, {{0, 0}}});
    EXPECT_EQ(editor.grid().Cell(99, 99), 3) << "through the gap and beyond the view";
    EXPECT_EQ(editor.grid().Cell(10, 10), 7);
    EXPECT_EQ(editor.grid().Cell(50, 50), 7);
    // Three steps: the two stamps and the fill.
    EXPECT_EQ(editor.history().stack().count(), 3);
    // The same value again changes nothing: no step.
    perform(fill, editor, {Qt::LeftButton, {{1, 1}}});
    EXPECT_EQ(editor.history().stack().count(), 3);
    // A corner closed by two diagonal neighbours lets nothing through: 4-connected only.
    DrawingEditor diagonal;
    diagonal.StampSelection({1, 0, 1, 1}, 7);
    diagonal.StampSelection({0, 1, 1, 1}, 7);
    perform(fill, diagonal, {Qt::LeftButton, {{0, 0}}});
    EXPECT_EQ(diagonal.grid().Cell(0, 0), 3);
    EXPECT_EQ(diagonal.grid().Cell(1, 1), EmptyCell) << "not through the diagonal";
    EXPECT_EQ(diagonal.grid().Cell(1, 0), 7);
}

TEST(Tools, CellsBeyondTheGridOrTheViewAreSkipped)
{
    // The view at origin (90, 90): its cells reach 114, past the grid's 99.
    const QRect view(90, 90, ViewCells, ViewCells);
    DrawingEditor editor;
    LineTool line;
    // The line runs to x 110, but only 95 to 99 are written; cells past the grid's edge are
    // dropped, not wrapped or clamped.
    perform(line, editor, {Qt::LeftButton, {{95, 95}, {110, 95}}}, view);
    EXPECT_EQ(changedCells(TProjectGrid().cells(), editor.grid()), rectCells({95, 95, 5, 1}));
    // A brush stroke leaving the view paints only view cells.
    DrawingEditor brushed;
    BrushTool brush;
    // The view at (90, 90) reaching 114 means 25 view cells, so the default view ends at x 24, and
    // the stroke to (30, 3) stops there.
    perform(brush, brushed, {Qt::LeftButton, {{20, 3}, {30, 3}}});
    EXPECT_EQ(changedCells(TProjectGrid().cells(), brushed.grid()), rectCells({20, 3, 5, 1}));
}

TEST(Tools, SpaceAppliesEachToolToTheSelection)
{
    struct Case {
        const char *name;
        Tool *tool;
        CellSet cells;
    };
    RectangleTool rectangle;
    BrushTool brush;
    LineTool line;
    FrameTool frame;
    FillTool fill;
    // The selection from anchor (1, 1) to current cell (3, 2).
    CellSet outline = rectCells({1, 1, 3, 2});
    // The frame equals the full selection because a two-row frame has no inside; the line runs
    // from anchor to current; the brush paints only the current cell; fill covers the whole empty
    // grid.
    const Case cases[] = {
        {"rectangle", &rectangle, rectCells({1, 1, 3, 2})},
        {"frame", &frame, outline},
        {"line", &line, {{1, 1}, {2, 2}, {3, 2}}},
        {"brush", &brush, {{3, 2}}},
        {"fill", &fill, rectCells(wholeGrid())},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DrawingEditor editor;
        // The defaults are overridden so that the tool works from the selection, anchor and
        // current rather than from the input cell.
        ToolInput in = input({0, 0}, Qt::LeftButton);
        in.selection = QRect(QPoint(1, 1), QPoint(3, 2));
        in.anchor = {1, 1};
        in.current = {3, 2};
        Context surroundings;
        ToolContext context = surroundings.of(editor);
        c.tool->applyToSelection(context, in);
        EXPECT_EQ(changedCells(TProjectGrid().cells(), editor.grid()), c.cells);
        EXPECT_EQ(editor.history().stack().count(), 1);
    }
}

TEST(CellShapes, LinesAreEightConnectedFromEndToEnd)
{
    for (const auto &[from, to] : {std::pair{QPoint(0, 0), QPoint(9, 3)}, {QPoint(5, 5), QPoint(-3, 20)},
                                   {QPoint(2, 2), QPoint(2, 2)}, {QPoint(7, 1), QPoint(0, 1)}}) {
        // A shallow slope, a steep one going to negative x, a single point and a row drawn right
        // to left; from (0, 0) to (9, 3) that means max(9, 3) + 1 = 10 cells.
        const std::vector<QPoint> cells = cellLine(from, to);
        ASSERT_FALSE(cells.empty());
        EXPECT_EQ(cells.front(), from);
        EXPECT_EQ(cells.back(), to);
        const QPoint d = to - from;
        EXPECT_EQ(int(cells.size()), std::max(std::abs(d.x()), std::abs(d.y())) + 1) << "one cell per step";
        for (size_t i = 1; i < cells.size(); ++i) {
            const QPoint step = cells[i] - cells[i - 1];
            EXPECT_LE(std::max(std::abs(step.x()), std::abs(step.y())), 1);
        }
    }
    // A single cell gives 1, a 5 x 1 row gives 5, and the 4 x 4 box from (3, 3) back to (0, 0)
    // gives 16 less its 4 inner cells, 12.
    EXPECT_EQ(cellOutline({0, 0}, {0, 0}).size(), 1u);
    EXPECT_EQ(cellOutline({0, 0}, {4, 0}).size(), 5u);
    EXPECT_EQ(cellOutline({3, 3}, {0, 0}).size(), 12u);
}

TEST(DrawingEditor, AStrokeIsOneStepAndUndoEndsAnOpenOne)
{
    DrawingEditor editor;
    // Paints inside a stroke show on the grid at once but record no step until endStroke; (2, 1)
    // painted twice is still part of one step.
    editor.beginStroke();
    editor.paint({{1, 1}, {2, 1}}, 4);
    editor.paint({{2, 1}, {3, 1}}, 4);
    EXPECT_EQ(editor.grid().Cell(3, 1), 4) << "shown as it goes";
    EXPECT_EQ(editor.history().stack().count(), 0);
    editor.endStroke();
    EXPECT_EQ(editor.history().stack().count(), 1);
    editor.beginStroke();
    editor.paint({{1, 1}}, 4); // nothing new
    editor.endStroke();
    EXPECT_EQ(editor.history().stack().count(), 1);
    editor.beginStroke();
    editor.paint({{5, 5}}, 2);
    editor.undo(); // ends the stroke as a step, then undoes it
    EXPECT_EQ(editor.grid().Cell(5, 5), EmptyCell);
    EXPECT_EQ(editor.grid().Cell(1, 1), 4);
    EXPECT_FALSE(editor.inStroke());
}
