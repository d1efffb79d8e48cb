// Reading pasted text against building it, as ratios measured in one run: the largest
// smile source there is (every cell a 255-byte code, ~2.5 MB) read back within twice
// the time of its export as clipboard text (BuildSmileSource, then Unicode), and the
// same for a typical drawing with the built-in short codes. The paste's ratio to the
// export's bytes alone shows too, but is no budget.
#include "text/AnsiText.h"
#include "text/SmilePaste.h"
#include "text/SmileSource.h"

#include "Budget.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr double PasteBudget = 2;

double secondsOf(const std::function<void()> &work)
{
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Medians: one preemption by another process outweighs a millisecond in a mean.
double median(std::vector<double> seconds)
{
    std::nth_element(seconds.begin(), seconds.begin() + seconds.size() / 2, seconds.end());
    return seconds[seconds.size() / 2];
}

QString exportText(const TProjectGrid &grid, const TSmileyPalette &palette)
{
    return AnsiText::toUnicode(BuildSmileSource(grid, palette));
}

// Each iteration exports grid and reads the text back; checks the paste against the
// export. The export's bytes alone, before their conversion, show as a counter.
void pasteAgainstExport(benchmark::State &state, const TProjectGrid &grid, const TSmileyPalette &palette,
                        const char *budget)
{
    const QString text = exportText(grid, palette);
    std::vector<double> exports;
    std::vector<double> byteExports;
    std::vector<double> pastes;
    int smileys = 0;
    for (auto _ : state) {
        exports.push_back(secondsOf([&] {
            const QString built = exportText(grid, palette);
            benchmark::DoNotOptimize(built.constData());
        }));
        byteExports.push_back(secondsOf([&] {
            const QByteArray built = BuildSmileSource(grid, palette);
            benchmark::DoNotOptimize(built.constData());
        }));
        pastes.push_back(secondsOf([&] {
            const SmilePaste paste = readSmileSource(text, palette);
            smileys = paste.smileys;
            benchmark::DoNotOptimize(paste.block.rows.data());
        }));
        state.SetIterationTime(pastes.back());
    }
    state.SetBytesProcessed(state.iterations() * text.size());
    state.counters["text_chars"] = double(text.size());
    state.counters["smileys"] = smileys;
    state.counters["per_byte_export"] = median(pastes) / median(byteExports);
    Budget::check(state, budget, median(pastes) / median(exports), PasteBudget);
}

TProjectGrid drawing(const std::function<SmileyIndex(int x, int y)> &value)
{
    TProjectGrid::Cells cells;
    for (int i = 0; i < GridCells; ++i)
        cells[i] = value(i % GridSize, i / GridSize);
    TProjectGrid grid;
    grid.replaceCells(cells);
    return grid;
}

void LargestSource(benchmark::State &state)
{
    TSmileyPalette palette;
    for (int i = 0; i < SmileyCount; ++i)
        palette.SetCode(i, QByteArray(MaxCodeLength, char('a' + i)));
    const TProjectGrid grid = drawing([](int x, int y) { return (y * GridSize + x) % SmileyCount; });
    pasteAgainstExport(state, grid, palette, "largest_paste_per_export");
}
BENCHMARK(LargestSource)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The built-in codes; 60 rows of a picture with a third of its cells empty.
void TypicalDrawing(benchmark::State &state)
{
    const TSmileyPalette palette;
    const TProjectGrid grid = drawing([](int x, int y) {
        if (y >= 60)
            return EmptyCell;
        if (x == 0)
            return y % SmileyCount;
        return (x * 7 + y * 3) % 3 == 0 ? EmptyCell : (x / 5 + y / 4) % SmileyCount;
    });
    pasteAgainstExport(state, grid, palette, "typical_paste_per_export");
}
BENCHMARK(TypicalDrawing)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return Budget::runBenchmarks(argc, argv);
}
