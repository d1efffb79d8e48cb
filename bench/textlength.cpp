// The text's length kept up to date against its budget: the update after a stamp of the
// whole view (25 rows) at most a hundredth of the reference tick, measured in one run.
// A change of code and a recount of everything show beside it.
#include "FullView.h"
#include "text/TextLength.h"

namespace {

using namespace bench;

void StampAgainstReferenceTick(benchmark::State &state)
{
    TProjectGrid grid = view().in.grid();
    TSmileyPalette palette;
    TextLength length(grid, palette);
    double stamps = 0;
    double codes = 0;
    double everything = 0;
    double reference = 0;
    int step = 0;
    for (auto _ : state) {
        ++step;
        const ViewOrigin origin{step % 76, (step * 7) % 76};
        grid.StampSelection({0, 0, ViewCells - 1, ViewCells - 1}, origin, step % (SmileyCount + 1));
        const double stamp = secondsOf([&] { length.rowsChanged(origin.row, origin.row + ViewCells - 1); });
        stamps += stamp;
        palette.SetCode(step % SmileyCount, SmileyCode(step % 20, 'x'));
        codes += secondsOf([&] { length.codeChanged(step % SmileyCount); });
        everything += secondsOf([&] { length.everythingChanged(); });
        benchmark::DoNotOptimize(length.length());
        reference += view().reference();
        FullView::settle();
        state.SetIterationTime(stamp);
    }
    const double n = double(state.iterations());
    state.counters["stamp_us"] = 1e6 * stamps / n;
    state.counters["code_us"] = 1e6 * codes / n;
    state.counters["everything_us"] = 1e6 * everything / n;
    state.counters["reference_us"] = 1e6 * reference / n;
    Budget::check(state, "stamp/reference", stamps / reference, 0.01);
}
BENCHMARK(StampAgainstReferenceTick)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv, [](int, char **) -> std::optional<int> { return std::nullopt; });
}
