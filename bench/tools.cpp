// The tools through the window against the reference tick, in one run: a fill of the
// whole empty grid, and a brush stroke over every cell of the view. Each is at most one
// reference tick: both write and record 10,000 or 625 cells with their undo step, where
// the tick only compares and draws what changed.
#include "FullView.h"

#include <vector>

namespace {

using namespace bench;

constexpr int Fill = 4;  // "Заливка" in the tools menu
constexpr int Brush = 1; // "Кисть"

// The fill of the whole grid, emptied beforehand (outside the measured time).
void FillOfTheWholeEmptyGrid(benchmark::State &state)
{
    TfrmMain &w = view().window;
    const TProjectGrid::Cells full = view().in.grid().cells();
    w.toolClick(Fill);
    w.imgClick(3);
    double fill = 0, reference = 0;
    for (auto _ : state) {
        w.cmdNewClick();
        w.imgClick(3);
        FullView::settle();
        fill += secondsOf([&] { w.StringGridMouseUp(Qt::LeftButton, QPoint(12, 12)); });
        FullView::settle();
        w.loadCells(full);
        w.TimerTimer();
        FullView::settle();
        reference += view().reference();
        FullView::settle();
    }
    w.toolClick(0);
    state.counters["fill_us"] = 1e6 * fill / double(state.iterations());
    state.counters["reference_us"] = 1e6 * reference / double(state.iterations());
    Budget::check(state, "fill/reference", fill / reference, 1.0);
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
    double stroke = 0, reference = 0;
    int slot = 0;
    for (auto _ : state) {
        w.imgClick(slot = (slot + 1) % SmileyCount);
        FullView::settle();
        stroke += secondsOf([&] {
            w.StringGridMouseDown(Qt::LeftButton, path.front());
            for (const QPoint cell : path)
                w.StringGridMouseMove(cell, Qt::LeftButton);
            w.StringGridMouseUp(Qt::LeftButton, path.back());
        });
        FullView::settle();
        w.loadCells(full);
        w.TimerTimer();
        FullView::settle();
        reference += view().reference();
        FullView::settle();
    }
    w.toolClick(0);
    state.counters["stroke_us"] = 1e6 * stroke / double(state.iterations());
    state.counters["reference_us"] = 1e6 * reference / double(state.iterations());
    Budget::check(state, "stroke/reference", stroke / reference, 1.0);
}

BENCHMARK(FillOfTheWholeEmptyGrid)->Unit(benchmark::kMicrosecond);
BENCHMARK(BrushStrokeOverTheWholeView)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv, [](int, char **) -> std::optional<int> { return std::nullopt; });
}
