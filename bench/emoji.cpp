// What the first use of the emoji set costs: its list read; one page of its shown items
// (100 pictures) on a cold cache and again on the warm cache a later run finds; and all
// of its shown items (1,870) both ways. Each is timed in a thread of its own, whose fonts
// start cold as a new run's do. Budgets, as ratios in one run: a warm page or a warm
// whole set at most a tenth of the same cold (measured: about a hundredth).
#include "emoji/EmojiPicture.h"
#include "emoji/EmojiPictures.h"
#include "emoji/EmojiSet.h"

#include "Budget.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr double WarmBudget = 0.1;
constexpr int PageItems = 100;

// The seconds work takes in a new thread.
double secondsInNewThread(const std::function<void()> &work)
{
    double seconds = 0;
    std::thread thread([&] {
        const auto start = Clock::now();
        work();
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
    });
    thread.join();
    return seconds;
}

struct Shown {
    QStringList emoji;
    std::vector<bool> hidden;
    std::vector<int> indexes; // of the shown items, in the set's order
};

const Shown &shown()
{
    static const Shown items = [] {
        Shown s;
        const SmileySet set = emojiSet(EmojiList::read(EmojiSources{}.list), nullptr);
        for (int i = 0; i < set.size(); ++i) {
            s.emoji << set.item(i).id;
            s.hidden.push_back(set.item(i).hidden);
            if (!set.item(i).hidden)
                s.indexes.push_back(i);
        }
        return s;
    }();
    return items;
}

bool ready(benchmark::State &state)
{
    if (!missingEmojiPackages().isEmpty() || !emojiFontInstalled()) {
        state.SkipWithError("the emoji list or font is not installed (scripts/setup installs them)");
        return false;
    }
    return true;
}

// Times the pictures of the first count shown items, cold then warm, each iteration in a
// cache folder of its own.
void coldAndWarm(benchmark::State &state, int count, const std::string &budget)
{
    if (!ready(state))
        return;
    const Shown &items = shown();
    const std::vector<int> wanted(items.indexes.begin(), items.indexes.begin() + count);
    const QString font = EmojiSources{}.font;
    Budget::Times cold, warm;
    for (auto _ : state) {
        const QTemporaryDir cache;
        const auto draw = [&] {
            const EmojiPictures pictures(items.emoji, items.hidden, font, cache.path());
            for (const int index : wanted)
                benchmark::DoNotOptimize(pictures.picture(index).constBits());
        };
        cold.add(secondsInNewThread(draw));
        warm.add(secondsInNewThread(draw));
        state.SetIterationTime(cold.median());
    }
    state.counters["cold_ms"] = cold.median() * 1000;
    state.counters["warm_ms"] = warm.median() * 1000;
    Budget::check(state, budget, warm.least(), cold.least(), WarmBudget);
}

void OnePage(benchmark::State &state) { coldAndWarm(state, PageItems, "warm_page_per_cold"); }
BENCHMARK(OnePage)->UseManualTime()->Unit(benchmark::kMillisecond);

void AllShown(benchmark::State &state)
{
    coldAndWarm(state, int(shown().indexes.size()), "warm_set_per_cold");
}
BENCHMARK(AllShown)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void ListRead(benchmark::State &state)
{
    if (!ready(state))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(loadEmojiSet().size());
}
BENCHMARK(ListRead)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    return Budget::runBenchmarks(argc, argv);
}
