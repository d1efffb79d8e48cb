// The smile source export and the project file against their budgets, as ratios
// measured in one run: export within 2x one memcpy of as many bytes, save and load
// each within a tenth of the 10 ms redraw tick.
#include "export/SmileSource.h"
#include "storage/ProjectFile.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <chrono>
#include <cstring>
#include <functional>

namespace {

using Clock = std::chrono::steady_clock;
constexpr double TickSeconds = 0.010;

double secondsOf(const std::function<void()> &work)
{
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

TSmileyPalette longestCodes()
{
    TSmileyPalette palette;
    for (int i = 0; i < SmileyCount; ++i)
        palette.SetCode(i, QByteArray(MaxCodeLength, char('a' + i)));
    return palette;
}

// Every cell a smiley, every row exported: the largest text there can be (~2.5 MB).
TProjectGrid fullGrid()
{
    TProjectGrid::Cells cells;
    for (int i = 0; i < GridCells; ++i)
        cells[i] = i % SmileyCount;
    TProjectGrid grid;
    grid.replaceCells(cells);
    return grid;
}

void ExportAgainstMemcpy(benchmark::State &state)
{
    const TSmileyPalette palette = longestCodes();
    const TProjectGrid grid = fullGrid();
    const qsizetype size = BuildSmileSource(grid, palette).size();
    const QByteArray source(size, 'x');
    QByteArray target(size, '\0'); // a buffer already in use

    double exportSeconds = 0;
    double copySeconds = 0;
    for (auto _ : state) {
        // The text's release counts too: the caller pays for it.
        const double exported = secondsOf([&] {
            const QByteArray text = BuildSmileSource(grid, palette);
            benchmark::DoNotOptimize(text.constData());
        });
        copySeconds += secondsOf([&] {
            std::memcpy(target.data(), source.constData(), size_t(size));
            benchmark::DoNotOptimize(target.data());
            benchmark::ClobberMemory();
        });
        exportSeconds += exported;
        state.SetIterationTime(exported);
    }
    state.SetBytesProcessed(state.iterations() * size);
    state.counters["text_bytes"] = double(size);
    state.counters["export_per_memcpy"] = exportSeconds / copySeconds; // budget: 2
}
BENCHMARK(ExportAgainstMemcpy)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Runs work every iteration and reports its mean time as a fraction of the tick.
void againstTick(benchmark::State &state, const std::function<void()> &work)
{
    double seconds = 0;
    for (auto _ : state) {
        const double once = secondsOf(work);
        seconds += once;
        state.SetIterationTime(once);
    }
    state.counters["per_tick"] = seconds / double(state.iterations()) / TickSeconds; // budget: 0.1
}

void SaveProject(benchmark::State &state)
{
    const QTemporaryDir dir;
    const QString path = dir.filePath("bench.pmp");
    const TProjectGrid grid = fullGrid();
    againstTick(state, [&] { ProjectFile::saveProject(path, grid); });
}
BENCHMARK(SaveProject)->UseManualTime()->Unit(benchmark::kMicrosecond);

void LoadProject(benchmark::State &state)
{
    const QTemporaryDir dir;
    const QString path = dir.filePath("bench.pmp");
    ProjectFile::saveProject(path, fullGrid());
    TProjectGrid grid;
    againstTick(state, [&] { grid.replaceCells(ProjectFile::loadProject(path)); });
    benchmark::DoNotOptimize(grid.cells().data());
}
BENCHMARK(LoadProject)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
