// Smiley sets against their budgets, as ratios measured in one run: the set window on a
// pack of 1,000 pictures opened, and one page of it scrolled, each within one reference
// tick (drawing every cell of the full view); and a 100 x 100 drawing of a pack's items
// exported within twice the time of the same drawing of the sixteen. The emoji: the set
// window on "Эмодзи", its pictures cached, opened and a page scrolled within one tick each;
// and its first use on a cold cache (the window opened, its first page drawn on the
// worker) stalling the GUI thread no longer than the same run's idle loop beside a busy
// core does.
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
void windowAgainstReferenceTick(benchmark::State &state, SetLibrary &library, const std::string &name)
{
    Budget::Times opened, scrolled, reference;
    for (auto _ : state) {
        auto window = std::make_unique<SetWindow>(library);
        window->resize(420, 480);
        // Shown and painted: the window as it first appears.
        const double open = secondsOf([&] {
            window->show();
            window->list()->viewport()->repaint();
        });
        FullView::settle();
        QScrollBar *bar = window->list()->verticalScrollBar();
        const double page = secondsOf([&] {
            bar->setValue(bar->value() + bar->pageStep());
            window->list()->viewport()->repaint();
        });
        opened.add(open);
        scrolled.add(page);
        reference.add(view().reference());
        state.SetIterationTime(open);
        window.reset();
        FullView::settle();
    }
    state.counters["open_us"] = 1e6 * opened.least();
    state.counters["page_us"] = 1e6 * scrolled.least();
    state.counters["reference_us"] = 1e6 * reference.least();
    Budget::check(state, name + "_open/reference", opened.least(), reference.least(), 1);
    Budget::check(state, name + "_page/reference", scrolled.least(), reference.least(), 1);
}

void SetWindowAgainstReferenceTick(benchmark::State &state)
{
    SetLibrary library;
    library.put(pack());
    library.setCurrent(QStringLiteral("bigpack"));
    windowAgainstReferenceTick(state, library, "set_window");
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
    windowAgainstReferenceTick(state, library, "emoji_window");
}
BENCHMARK(EmojiWindowAgainstReferenceTick)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5);

// The set read as at start-up, then, with the event loop running, "Эмодзи" chosen and its
// window opened as the user does, until its first page has its pictures: the GUI thread's
// longest stall, against the idle loop's for as long beside a busy core.
void EmojiFirstUseStall(benchmark::State &state)
{
    if (!emojiInstalled(state))
        return;
    Budget::Times stall, idle, whole;
    for (auto _ : state) {
        const QTemporaryDir cache;
        SetLibrary library;
        library.put(std::make_shared<SmileySet>(loadEmojiSet({}, cache.path())));
        PictureLoader loader(library);
        std::unique_ptr<SetWindow> window;
        const auto pageDrawn = [&] {
            const int rows = std::min(100, window->items()->rowCount());
            for (int row = 0; row < rows; ++row)
                if (window->items()->data(window->items()->index(row), Qt::DecorationRole).isNull())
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
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        window.reset();
        loader.waitForDone();
        FullView::settle();
        stall.add(meter.longest());
        idle.add(idleStall(seconds));
        whole.add(seconds);
        state.SetIterationTime(seconds);
    }
    state.counters["first_page_ms"] = 1e3 * whole.median();
    state.counters["stall_ms"] = 1e3 * stall.least();
    state.counters["idle_stall_ms"] = 1e3 * idle.least();
    Budget::check(state, "emoji_first_use_stall/idle_stall", stall.least(), idle.least(), 1);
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
    Budget::check(state, "pack_export/sixteen_export", pack.least(), theSixteen.least(), 2);
}
BENCHMARK(PackExportAgainstTheSixteens)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv, [](int, char **) { return std::optional<int>(); });
}
