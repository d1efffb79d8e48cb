// Benchmark budgets: the one place where a benchmark states how fast it must be, and
// where a run that misses a budget fails.
//
// A budget is a ratio of two times measured in the same run: the work against a
// reference done alongside it (the redraw tick against drawing every cell, the export
// against a memcpy of as many bytes). A busy or slow machine slows both sides alike,
// so the ratio holds where an absolute time would not. A benchmark declares each of
// its budgets at the end of its function:
//
//     Budget::check(state, "nothing/reference", nothing / reference, 0.01);
//
// The ratio shows as the counter of that name (a name has one limit within a program).
// Google Benchmark calls a function several times while it settles on an iteration
// count; only the runs it reports are judged. A program with budgets runs its
// benchmarks through Budget::runBenchmarks, which prints a line for each budget judged
// and returns 1 when any was missed, so that scripts/test counts the program as failed.
#pragma once

#include <benchmark/benchmark.h>

#include <ostream>
#include <unistd.h>
#include <map>
#include <string>
#include <vector>

namespace Budget {

// The most each named ratio may be, as declared by check.
inline std::map<std::string, double> &limits()
{
    static std::map<std::string, double> declared;
    return declared;
}

// Records ratio as the counter name of the running benchmark, to be judged against limit.
inline void check(benchmark::State &state, const std::string &name, double ratio, double limit)
{
    limits()[name] = limit;
    state.counters[name] = ratio;
}

// The console output, followed by a line for each budget in every reported run.
class Reporter : public benchmark::ConsoleReporter {
public:
    // In colour on a terminal only, so that logs hold plain text.
    Reporter() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            for (const auto &[name, counter] : run.counters) {
                const auto limit = limits().find(name);
                if (limit == limits().end())
                    continue;
                const bool within = counter.value <= limit->second;
                missed_ += !within;
                GetOutputStream() << "budget " << run.benchmark_name() << ' ' << name << ": " << double(counter.value)
                                  << ", at most " << limit->second << (within ? ": within\n" : ": OVER BUDGET\n");
            }
    }
    int missed() const { return missed_; }

private:
    int missed_ = 0;
};

// Runs the benchmarks the command line selects; 0 when every budget held, 1 otherwise.
inline int runBenchmarks(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (reporter.missed())
        std::printf("%d budget(s) missed\n", reporter.missed());
    return reporter.missed() ? 1 : 0;
}

} // namespace Budget
