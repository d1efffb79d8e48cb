// Smiley sets against their budgets, as ratios measured in one run: the set window on a
// pack of 1,000 pictures opened, and one page of it scrolled, each within one reference
// tick (drawing every cell of the full view); and a 100 x 100 drawing of a pack's items
// exported within twice the time of the same drawing of the sixteen.
#include "FullView.h"
#include "text/SmileSource.h"
#include "view/SetWindow.h"

#include <QListView>
#include <QPainter>
#include <QScrollBar>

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

void SetWindowAgainstReferenceTick(benchmark::State &state)
{
    SetLibrary library;
    library.put(pack());
    library.setCurrent(QStringLiteral("bigpack"));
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
    Budget::check(state, "set_window_open/reference", opened.least(), reference.least(), 1);
    Budget::check(state, "set_window_page/reference", scrolled.least(), reference.least(), 1);
}
BENCHMARK(SetWindowAgainstReferenceTick)->UseManualTime()->Unit(benchmark::kMicrosecond);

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
