// The tools through the window against the reference tick, in one run: a fill of the
// whole empty grid, a brush stroke over every cell of the view, and a move of the whole
// drawing selected. Each is at most one reference tick: each writes and records 10,000
// or 625 cells with their undo step, where the tick only compares and draws what changed.
#include "FullView.h"
#include "tools/ToolList.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

using namespace bench;

// The full view's drawing back, drawn, and then the reference tick measured on it.
double restoreAndReference(const TProjectGrid::Cells &full)
{
    TfrmMain &w = view().window;
    FullView::settle();
    w.loadCells(full);
    w.TimerTimer();
    FullView::settle();
    const double reference = view().reference();
    FullView::settle();
    return reference;
}

const int Fill = toolIndex(ToolId::Fill);
const int Brush = toolIndex(ToolId::Brush);
const int Rectangle = toolIndex(ToolId::Rectangle);

// The fill of the whole grid, emptied beforehand (outside the measured time).
void FillOfTheWholeEmptyGrid(benchmark::State &state)
{
    TfrmMain &w = view().window;
    const TProjectGrid::Cells full = view().in.grid().cells();
    TProjectGrid::Cells empty;
    empty.fill(EmptyCell);
    w.toolClick(Fill);
    Budget::Times fill, reference;
    for (auto _ : state) {
        w.loadCells(empty);
        w.imgClick(3);
        FullView::settle();
        fill.add(secondsOf([&] { w.StringGridMouseUp(Qt::LeftButton, QPoint(12, 12)); }));
        const TProjectGrid::Cells &filled = view().in.grid().cells();
        if (std::count(filled.begin(), filled.end(), 3) != GridCells)
            std::abort(); // not the whole grid filled: not what is measured here
        reference.add(restoreAndReference(full));
    }
    w.toolClick(Rectangle);
    state.counters["fill_us"] = 1e6 * fill.least();
    state.counters["reference_us"] = 1e6 * reference.least();
    Budget::check(state, "fill/reference", fill.least(), reference.least(), 1.0);
}

// Press on the top-left view cell, move along every row in turn (each move a jump across
// the row, filled in as a line) and release: all 625 view cells take the smiley.
void BrushStrokeOverTheWholeView(benchmark::State &state)
{
    TfrmMain &w = view().window;
    const TProjectGrid::Cells full = view().in.grid().cells();
    w.toolClick(Brush);
    std::vector<QPoint> path;
    for (int r = 0; r < ViewCells; ++r) {
        path.push_back({r % 2 ? ViewCells - 1 : 0, r});
        path.push_back({r % 2 ? 0 : ViewCells - 1, r});
    }
    Budget::Times stroke, reference;
    int slot = 0;
    for (auto _ : state) {
        w.imgClick(slot = (slot + 1) % SmileyCount);
        FullView::settle();
        stroke.add(secondsOf([&] {
            w.StringGridMouseDown(Qt::LeftButton, path.front());
            for (const QPoint cell : path)
                w.StringGridMouseMove(cell, Qt::LeftButton);
            w.StringGridMouseUp(Qt::LeftButton, path.back());
        }));
        reference.add(restoreAndReference(full));
    }
    w.toolClick(Rectangle);
    state.counters["stroke_us"] = 1e6 * stroke.least();
    state.counters["reference_us"] = 1e6 * reference.least();
    Budget::check(state, "stroke/reference", stroke.least(), reference.least(), 1.0);
}

// "Выделить всё", then a drag from inside the selection by one cell right and down: all
// 10,000 cells move (the last row and column fall off the grid) as one step.
void MoveOfTheWholeSelection(benchmark::State &state)
{
    TfrmMain &w = view().window;
    const TProjectGrid::Cells full = view().in.grid().cells();
    Budget::Times move, reference;
    for (auto _ : state) {
        w.selectAllClick();
        FullView::settle();
        move.add(secondsOf([&] {
            w.StringGridMouseDown(Qt::LeftButton, QPoint(3, 3));
            w.StringGridMouseMove(QPoint(4, 4), Qt::LeftButton);
            w.StringGridMouseUp(Qt::LeftButton, QPoint(4, 4));
        }));
        if (view().in.grid().cells() == full)
            state.SkipWithError("the move changed nothing");
        // Undone rather than loaded over: the next move's step takes the undone one's
        // room, as a user's move, undo and move again do, where a load would add a
        // whole drawing to the history every time.
        w.undoClick();
        w.TimerTimer();
        FullView::settle();
        reference.add(view().reference());
        FullView::settle();
    }
    w.toolClick(Rectangle);
    state.counters["move_us"] = 1e6 * move.least();
    state.counters["reference_us"] = 1e6 * reference.least();
    Budget::check(state, "move/reference", move.least(), reference.least(), 1.0);
}

BENCHMARK(FillOfTheWholeEmptyGrid)->Unit(benchmark::kMicrosecond);
BENCHMARK(MoveOfTheWholeSelection)->Unit(benchmark::kMicrosecond);
BENCHMARK(BrushStrokeOverTheWholeView)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv, [](int, char **) -> std::optional<int> { return std::nullopt; });
}
