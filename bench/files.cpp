// The smile source export and the project file against their budgets, as ratios of
// the least times measured in one run: export within 2x one memcpy of as many bytes, save and load
// each against a plain write or read of the same 40,000 bytes done alongside. Their
// share of the 10 ms redraw tick shows too (aim: a tenth), but is no budget: it is
// measured against a fixed time, which a busy machine's disk cannot promise.
#include "text/SmileSource.h"
#include "storage/ProjectFile.h"

#include "Budget.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstring>
#include <functional>

namespace {

using Clock = std::chrono::steady_clock;
constexpr double TickSeconds = 0.010;
// A safe save may cost at most 2.5 times a plain write of the same bytes (the least
// times measure 1.6 to 1.9: a new file beside the target and its rename cost more than
// truncating one), and a load with its checks and decoding twice a plain read; an fsync
// or a second pass would not fit.
constexpr double SaveBudget = 2.5;
constexpr double LoadBudget = 2;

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

    Budget::Times exportTimes, copyTimes;
    for (auto _ : state) {
        // The text's release counts too: the caller pays for it.
        const double exported = secondsOf([&] {
            const QByteArray text = BuildSmileSource(grid, palette);
            benchmark::DoNotOptimize(text.constData());
        });
        copyTimes.add(secondsOf([&] {
            std::memcpy(target.data(), source.constData(), size_t(size));
            benchmark::DoNotOptimize(target.data());
            benchmark::ClobberMemory();
        }));
        exportTimes.add(exported);
        state.SetIterationTime(exported);
    }
    state.SetBytesProcessed(state.iterations() * size);
    state.counters["text_bytes"] = double(size);
    Budget::check(state, "export_per_memcpy", exportTimes.least(), copyTimes.least(), 2);
}
BENCHMARK(ExportAgainstMemcpy)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Runs work and plain in turn every iteration; reports work's mean time as a fraction
// of the tick and checks its ratio to plain against limit.
void againstPlain(benchmark::State &state, const std::function<void()> &work, const std::function<void()> &plain,
                  const char *budget, double limit)
{
    double seconds = 0;
    Budget::Times workTimes, plainTimes;
    for (auto _ : state) {
        const double once = secondsOf(work);
        plainTimes.add(secondsOf(plain));
        workTimes.add(once);
        seconds += once;
        state.SetIterationTime(once);
    }
    state.counters["per_tick"] = seconds / double(state.iterations()) / TickSeconds;
    Budget::check(state, budget, workTimes.least(), plainTimes.least(), limit);
}

void SaveProject(benchmark::State &state)
{
    const QTemporaryDir dir;
    const QString path = dir.filePath("bench.pmp");
    const TProjectGrid grid = fullGrid();
    const QByteArray bytes = ProjectFile::encodeProject(grid.cells());
    againstPlain(
        state, [&] { ProjectFile::saveProject(path, grid); },
        [&] {
            QFile file(dir.filePath("plain.pmp"));
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
                state.SkipWithError("cannot write the plain file");
        },
        "save_per_plain_write", SaveBudget);
}
BENCHMARK(SaveProject)->UseManualTime()->Unit(benchmark::kMicrosecond);

void LoadProject(benchmark::State &state)
{
    const QTemporaryDir dir;
    const QString path = dir.filePath("bench.pmp");
    ProjectFile::saveProject(path, fullGrid());
    TProjectGrid grid;
    againstPlain(
        state, [&] { grid.replaceCells(ProjectFile::loadProject(path)); },
        [&] {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly) || file.read(ProjectFile::FileBytes).size() != ProjectFile::FileBytes)
                state.SkipWithError("cannot read the plain file");
        },
        "load_per_plain_read", LoadBudget);
    benchmark::DoNotOptimize(grid.cells().data());
}
BENCHMARK(LoadProject)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return Budget::runBenchmarks(argc, argv);
}
