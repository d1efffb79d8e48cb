// The smile source export and the project file against their budgets, as ratios of the
// least times measured in one run: export within 2x one memcpy of as many bytes, the save against
// a plain durable write (write, fsync, rename) and the load against a plain read of
// the same 40,000 bytes done alongside. Their
// share of the 10 ms redraw tick shows too (aim: a tenth), but is no budget: it is
// measured against a fixed time, which a busy machine's disk cannot promise.
#include "text/SmileSource.h"
#include "storage/ProjectFile.h"

#include "Budget.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <fcntl.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr double TickSeconds = 0.010;
// A save may cost at most 1.5 times the same durable steps done plainly: the bytes
// written to a new file, flushed, renamed over the old file, and the folder flushed.
// Against the least a durable write costs (write, flush, rename, without the folder's
// flush) it is shown too, as save_per_write_flush_rename, but that is no budget: on a
// journalling file system the folder's flush is a second journal commit, and it alone
// makes the save about twice as slow as that reference.
constexpr double SaveBudget = 1.5;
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

// Writes bytes durably the plain way into dir: a new file, flushed, renamed over
// plain.pmp, then (when flushFolder) the folder flushed.
bool plainDurableWrite(const QTemporaryDir &dir, const QByteArray &bytes, bool flushFolder)
{
    QFile file(dir.filePath("plain.pmp.new"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush()
        || ::fsync(file.handle()) != 0)
        return false;
    file.close();
    if (::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(dir.filePath("plain.pmp")).constData()) != 0)
        return false;
    if (!flushFolder)
        return true;
    const int folder = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY);
    const bool flushed = folder >= 0 && ::fsync(folder) == 0;
    ::close(folder);
    return flushed;
}

void SaveProject(benchmark::State &state)
{
    const QTemporaryDir dir;
    const QString path = dir.filePath("bench.pmp");
    const TProjectGrid grid = fullGrid();
    const QByteArray bytes = ProjectFile::encodeProject(grid.cells());
    Budget::Times saveTimes, plainTimes, withoutFolderTimes;
    for (auto _ : state) {
        const double once = secondsOf([&] { ProjectFile::saveProject(path, grid); });
        bool written = true;
        plainTimes.add(secondsOf([&] { written = plainDurableWrite(dir, bytes, true); }));
        withoutFolderTimes.add(secondsOf([&] { written = plainDurableWrite(dir, bytes, false) && written; }));
        if (!written)
            state.SkipWithError("cannot write the plain file");
        saveTimes.add(once);
        state.SetIterationTime(once);
    }
    state.counters["per_tick"] = saveTimes.least() / TickSeconds;
    state.counters["save_per_write_flush_rename"] = saveTimes.least() / withoutFolderTimes.least();
    Budget::check(state, "save_per_durable_write", saveTimes.least(), plainTimes.least(), SaveBudget);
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
