// The picture import against its budgets, as ratios measured in one run: converting a
// decoded 4000 x 3000 photo to 100 x 100 cells against decoding its JPEG (by colour with
// dithering at most half of it, by picture at most twice), and a preview update of
// 40 x 40 cells against the reference tick (at most ten); a preview at a new size shows
// its share of the tick without a budget.
#include "FullView.h"
#include "Photo.h"
#include "import/ImportPreview.h"

#include <QBuffer>
#include <QImageReader>

namespace {

using namespace bench;

// The photo as JPEG bytes.
QByteArray photoJpeg()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    photoLike({4000, 3000}).save(&buffer, "JPEG", 90);
    return bytes;
}

const QByteArray &jpeg()
{
    static const QByteArray bytes = photoJpeg();
    return bytes;
}

const SmileyLooks &looks()
{
    static const SmileyLooks built(cellPictures(view().in.palette()));
    return built;
}

QImage decode()
{
    QBuffer buffer(const_cast<QByteArray *>(&jpeg()));
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer, "JPEG").read();
}

void conversionAgainstDecode(benchmark::State &state, Matching matching, bool dithering, const char *budget,
                             double limit)
{
    ImportSettings settings;
    settings.cells = {GridSize, GridSize};
    settings.matching = matching;
    settings.dithering = dithering;
    double decodeSeconds = 0;
    double convertSeconds = 0;
    for (auto _ : state) {
        QImage photo;
        decodeSeconds += secondsOf([&] { photo = decode(); });
        const double converted = secondsOf([&] {
            const CellArray cells = pictureToCells(photo, looks(), settings);
            benchmark::DoNotOptimize(cells.cells.data());
        });
        convertSeconds += converted;
        state.SetIterationTime(converted);
    }
    state.counters["decode_ms"] = 1e3 * decodeSeconds / double(state.iterations());
    Budget::check(state, budget, convertSeconds / decodeSeconds, limit);
}

void ByColourDitheredAgainstDecode(benchmark::State &state)
{
    conversionAgainstDecode(state, Matching::ByColour, true, "by_colour_dithered/decode", 0.5);
}
BENCHMARK(ByColourDitheredAgainstDecode)->UseManualTime()->Unit(benchmark::kMillisecond);

void ByPictureAgainstDecode(benchmark::State &state)
{
    conversionAgainstDecode(state, Matching::ByPicture, true, "by_picture/decode", 2);
}
BENCHMARK(ByPictureAgainstDecode)->UseManualTime()->Unit(benchmark::kMillisecond);

// A change of matching, dithering or the smileys allowed while the size stays: the
// update the dialog runs as a setting is clicked.
void PreviewAgainstReferenceTick(benchmark::State &state)
{
    const QImage source = reducedForImport(decode());
    ImportSettings settings;
    settings.cells = {40, 40};
    settings.matching = Matching::ByPicture;
    const std::shared_ptr<const PreparedPicture> prepared = previewImport(source, looks(), settings, nullptr).prepared;
    double update = 0;
    double reference = 0;
    for (auto _ : state) {
        settings.dithering = !settings.dithering;
        settings.allowed[state.iterations() % SmileyCount] ^= true;
        const double once = secondsOf([&] {
            const ImportPreview preview = previewImport(source, looks(), settings, prepared);
            benchmark::DoNotOptimize(preview.picture.constBits());
        });
        update += once;
        reference += view().reference();
        FullView::settle();
        state.SetIterationTime(once);
    }
    state.counters["reference_ms"] = 1e3 * reference / double(state.iterations());
    Budget::check(state, "preview/reference", update / reference, 10);
}
BENCHMARK(PreviewAgainstReferenceTick)->UseManualTime()->Unit(benchmark::kMillisecond);

// A change of size scales the picture again: on the dialog's worker, so no budget;
// its share of the reference tick shows.
void PreviewResized(benchmark::State &state)
{
    const QImage source = reducedForImport(decode());
    ImportSettings settings;
    settings.matching = Matching::ByPicture;
    double resized = 0;
    double reference = 0;
    for (auto _ : state) {
        settings.cells = state.iterations() % 2 ? QSize(40, 40) : QSize(40, 39);
        const double once = secondsOf([&] {
            const ImportPreview preview = previewImport(source, looks(), settings, nullptr);
            benchmark::DoNotOptimize(preview.picture.constBits());
        });
        resized += once;
        reference += view().reference();
        FullView::settle();
        state.SetIterationTime(once);
    }
    state.counters["resized/reference"] = resized / reference;
}
BENCHMARK(PreviewResized)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv, [](int, char **) -> std::optional<int> { return std::nullopt; });
}
