// The grid view's tick with every cell a smiley, in three states: nothing changed since
// the last tick, just scrolled by one, and the plain form that draws all 10,000 cells
// clipped, with the ratios in the same run. With --idle=SECONDS it instead measures
// the CPU the shown window uses while idle (run it on a real display, e.g. Xvfb).
#include "FullView.h"

#include <QEventLoop>
#include <QFile>

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

using namespace bench;

void TickNothingChanged(benchmark::State &state)
{
    for (auto _ : state) {
        state.SetIterationTime(view().nothingChanged());
        FullView::settle();
    }
}

void TickJustScrolled(benchmark::State &state)
{
    for (auto _ : state) {
        state.SetIterationTime(view().scrolledByOne().second);
        FullView::settle();
    }
}

void TickReference(benchmark::State &state)
{
    for (auto _ : state) {
        state.SetIterationTime(view().reference());
        FullView::settle();
    }
}

// A tick that finds nothing changed takes well under a microsecond, too little to time
// alone: a batch of this many, back to back, is timed as one.
constexpr int NothingBatch = 100;

// The three states in turn, so the ratios compare like with like.
void TickRatios(benchmark::State &state)
{
    Budget::Times nothing, blank, scrolled, reference;
    for (auto _ : state) {
        nothing.addBatch(secondsOf([] {
                             for (int i = 0; i < NothingBatch; ++i)
                                 view().window.TimerTimer();
                         }),
                         NothingBatch);
        FullView::settle();
        const auto [blanked, ticked] = view().scrolledByOne();
        blank.add(blanked);
        scrolled.add(ticked);
        FullView::settle();
        reference.add(view().reference());
        FullView::settle();
    }
    state.counters["nothing_us"] = 1e6 * nothing.least();
    state.counters["scrolled_us"] = 1e6 * scrolled.least();
    state.counters["scroll_blank_us"] = 1e6 * blank.least();
    state.counters["reference_us"] = 1e6 * reference.least();
    state.counters["blank+scrolled/reference"] = (blank.least() + scrolled.least()) / reference.least();
    Budget::check(state, "nothing/reference", nothing.least(), reference.least(), 0.01);
    Budget::check(state, "scrolled/reference", scrolled.least(), reference.least(), 1.0 / 3);
}

BENCHMARK(TickNothingChanged)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(TickJustScrolled)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(TickReference)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(TickRatios)->Unit(benchmark::kMicrosecond);

// User plus system CPU time of this process so far, from /proc.
double cpuSeconds()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    // Fields after the command name, which is in parentheses and may hold spaces.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    const double ticks = fields.value(11).toDouble() + fields.value(12).toDouble(); // utime, stime
    return ticks / double(sysconf(_SC_CLK_TCK));
}

double idlePercent(int seconds)
{
    QEventLoop loop;
    QTimer::singleShot(1000, &loop, &QEventLoop::quit); // settle first
    loop.exec();
    const double before = cpuSeconds();
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    return 100.0 * (cpuSeconds() - before) / seconds;
}

int measureIdle(int seconds)
{
    view().window.hide();
    QTimer empty;
    empty.start(10);
    std::printf("empty 10 ms timer, no window: %.2f %% of one core\n", idlePercent(seconds));
    empty.stop();
    view().window.show();
    view().in.ui().Timer->blockSignals(false); // it ticks once more, finds nothing and rests
    std::printf("window with a full grid, shown, idle: %.2f %% of one core over %d s (%s)\n",
                idlePercent(seconds), seconds, qPrintable(QApplication::platformName()));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv, [](int argc, char **argv) -> std::optional<int> {
        for (int i = 1; i < argc; ++i)
            if (std::strncmp(argv[i], "--idle=", 7) == 0)
                return measureIdle(std::atoi(argv[i] + 7));
        return std::nullopt;
    });
}
