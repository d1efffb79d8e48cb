// The text's length kept up to date against its budget: the update after a stamp of the
// whole view (25 x 25 cells) at most a hundredth of the reference tick, measured in one run.
// A change of code (every row measured again) shows beside it.
#include "FullView.h"
#include "support/ViewStamp.h"
#include "text/TextLength.h"

namespace {

using namespace bench;

// A stamp costs microseconds, the reference tick a thousand times more: each iteration
// times a batch of stamps against one reference tick.
constexpr int StampsPerTick = 100;

void StampAgainstReferenceTick(benchmark::State &state)
{
    TProjectGrid grid = view().in.grid();
    TSmileyPalette palette;
    TextLength length(grid, palette);
    double stamps = 0;
    double codes = 0;
    double reference = 0;
    int step = 0;
    for (auto _ : state) {
        double batch = 0;
        for (int i = 0; i < StampsPerTick; ++i) {
            ++step;
            const ViewOrigin origin{step % 76, (step * 7) % 76};
            stampView(grid, {0, 0, ViewCells - 1, ViewCells - 1}, origin, step % (SmileyCount + 1));
            const QRect stamped = QRect(origin.column, origin.row, ViewCells, ViewCells) & QRect(0, 0, GridSize, GridSize);
            batch += secondsOf([&] { length.cellsChanged(stamped); });
            benchmark::DoNotOptimize(length.length());
        }
        stamps += batch;
        palette.SetCode(step % SmileyCount, SmileyCode(step % 20, 'x'));
        codes += secondsOf([&] { length.codeChanged(step % SmileyCount); });
        reference += view().reference();
        FullView::settle();
        state.SetIterationTime(batch);
    }
    const double n = double(state.iterations());
    state.counters["stamp_us"] = 1e6 * stamps / n / StampsPerTick;
    state.counters["code_us"] = 1e6 * codes / n;
    state.counters["reference_us"] = 1e6 * reference / n;
    Budget::check(state, "stamp/reference", stamps / StampsPerTick / reference, 0.01);
}
BENCHMARK(StampAgainstReferenceTick)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv, [](int, char **) -> std::optional<int> { return std::nullopt; });
}
