// The picture import's first step against its budgets, as ratios measured in one run: the
// worker's decode of a 24-megapixel JPEG, from start to the picture delivered, against a
// plain QImageReader read of the same file (at most 1.2 times it, whole or at the size the
// import decodes it), and the longest the GUI thread goes without its 1 ms timer while the
// worker decodes, against the longest it goes without it over the same time with nothing
// decoding but a thread of ours as busy as the worker, measured right after (at most
// twice that). A stall of a few milliseconds is a scheduler's slice on a busy machine
// whatever the program does; measured side by side both sides take it alike, while a
// decode on the GUI thread stalls it for the whole decode.
#include "FullView.h"
#include "Photo.h"
#include "StallMeter.h"
#include "import/PictureDecoder.h"
#include "import/PictureFile.h"

#include <QEventLoop>
#include <QImageReader>
#include <QTemporaryDir>

#include <atomic>
#include <thread>


namespace {

using namespace bench;

// A 6000 x 4000 photo-like JPEG in a folder of its own.
const QString &photoPath()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString name = dir.filePath(QStringLiteral("photo.jpg"));
        photoLike({6000, 4000}).save(name, "JPEG", 90);
        return name;
    }();
    return path;
}

struct WorkerRun {
    double seconds = 0; // from start to the picture delivered
    double stall = 0;   // the GUI thread's longest stall meanwhile
};

// Starts the decoder and runs the event loop until the picture arrives.
WorkerRun decodeOnWorker()
{
    PictureDecoder decoder;
    QEventLoop loop;
    QImage picture;
    QObject::connect(&decoder, &PictureDecoder::decoded, &loop, [&](const QImage &decoded) {
        picture = decoded;
        loop.quit();
    });
    QObject::connect(&decoder, &PictureDecoder::failed, &loop, &QEventLoop::quit);
    StallMeter meter;
    const auto start = Clock::now();
    decoder.start(photoPath());
    meter.start();
    loop.exec();
    meter.stop();
    WorkerRun run{std::chrono::duration<double>(Clock::now() - start).count(), meter.longest()};
    if (picture.isNull())
        std::abort();
    return run;
}

double plainRead(bool scaled)
{
    return secondsOf([&] {
        QImageReader reader(photoPath());
        if (scaled)
            reader.setScaledSize(decodedSize(reader.size()));
        const QImage picture = reader.read();
        benchmark::DoNotOptimize(picture.constBits());
    });
}

void WorkerDecodeAgainstPlainRead(benchmark::State &state)
{
    QImageReader::setAllocationLimit(PictureAllocationMegabytes);
    Budget::Times worker, whole, scaled;
    for (auto _ : state) {
        whole.add(plainRead(false));
        scaled.add(plainRead(true));
        const double once = decodeOnWorker().seconds;
        worker.add(once);
        state.SetIterationTime(once);
    }
    state.counters["whole_read_ms"] = 1e3 * whole.least();
    Budget::check(state, "worker/plain_read", worker.least(), whole.least(), 1.2);
    Budget::check(state, "worker/plain_read_at_import_size", worker.least(), scaled.least(), 1.2);
}
BENCHMARK(WorkerDecodeAgainstPlainRead)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void GuiStallWhileDecodingAgainstIdleStall(benchmark::State &state)
{
    Budget::Times stall, idle;
    for (auto _ : state) {
        const WorkerRun run = decodeOnWorker();
        stall.add(run.stall);
        idle.add(idleStall(run.seconds));
        state.SetIterationTime(run.stall);
    }
    state.counters["idle_stall_ms"] = 1e3 * idle.least();
    Budget::check(state, "gui_stall/idle_stall", stall.least(), idle.least(), 2);
}
BENCHMARK(GuiStallWhileDecodingAgainstIdleStall)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv, [](int, char **) -> std::optional<int> { return std::nullopt; });
}
