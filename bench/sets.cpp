// Smiley sets against their budgets, as ratios measured in one run: the set window on a
// pack of 1,000 pictures opened and one page of it scrolled, against one reference tick
// (drawing every cell of the full view); and a 100 x 100 drawing of all of a pack's
// items exported against the same drawing of the sixteen (budgets below, with what
// they measured). The emoji: the set
// window on "Эмодзи", its pictures cached, opened and a page scrolled (the budgets below,
// with what they measured);
// and its first use on a cold cache (the window opened, its first page drawn on the
// worker) stalling the GUI thread no longer than the same use on the warm cache (a
// quarter more allowed for the noise of stalls of a millisecond or two).
#include "FullView.h"
#include "StallMeter.h"
#include "emoji/EmojiSet.h"
#include "view/PictureLoader.h"
#include "text/SmileSource.h"
#include "view/SetWindow.h"

#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>

namespace {

using namespace bench;

constexpr int PackSize = 1000;

// A pack of PackSize items, each picture a small face of its own colour with transparent
// corners, codes like a forum's (":smile17:").
std::shared_ptr<SmileySet> pack()
{
    auto set = std::make_shared<SmileySet>();
    set->id = QStringLiteral("bigpack");
    set->name = QStringLiteral("bigpack");
    std::vector<QImage> pictures;
    for (int i = 0; i < PackSize; ++i) {
        SetItem item;
        item.id = QStringLiteral("s%1.gif").arg(i);
        item.codes << QStringLiteral(":s%1:").arg(i);
        item.title = QStringLiteral("smiley %1").arg(i);
        item.group = QStringLiteral("group %1").arg(i / 100);
        set->addItem(item);
        QImage picture(16, 16, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor::fromHsv(i * 37 % 360, 200, 230));
        painter.drawEllipse(1, 1, 14, 14);
        pictures.push_back(picture);
    }
    set->pictures = std::make_shared<StoredPictures>(std::move(pictures));
    return set;
}

// The set window on library's current set, opened and a page scrolled, against the tick.
// As for the reference, what is measured is our work up to the pixels of the list's page
// drawn; the platform's own part (its window made and mapped, the pixels flushed to the
// screen) comes after, outside the measured time, as between two real ticks.
void windowAgainstReferenceTick(benchmark::State &state, SetLibrary &library, const std::string &name,
                                double openBudget, double pageBudget)
{
    Budget::Times opened, scrolled, reference;
    for (auto _ : state) {
        auto window = std::make_unique<SetWindow>(library);
        window->setAttribute(Qt::WA_DontShowOnScreen);
        window->resize(420, 480);
        QWidget *page = window->list()->viewport();
        QImage pixels(window->size(), QImage::Format_ARGB32_Premultiplied);
        // Shown, laid out and its first page drawn: the window as it first appears.
        const double open = secondsOf([&] {
            window->show();
            page->render(&pixels);
        });
        // The rest of the list is laid out a batch per turn of the event loop: all of it.
        for (int turn = 0; turn < 64; ++turn)
            FullView::settle();
        QScrollBar *bar = window->list()->verticalScrollBar();
        const double scroll = secondsOf([&] {
            bar->setValue(bar->value() + bar->pageStep());
            page->render(&pixels);
        });
        opened.add(open);
        scrolled.add(scroll);
        reference.add(view().reference());
        state.SetIterationTime(open);
        window.reset();
        FullView::settle();
    }
    state.counters["open_us"] = 1e6 * opened.least();
    state.counters["page_us"] = 1e6 * scrolled.least();
    state.counters["reference_us"] = 1e6 * reference.least();
    Budget::check(state, name + "_open/reference", opened.least(), reference.least(), openBudget);
    Budget::check(state, name + "_page/reference", scrolled.least(), reference.least(), pageBudget);
}

void SetWindowAgainstReferenceTick(benchmark::State &state)
{
    SetLibrary library;
    library.put(pack());
    library.setCurrent(QStringLiteral("bigpack"));
    // Measured: open 1.7 to 2.4, page 0.8 to 0.9. The open's own part is Qt's: the window's
    // widgets polished and laid out (0.3 ms), before the first page's 0.15 ms.
    windowAgainstReferenceTick(state, library, "set_window", 3, 1);
}
BENCHMARK(SetWindowAgainstReferenceTick)->UseManualTime()->Unit(benchmark::kMicrosecond);

bool emojiInstalled(benchmark::State &state)
{
    if (!missingEmojiPackages().isEmpty()) {
        state.SkipWithError("the emoji list or font is not installed (scripts/setup installs them)");
        return false;
    }
    return true;
}

void EmojiWindowAgainstReferenceTick(benchmark::State &state)
{
    if (!emojiInstalled(state))
        return;
    const QTemporaryDir cache;
    auto emoji = std::make_shared<SmileySet>(loadEmojiSet({}, cache.path()));
    for (int i = 0; i < emoji->size(); ++i)
        if (!emoji->item(i).hidden)
            emoji->picture(i); // drawn and cached, as after an earlier run
    SetLibrary library;
    library.put(emoji);
    library.setCurrent(EmojiSetId);
    // Measured: open 4 to 5 (its fill row's "⬜" shaped with the colour emoji font), page
    // 0.95 to 1.1.
    windowAgainstReferenceTick(state, library, "emoji_window", 6, 1.25);
}
BENCHMARK(EmojiWindowAgainstReferenceTick)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5);

// The emoji set read as at start-up from the cache folder cache, then, with the event
// loop running, "Эмодзи" chosen and its window opened as the user does, until its first
// page has its pictures: the GUI thread's longest stall and the seconds it all took.
std::pair<double, double> firstUse(const QString &cache)
{
    SetLibrary library;
    library.put(std::make_shared<SmileySet>(loadEmojiSet({}, cache)));
    PictureLoader loader(library);
    std::unique_ptr<SetWindow> window;
    const auto pageDrawn = [&] {
        const int rows = std::min(100, window->items()->rowCount());
        for (int row = 0; row < rows; ++row)
            if (!window->items()->pictureShown(row))
                return false;
        return rows > 0;
    };
    QEventLoop loop;
    StallMeter meter;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (pageDrawn())
            loop.quit();
    });
    QTimer::singleShot(0, &loop, [&] {
        library.setCurrent(EmojiSetId);
        window = std::make_unique<SetWindow>(library, &loader);
        window->resize(420, 480);
        window->show();
        poll.start(2);
    });
    const auto start = Clock::now();
    meter.start();
    loop.exec();
    meter.stop();
    poll.stop();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    window.reset();
    loader.waitForDone();
    FullView::settle();
    return {meter.longest(), seconds};
}

// The first use on a cold cache against the same use on the warm cache it leaves (the
// run after): the pictures drawn on the worker must not stall the GUI thread any longer.
void EmojiFirstUseStall(benchmark::State &state)
{
    if (!emojiInstalled(state))
        return;
    Budget::Times cold, warm, coldSeconds;
    for (auto _ : state) {
        const QTemporaryDir cache;
        const auto [coldStall, seconds] = firstUse(cache.path());
        cold.add(coldStall);
        coldSeconds.add(seconds);
        warm.add(firstUse(cache.path()).first);
        state.SetIterationTime(seconds);
    }
    state.counters["first_page_ms"] = 1e3 * coldSeconds.median();
    state.counters["cold_stall_ms"] = 1e3 * cold.least();
    state.counters["warm_stall_ms"] = 1e3 * warm.least();
    Budget::check(state, "emoji_cold_stall/warm_stall", cold.least(), warm.least(), 1.25);
}
BENCHMARK(EmojiFirstUseStall)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Every cell an item: the pack's, cycling through it, or the sixteen's, with codes of
// the same length as the pack's, so the two texts are alike in size.
void PackExportAgainstTheSixteens(benchmark::State &state)
{
    SetLibrary library;
    library.put(pack());
    TSmileyPalette palette;
    for (int i = 0; i < SmileyCount; ++i)
        palette.SetCode(i, QStringLiteral(":s%1:").arg(i * 61).toLatin1());
    TProjectGrid items, sixteen;
    TProjectGrid::Cells cells;
    for (int i = 0; i < GridCells; ++i)
        cells[i] = CellItems::valueOf({QStringLiteral("bigpack"), QStringLiteral("s%1.gif").arg(i * 61 % PackSize)});
    items.replaceCells(cells);
    for (int i = 0; i < GridCells; ++i)
        cells[i] = i % SmileyCount;
    sixteen.replaceCells(cells);
    Budget::Times pack, theSixteen;
    for (auto _ : state) {
        // As "В буфер" does: the codes of the moment, the text in Unicode.
        const double exported = secondsOf([&] {
            const QString text = buildPostText(items, PostCodes(palette, library));
            benchmark::DoNotOptimize(text.constData());
        });
        theSixteen.add(secondsOf([&] {
            const QString text = buildPostText(sixteen, PostCodes(palette, library));
            benchmark::DoNotOptimize(text.constData());
        }));
        pack.add(exported);
        state.SetIterationTime(exported);
    }
    // Measured 2.2 to 2.7: every one of the 1,000 items is met (and its code found once)
    // in each export, while the sixteen's codes are at hand (their export takes 40 to
    // 70 us, the pack's 150 to 200 us).
    Budget::check(state, "pack_export/sixteen_export", pack.least(), theSixteen.least(), 3);
}
BENCHMARK(PackExportAgainstTheSixteens)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv, [](int, char **) { return std::optional<int>(); });
}
