// Benchmark budgets: the one place where a benchmark states how fast it must be, and
// where a run that misses a budget fails.
//
// A budget is a ratio of two times measured in the same run: the work against a
// reference done alongside it (the redraw tick against drawing every cell, the export
// against a memcpy of as many bytes). A busy or slow machine slows both sides alike,
// so the ratio holds where an absolute time would not. What a busy machine does add is
// disturbance: a measurement the scheduler interrupts takes a whole time slice longer.
// So each side is judged by its least-disturbed figure, the least of its measurements:
// a benchmark times each side once per iteration into Budget::Times (work too short to
// time alone, under some ten microseconds, as a batch of like operations) and declares
// each budget at the end of its function with the two sides' least times:
//
//     Budget::check(state, "nothing/reference", nothing.least(), reference.least(), 0.01);
//
// or, for a figure that is a ratio already, with that ratio:
//
//     Budget::check(state, "export_per_memcpy", ratio, 2);
//
// The ratio shows as the counter of that name (a name has one limit within a program).
// Budget::runBenchmarks runs every benchmark several times (--benchmark_repetitions,
// 3 unless the command line says otherwise) and judges each budget once, by the least
// numerator over all repetitions against the least denominator (a plain ratio: its
// least). A benchmark that misses a budget runs once more and its repetitions join the
// first ones before the budget is judged again, so only a figure that stays over the
// limit fails. It prints a line for each budget and returns 1 when any was missed, so
// that scripts/test counts the program as failed.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <map>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace Budget {

// The seconds of one side of a ratio, once per iteration.
class Times {
public:
    void add(double seconds) { seconds_.push_back(seconds); }
    // count like operations timed together: each one's share.
    void addBatch(double seconds, int count) { add(seconds / count); }
    // The least-disturbed measurement: the least.
    double least() const
    {
        return seconds_.empty() ? 0 : *std::min_element(seconds_.begin(), seconds_.end());
    }
    // The middle measurement, for a figure that is shown, not judged.
    double median() const
    {
        if (seconds_.empty())
            return 0;
        std::vector<double> sorted = seconds_;
        std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
        return sorted[sorted.size() / 2];
    }

private:
    std::vector<double> seconds_;
};

// The most each named ratio may be, as declared by check.
inline std::map<std::string, double> &limits()
{
    static std::map<std::string, double> declared;
    return declared;
}

// The counters that carry a budget's two sides to the reporter; they are not shown.
inline std::string numeratorCounter(const std::string &name) { return name + " [numerator]"; }
inline std::string denominatorCounter(const std::string &name) { return name + " [denominator]"; }

// Records numerator / denominator as the counter name of the running benchmark, to be
// judged against limit with the other repetitions' figures.
inline void check(benchmark::State &state, const std::string &name, double numerator, double denominator,
                  double limit)
{
    limits()[name] = limit;
    state.counters[name] = denominator > 0 ? numerator / denominator : std::numeric_limits<double>::infinity();
    state.counters[numeratorCounter(name)] = numerator;
    state.counters[denominatorCounter(name)] = denominator;
}

// Records a ratio measured whole; its least over the repetitions is judged.
inline void check(benchmark::State &state, const std::string &name, double ratio, double limit)
{
    check(state, name, ratio, 1, limit);
}

// The console output without the budgets' sides; collects every repetition's sides.
class Reporter : public benchmark::ConsoleReporter {
public:
    // In colour on a terminal only, so that logs hold plain text.
    Reporter() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        std::vector<Run> shown = runs;
        for (Run &run : shown)
            for (const auto &[name, limit] : limits()) {
                run.counters.erase(numeratorCounter(name));
                run.counters.erase(denominatorCounter(name));
            }
        ConsoleReporter::ReportRuns(shown);
        for (const Run &run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            for (const auto &[name, limit] : limits()) {
                const auto numerator = run.counters.find(numeratorCounter(name));
                const auto denominator = run.counters.find(denominatorCounter(name));
                if (numerator == run.counters.end() || denominator == run.counters.end())
                    continue;
                Sides &sides = budgets_[{run.benchmark_name(), name}];
                sides.numerator = std::min(sides.numerator, double(numerator->second.value));
                sides.denominator = std::min(sides.denominator, double(denominator->second.value));
                ++sides.repetitions;
            }
        }
    }

    // Prints a line for every budget of the given benchmarks (all when none are given)
    // from every repetition so far; returns the benchmarks that missed one.
    std::vector<std::string> judge(const char *attempt, const std::vector<std::string> &only = {})
    {
        std::vector<std::string> missed;
        for (const auto &[key, sides] : budgets_) {
            const auto &[benchmark, name] = key;
            if (!only.empty() && std::find(only.begin(), only.end(), benchmark) == only.end())
                continue;
            const double limit = limits()[name];
            const double ratio = sides.denominator > 0 ? sides.numerator / sides.denominator
                                                       : std::numeric_limits<double>::infinity();
            const bool within = ratio <= limit;
            if (!within && std::find(missed.begin(), missed.end(), benchmark) == missed.end())
                missed.push_back(benchmark);
            GetOutputStream() << "budget " << benchmark << ' ' << name << ": " << ratio << " (least of "
                              << sides.repetitions << " repetitions" << attempt << "), at most " << limit
                              << (within ? ": within\n" : ": OVER BUDGET\n");
        }
        GetOutputStream().flush();
        return missed;
    }

private:
    struct Sides {
        double numerator = std::numeric_limits<double>::infinity();
        double denominator = std::numeric_limits<double>::infinity();
        int repetitions = 0;
    };
    std::map<std::pair<std::string, std::string>, Sides> budgets_;
};

// A filter that selects exactly the named benchmarks.
inline std::string exactly(const std::vector<std::string> &names)
{
    std::string filter = "^(";
    for (const std::string &name : names) {
        if (&name != &names.front())
            filter += '|';
        for (const char c : name) {
            if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos)
                filter += '\\';
            filter += c;
        }
    }
    return filter + ")$";
}

// Runs the benchmarks the command line selects, each several times, and retries those
// that missed a budget once; 0 when every budget held, 1 otherwise.
inline int runBenchmarks(int argc, char **argv)
{
    std::vector<char *> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=3";
    if (std::none_of(args.begin(), args.end(),
                     [](const char *arg) { return std::string(arg).rfind("--benchmark_repetitions", 0) == 0; }))
        args.push_back(repetitions.data());
    int count = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::vector<std::string> missed = reporter.judge("");
    if (!missed.empty()) {
        std::printf("retrying %s once\n", exactly(missed).c_str());
        std::fflush(stdout);
        benchmark::RunSpecifiedBenchmarks(&reporter, exactly(missed));
        missed = reporter.judge(", with the retry", missed);
    }
    benchmark::Shutdown();
    if (!missed.empty())
        std::printf("%zu benchmark(s) missed a budget\n", missed.size());
    return missed.empty() ? 0 : 1;
}

} // namespace Budget
