// The post window and the export warnings against their budgets: bringing the shown post
// window up to date after a change of a full drawing (the layout and the repaint of what it
// shows) at most one reference tick, and the warnings' update after a stamp of the whole
// view at most twice as dear as the text length's update after the same stamp.
#include "FullView.h"
#include "support/ViewStamp.h"
#include "text/ExportWarnings.h"
#include "text/TextLength.h"
#include "view/PostWindow.h"

namespace {

using namespace bench;

void PostRepaintAgainstReferenceTick(benchmark::State &state)
{
    TProjectGrid grid = view().in.grid();
    TSmileyPalette palette;
    PostWindow window(grid, palette);
    window.setLimit(4096); // parts and their marks too
    window.show();
    FullView::settle();
    PostView &post = *window.view();
    Budget::Times repaint, layout, reference;
    int step = 0;
    for (auto _ : state) {
        ++step;
        // A cell takes another smiley: every iteration has a change to follow.
        const QPoint cell(step % GridSize, (step * 7) % GridSize);
        grid.fill({cell, QSize(1, 1)}, (grid.Cell(cell) + 1) % SmileyCount);
        const double laidOut = secondsOf([&] { post.follow(); });
        const double seconds = laidOut + secondsOf([&] { post.widget()->repaint(); });
        layout.add(laidOut);
        repaint.add(seconds);
        state.SetIterationTime(seconds);
        reference.add(view().reference());
        FullView::settle();
    }
    state.counters["repaint_us"] = 1e6 * repaint.least();
    state.counters["layout_us"] = 1e6 * layout.least();
    state.counters["reference_us"] = 1e6 * reference.least();
    Budget::check(state, "post_repaint/reference", repaint.least(), reference.least(), 1);
}
BENCHMARK(PostRepaintAgainstReferenceTick)->UseManualTime()->Unit(benchmark::kMicrosecond);

// One stamp's update is microseconds: a batch of stamps, each side timed apart.
constexpr int StampsPerBatch = 100;

void WarningsAgainstTextLength(benchmark::State &state)
{
    TProjectGrid grid = view().in.grid();
    TSmileyPalette palette;
    TextLength length(grid, palette);
    ExportWarnings warnings(grid, palette);
    Budget::Times warned, measured;
    int step = 0;
    for (auto _ : state) {
        double warnedBatch = 0;
        double measuredBatch = 0;
        for (int i = 0; i < StampsPerBatch; ++i) {
            ++step;
            const ViewOrigin origin{step % 76, (step * 7) % 76};
            stampView(grid, {0, 0, ViewCells - 1, ViewCells - 1}, origin, step % (SmileyCount + 1));
            CellsChange change;
            change.bounds = QRect(origin.column, origin.row, ViewCells, ViewCells);
            measuredBatch += secondsOf([&] { length.cellsChanged(change); });
            warnedBatch += secondsOf([&] { warnings.cellsChanged(change); });
            benchmark::DoNotOptimize(length.length());
            benchmark::DoNotOptimize(warnings.slidingRows());
        }
        warned.addBatch(warnedBatch, StampsPerBatch);
        measured.addBatch(measuredBatch, StampsPerBatch);
        state.SetIterationTime(warnedBatch);
    }
    state.counters["warnings_us"] = 1e6 * warned.least();
    state.counters["length_us"] = 1e6 * measured.least();
    Budget::check(state, "warnings/length", warned.least(), measured.least(), 2);
}
BENCHMARK(WarningsAgainstTextLength)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv, [](int, char **) -> std::optional<int> { return std::nullopt; });
}
