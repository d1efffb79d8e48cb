// The picture import against its budgets, as ratios measured in one run: converting a
// decoded 4000 x 3000 photo to 100 x 100 cells against decoding its JPEG (by colour with
// dithering at most half of it, by picture at most twice), a conversion with auto
// contrast against without (at most a tenth more), a preview update of 40 x 40 cells against the
// reference tick (at most ten), and the dialog's request for a preview of the photo
// against the tick (at most one: the work is the worker's), a conversion among 1,870
// candidates against the sixteen (by colour at most three times, by picture five), and
// the GUI thread's time
// and longest stall while "Подбор: авто" runs at 100 cells against an idle loop's (at
// most twice each); a preview at a new size and the dialog's construction show their
// share of the tick without a budget.
#include "FullView.h"
#include "Photo.h"
#include "StallMeter.h"
#include "import/ImportPreview.h"
#include "support/ManyCandidates.h"
#include "ui/PictureImportDialog.h"

#include <QBuffer>
#include <QCheckBox>
#include <QEventLoop>
#include <QImageReader>
#include <QSpinBox>
#include <QPainter>
#include <QTimer>

#include <ctime>
#include <random>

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
    static const SmileyLooks built(paletteCandidates(view().in.palette()));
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

const QImage &decoded()
{
    static const QImage photo = decode();
    return photo;
}

// The conversion with auto contrast against the same without, each timed once per
// iteration, in turns. The photo comes at the size the cells scale it to, so that Qt's
// scaling (which takes a second core when one is free) leaves only the work auto
// contrast changes, and the ratio stays steady on a busy machine.
void autoContrastAgainstPlain(benchmark::State &state, Matching matching)
{
    ImportSettings settings;
    settings.cells = {GridSize, GridSize * 3 / 4};
    settings.matching = matching;
    settings.dithering = true;
    const QSize scaledSize = matching == Matching::ByPicture ? settings.cells * CellPixels : settings.cells;
    const QImage photo = decoded().scaled(scaledSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    Budget::Times plain, contrast;
    for (auto _ : state) {
        for (const bool autoContrast : {state.iterations() % 2 == 0, state.iterations() % 2 != 0}) {
            settings.autoContrast = autoContrast;
            const double once = secondsOf([&] {
                const CellArray cells = pictureToCells(photo, looks(), settings);
                benchmark::DoNotOptimize(cells.cells.data());
            });
            (autoContrast ? contrast : plain).add(once);
            if (autoContrast)
                state.SetIterationTime(once);
        }
    }
    Budget::check(state, "auto_contrast/plain", contrast.least(), plain.least(), 1.1);
}

void ByPictureAutoContrastAgainstPlain(benchmark::State &state)
{
    autoContrastAgainstPlain(state, Matching::ByPicture);
}
BENCHMARK(ByPictureAutoContrastAgainstPlain)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);

void ByColourAutoContrastAgainstPlain(benchmark::State &state)
{
    autoContrastAgainstPlain(state, Matching::ByColour);
}
BENCHMARK(ByColourAutoContrastAgainstPlain)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// Runs the event loop until dialog shows a preview (or a long while passes).
void awaitPreview(PictureImportDialog &dialog)
{
    QEventLoop loop;
    QObject::connect(&dialog, &PictureImportDialog::previewShown, &loop, &QEventLoop::quit);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
}

// A click on a setting of the dialog with the 12-megapixel photo: what the GUI thread
// does before it returns to the event loop, the worker's part left out.
void PreviewRequestAgainstReferenceTick(benchmark::State &state)
{
    Budget::Times made, requested, reference;
    const QImage &photo = decoded();
    const TSmileyPalette palette;
    std::unique_ptr<PictureImportDialog> dialog;
    made.add(secondsOf([&] { dialog = std::make_unique<PictureImportDialog>(photo, paletteCandidates(palette), QPoint()); }));
    awaitPreview(*dialog);
    auto *dithering = dialog->findChild<QCheckBox *>(QStringLiteral("dithering"));
    for (auto _ : state) {
        const double once = secondsOf([&] { dithering->toggle(); });
        requested.add(once);
        reference.add(view().reference());
        awaitPreview(*dialog);
        FullView::settle();
        state.SetIterationTime(once);
    }
    state.counters["made/reference"] = made.least() / reference.least();
    Budget::check(state, "preview_request/reference", requested.least(), reference.least(), 1);
}
BENCHMARK(PreviewRequestAgainstReferenceTick)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The processor time the calling thread has used, in seconds: what it did itself,
// however long the scheduler kept it waiting.
double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// "Подбор: авто" at 100 x 75 cells for the photo, started by a change of the dialog's
// width, side by side with an idle event loop for as long: the GUI thread's processor
// time from the change until the choice is shown (the request, the result shown, the
// loop between) against the idle loop's (at most twice: the choice runs on the
// worker), and, in a second run, its longest stall against the idle loop's (at most
// twice). Both also show against the reference tick, unjudged: the window's own idle
// loop takes more of the GUI thread than two ticks over the time a choice takes.
void AutoChoiceAgainstReferenceTickAndIdle(benchmark::State &state)
{
    const QImage &photo = decoded();
    const TSmileyPalette palette;
    PictureImportDialog dialog(photo, paletteCandidates(palette), QPoint());
    awaitPreview(dialog);
    auto *width = dialog.findChild<QSpinBox *>(QStringLiteral("width"));
    Budget::Times own, idleOwn, stall, idle, reference, whole;
    for (auto _ : state) {
        const double before = threadSeconds();
        width->setValue(width->value() == GridSize ? GridSize - 1 : GridSize);
        awaitPreview(dialog);
        own.add(threadSeconds() - before);
        StallMeter meter;
        meter.start();
        const auto start = Clock::now();
        width->setValue(width->value() == GridSize ? GridSize - 1 : GridSize);
        awaitPreview(dialog);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        whole.add(seconds);
        stall.add(meter.longest());
        idle.add(idleStall(seconds));
        {
            const double idleBefore = threadSeconds();
            QEventLoop loop;
            QTimer::singleShot(int(seconds * 1e3) + 1, &loop, &QEventLoop::quit);
            loop.exec();
            idleOwn.add(threadSeconds() - idleBefore);
        }
        reference.add(view().reference());
        FullView::settle();
        state.SetIterationTime(own.least());
    }
    state.counters["choice_ms"] = 1e3 * whole.least();
    state.counters["reference_ms"] = 1e3 * reference.least();
    state.counters["stall/reference"] = stall.least() / reference.least();
    state.counters["gui_thread/reference"] = own.least() / reference.least();
    Budget::check(state, "auto_gui_thread/idle_gui_thread", own.least(), idleOwn.least(), 2);
    Budget::check(state, "auto_stall/idle_stall", stall.least(), idle.least(), 2);
}
BENCHMARK(AutoChoiceAgainstReferenceTickAndIdle)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);

// A conversion of the photo to 100 x 75 cells among 1,870 made candidates (varied
// colours and shapes on a clear ground, as the emoji) against the same among the
// sixteen, each timed once per iteration in turns: by colour at most three times, by
// picture at most five, with dithering and auto contrast as the choice would have them.
void manyAgainstSixteen(benchmark::State &state, Matching matching, const char *budget, double limit)
{
    static const SmileyLooks many(manyCandidates(1870));
    ImportSettings settings;
    settings.cells = {GridSize, GridSize * 3 / 4};
    settings.matching = matching;
    settings.autoContrast = true;
    settings.dithering = true;
    const QImage &photo = decoded();
    Budget::Times sixteen, manyTimes;
    for (auto _ : state) {
        for (const bool ofMany : {state.iterations() % 2 == 0, state.iterations() % 2 != 0}) {
            const double once = secondsOf([&] {
                const CellArray cells = pictureToCells(photo, ofMany ? many : looks(), settings);
                benchmark::DoNotOptimize(cells.cells.data());
            });
            (ofMany ? manyTimes : sixteen).add(once);
            if (ofMany)
                state.SetIterationTime(once);
        }
    }
    Budget::check(state, budget, manyTimes.least(), sixteen.least(), limit);
}

void ManyCandidatesByColourAgainstSixteen(benchmark::State &state)
{
    manyAgainstSixteen(state, Matching::ByColour, "many_by_colour/sixteen", 3);
}
BENCHMARK(ManyCandidatesByColourAgainstSixteen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);

void ManyCandidatesByPictureAgainstSixteen(benchmark::State &state)
{
    manyAgainstSixteen(state, Matching::ByPicture, "many_by_picture/sixteen", 5);
}
BENCHMARK(ManyCandidatesByPictureAgainstSixteen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);

// A change of matching, dithering or the smileys allowed while the size stays: the
// update the dialog runs as a setting is clicked.
void PreviewAgainstReferenceTick(benchmark::State &state)
{
    const ImportSource source(decode());
    ImportSettings settings;
    settings.cells = {40, 40};
    settings.matching = Matching::ByPicture;
    const PreparedFor prepared = previewImport(source, looks(), settings, {})->prepared;
    double update = 0;
    double reference = 0;
    for (auto _ : state) {
        settings.dithering = !settings.dithering;
        const SmileyIndex flipped = SmileyIndex(state.iterations() % SmileyCount);
        settings.allowed.set(flipped, !settings.allowed(flipped));
        const double once = secondsOf([&] {
            const std::optional<ImportPreview> preview = previewImport(source, looks(), settings, prepared);
            benchmark::DoNotOptimize(preview->picture.constBits());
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
    const ImportSource source(decode());
    ImportSettings settings;
    settings.matching = Matching::ByPicture;
    double resized = 0;
    double reference = 0;
    for (auto _ : state) {
        settings.cells = state.iterations() % 2 ? QSize(40, 40) : QSize(40, 39);
        const double once = secondsOf([&] {
            const std::optional<ImportPreview> preview = previewImport(source, looks(), settings, {});
            benchmark::DoNotOptimize(preview->picture.constBits());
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
