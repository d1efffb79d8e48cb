// The picture to import read from real files: files that are no picture files refused at
// once, the size limit judged from the header, photos of every camera size whatever was
// read before, and the worker and its dialog that keep the window free meanwhile.
#include "import/ImportPreview.h"
#include "import/PictureDecoder.h"
#include "import/PictureFile.h"
#include "storage/BitmapFile.h"
#include "support/ConfFolder.h"
#include "support/FailureText.h"
#include "support/Files.h"
#include "support/Printing.h"
#include "support/RestrictedChild.h"
#include "support/Sanitizers.h"
#include "ui/PictureLoadDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QtEndian>

#include <atomic>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <zlib.h>

namespace {

QString cannotRead(const QString &path, const QString &reason)
{
    return QStringLiteral("Cannot read picture \"%1\". %2").arg(QFileInfo(path).absoluteFilePath(), reason);
}

// Writes a PNG chunk: length, type, data, CRC.
void writeChunk(QFile &file, const char *type, const QByteArray &data)
{
    char word[4];
    qToBigEndian<quint32>(quint32(data.size()), word);
    file.write(word, 4);
    const QByteArray typed = QByteArray(type, 4) + data;
    file.write(typed);
    qToBigEndian<quint32>(quint32(crc32(0, reinterpret_cast<const Bytef *>(typed.constData()), uInt(typed.size()))), word);
    file.write(word, 4);
}

// A one-colour (black) PNG of width x height at one bit a pixel, compressed row by row
// as it is written, so that even 30000 x 30000 takes little memory and a few megabytes.
void writeOneColourPng(const QString &path, int width, int height)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\x89PNG\r\n\x1a\n", 8);
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(quint32(width), header.data());
    qToBigEndian<quint32>(quint32(height), header.data() + 4);
    header[8] = 1; // bit depth
    header[9] = 0; // grey
    writeChunk(file, "IHDR", header);

    z_stream zs{};
    ASSERT_EQ(deflateInit(&zs, Z_BEST_SPEED), Z_OK);
    const QByteArray row(1 + (width + 7) / 8, '\0'); // filter type 0, then the bits
    QByteArray out(1 << 20, '\0');
    const auto drain = [&](int flush) {
        do {
            zs.next_out = reinterpret_cast<Bytef *>(out.data());
            zs.avail_out = uInt(out.size());
            deflate(&zs, flush);
            const qsizetype made = out.size() - qsizetype(zs.avail_out);
            if (made > 0)
                writeChunk(file, "IDAT", out.left(made));
        } while (zs.avail_out == 0);
    };
    for (int y = 0; y < height; ++y) {
        zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(row.constData()));
        zs.avail_in = uInt(row.size());
        drain(Z_NO_FLUSH);
    }
    drain(Z_FINISH);
    deflateEnd(&zs);
    writeChunk(file, "IEND", QByteArray());
}

// A photo-sized picture as the camera would give it, in format.
QString writePhoto(const QTemporaryDir &dir, QSize size, const char *format)
{
    QImage photo(size, QImage::Format_RGB32);
    photo.fill(qRgb(120, 160, 200));
    for (int y = 0; y < size.height(); y += 97)
        for (int x = 0; x < size.width(); ++x)
            photo.setPixel(x, y, qRgb(x % 256, y % 256, 40));
    const QString path = dir.filePath(QStringLiteral("photo.") + QLatin1String(format));
    QImageWriter writer(path, format);
    EXPECT_TRUE(writer.write(photo)) << writer.errorString().toStdString();
    return path;
}

} // namespace

TEST(PictureFile, AFileThatIsNoPictureFileIsRefusedAtOnce)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Should a read wait on the pipe after all, a writer comes after a while and goes
    // at once, so the test ends, late, rather than hanging.
    std::atomic<bool> done{false};
    std::thread rescue([&] {
        QElapsedTimer since;
        since.start();
        while (!done && since.elapsed() < 60000) {
            if (since.elapsed() > 1500) {
                const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0)
                    ::close(fd);
            }
            QThread::msleep(20);
        }
    });
    const struct {
        QString path;
        const char *reason;
    } cases[] = {
        {fifo, "Это не файл, а именованный канал"},
        {dir.path(), "Это не файл, а папка"},
        {QStringLiteral("/dev/zero"), "Это не файл, а устройство"},
    };
    for (const auto &c : cases) {
        QElapsedTimer took;
        took.start();
        EXPECT_EQ(failureOf([&] { readPicture(c.path); }), cannotRead(c.path, QString::fromUtf8(c.reason)));
        PictureDecoder decoder;
        QSignalSpy failed(&decoder, &PictureDecoder::failed);
        EXPECT_EQ(failureOf([&] { decoder.start(c.path); }), cannotRead(c.path, QString::fromUtf8(c.reason)));
        EXPECT_LT(took.elapsed(), 1000) << c.reason;
        EXPECT_TRUE(failed.isEmpty());
    }
    done = true;
    rescue.join();
}

// Qt's limit on a picture's memory holds for the whole process: the conf pictures read at
// start must not leave theirs for the photos, which must be read whatever came before.
TEST(PictureFile, PhotosOfCameraSizesAreReadAfterTheConfPictures)
{
    QTemporaryDir dir;
    const int limitBefore = QImageReader::allocationLimit();
    const QString bmp = dir.filePath(QStringLiteral("1.bmp"));
    writeFile(bmp, bmpBytes(numberedPicture(1)));
    ASSERT_FALSE(BitmapFile::readPicture(bmp).isNull());
    EXPECT_EQ(QImageReader::allocationLimit(), limitBefore);

    // A stricter limit left by anything else does not hold the import back either.
    QImageReader::setAllocationLimit(64);
    for (const char *format : {"jpg", "png"}) {
        const QString path = writePhoto(dir, {5472, 3648}, format);
        QImage read;
        EXPECT_EQ(failureOf([&] { read = readPicture(path); }), NoError) << format;
        EXPECT_EQ(read.size(), decodedSize({5472, 3648})) << format;
    }
    QImageReader::setAllocationLimit(limitBefore);
}

TEST(PictureFile, APictureOverTheLimitIsRefusedFromItsHeaderWithItsSize)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("huge.png"));
    writeOneColourPng(path, 30000, 30000);
    ASSERT_LT(QFileInfo(path).size(), 8 << 20);
    QElapsedTimer took;
    took.start();
    EXPECT_EQ(failureOf([&] { readPicture(path); }),
              cannotRead(path, QStringLiteral("Картинка слишком большая: 30 000 × 30 000 точек (900 мегапикселей), "
                                              "можно не больше 100 мегапикселей")));
    EXPECT_LT(took.elapsed(), 1000);

    const struct {
        QSize size;
        const char *text;
    } cases[] = {
        {{16383, 16383}, "Картинка слишком большая: 16 383 × 16 383 точек (269 мегапикселей), можно не больше 100 мегапикселей"},
        {{10001, 10000}, "Картинка слишком большая: 10 001 × 10 000 точек (101 мегапиксель), можно не больше 100 мегапикселей"},
        {{1000000, 102}, "Картинка слишком большая: 1 000 000 × 102 точек (102 мегапикселя), можно не больше 100 мегапикселей"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(tooLargeText(c.size), QString::fromUtf8(c.text));
}

// The largest picture taken is read, and within four bytes a pixel and a fixed allowance
// (measured in a child process, whose peak memory is this read's alone).
TEST(PictureFile, TheLargestPictureAcceptedIsReadWithinFourBytesAPixel)
{
#ifdef PELMORA_ASAN
    GTEST_SKIP() << "the address sanitizer's bookkeeping adds to every allocation";
#endif
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("largest.png"));
    writeOneColourPng(path, 10000, 10000);
    // Qt scales large pictures on its thread pool: its threads are ended first, or the
    // child would wait for threads that did not come with it.
    QThreadPool::globalInstance()->waitForDone();
    const QString report = runRestricted(ChildRestrictions::none(), [&] {
        const auto peakKilobytes = [] {
            struct rusage usage {};
            ::getrusage(RUSAGE_SELF, &usage);
            return qint64(usage.ru_maxrss);
        };
        const qint64 before = peakKilobytes();
        QImage read;
        const QString failure = failureOf([&] { read = readPicture(path); });
        const qint64 grownMegabytes = (peakKilobytes() - before) / 1024;
        constexpr qint64 Allowance = 64;
        return failure != NoError ? failure
               : grownMegabytes > PictureAllocationMegabytes + Allowance
                   ? QStringLiteral("grew by %1 MB").arg(grownMegabytes)
                   : QStringLiteral("%1x%2").arg(read.width()).arg(read.height());
    });
    EXPECT_EQ(report, QStringLiteral("1600x1600"));
}

// The import never uses more than LargestScaledSide a side, so a larger picture is
// decoded smaller in its aspect: cut down each way, it gives what the whole would.
TEST(PictureFile, DecodedSizeKeepsTheAspectAndTheShorterSideTheImportUses)
{
    const struct {
        QSize size;
        QSize decoded;
    } cases[] = {
        {{1600, 9000}, {1600, 9000}}, {{9000, 1200}, {9000, 1200}}, {{1601, 1601}, {1600, 1600}},
        {{5472, 3648}, {2400, 1600}}, {{6000, 4000}, {2400, 1600}}, {{10000, 10000}, {1600, 1600}},
        {{3000, 20000}, {1600, 10667}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(decodedSize(c.size), c.decoded) << c.size.width() << "x" << c.size.height();
}

// A spy hears the worker's signal on the worker, perhaps before wait() begins: a signal
// already heard counts.
static bool heard(QSignalSpy &spy) { return !spy.isEmpty() || spy.wait(10000); }

TEST(PictureDecoder, DecodesOnItsWorkerWithRisingProgress)
{
    QTemporaryDir dir;
    const QString path = writePhoto(dir, {2000, 1500}, "png");
    PictureDecoder decoder;
    QList<int> percents;
    QObject::connect(&decoder, &PictureDecoder::progress, [&](int percent) { percents << percent; });
    QSignalSpy decoded(&decoder, &PictureDecoder::decoded);
    decoder.start(path);
    ASSERT_TRUE(heard(decoded));
    EXPECT_EQ(decoded.first().first().value<QImage>().size(), QSize(2000, 1500));
    ASSERT_FALSE(percents.isEmpty());
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()) &&
                std::adjacent_find(percents.begin(), percents.end()) == percents.end());
    EXPECT_EQ(percents.last(), 100);

    const QString cut = dir.filePath(QStringLiteral("cut.png"));
    writeFile(cut, readFile(path).left(5000));
    PictureDecoder broken;
    QSignalSpy failed(&broken, &PictureDecoder::failed);
    broken.start(cut);
    ASSERT_TRUE(heard(failed));
    EXPECT_TRUE(failed.first().first().toString().startsWith(cannotRead(cut, QString())));
}

TEST(PictureDecoder, ACancelStopsTheDecodeWithoutAPicture)
{
    QTemporaryDir dir;
    const QString path = writePhoto(dir, {6000, 4000}, "png");
    PictureDecoder decoder;
    QObject::connect(&decoder, &PictureDecoder::progress, &decoder, &PictureDecoder::cancel);
    QSignalSpy cancelled(&decoder, &PictureDecoder::cancelled);
    QSignalSpy decoded(&decoder, &PictureDecoder::decoded);
    decoder.start(path);
    ASSERT_TRUE(heard(cancelled));
    QApplication::processEvents();
    EXPECT_TRUE(decoded.isEmpty());
}

namespace {

// Runs act on the picture load dialog as soon as it is open.
void whenOpen(std::function<void(PictureLoadDialog *)> act)
{
    auto *poll = new QTimer;
    poll->setInterval(0);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        if (auto *dialog = qobject_cast<PictureLoadDialog *>(QApplication::activeModalWidget())) {
            poll->deleteLater();
            poll->stop();
            act(dialog);
        }
    });
    poll->start();
    QTimer::singleShot(20000, poll, [poll] { poll->deleteLater(); });
}

} // namespace

TEST(PictureLoadDialog, GivesThePictureOrNothingOnCancelOrTheError)
{
    QTemporaryDir dir;
    const QString path = writePhoto(dir, {6000, 4000}, "png");

    std::optional<QImage> picture;
    EXPECT_EQ(failureOf([&] { picture = PictureLoadDialog::load(path); }), NoError);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size(), decodedSize({6000, 4000}));

    QString title;
    whenOpen([&](PictureLoadDialog *dialog) {
        title = dialog->windowTitle();
        auto *cancel = dialog->findChild<QPushButton *>(QStringLiteral("cancel"));
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(cancel->text(), QStringLiteral("Отмена"));
        cancel->click();
    });
    EXPECT_EQ(failureOf([&] { picture = PictureLoadDialog::load(path); }), NoError);
    EXPECT_FALSE(picture);
    EXPECT_EQ(title, QStringLiteral("Картинка в смайлики"));

    const QString text = dir.filePath(QStringLiteral("text.jpg"));
    writeFile(text, "not a picture at all");
    EXPECT_TRUE(failureOf([&] { PictureLoadDialog::load(text); }).startsWith(cannotRead(text, QString())));
    const QString fifo = dir.filePath(QStringLiteral("pipe.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_EQ(failureOf([&] { PictureLoadDialog::load(fifo); }), cannotRead(fifo, QStringLiteral("Это не файл, а именованный канал")));
}
