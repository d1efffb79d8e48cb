// Bitmap pictures: the public test suite, hand-made headers, and no undefined pixel (checked under valgrind).
#include "storage/BitmapFile.h"
#include "storage/FileError.h"
#include "support/FailureText.h"
#include "support/Printing.h"
#include "support/Sanitizers.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDataStream>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <climits>
#include <sys/stat.h>

namespace {

// Every refusal below must report exactly this text.
const QString NotValid = QStringLiteral("Bitmap image is not valid");
// The path past this prefix is the name that Refused lists and the traces show.
const QString BmpFolder = QStringLiteral(PELMORA_TESTDATA "/bmp/");

// The files Qt's decoder or our own header checks refuse (b/shortfile is cut short);
// every other one loads.
const QSet<QString> Refused = {
    "bmpsuite/b/badbitcount.bmp", "bmpsuite/b/badheadersize.bmp", "bmpsuite/b/badpalettesize.bmp",
    "bmpsuite/b/badplanes.bmp",   "bmpsuite/b/badwidth.bmp",      "bmpsuite/b/reallybig.bmp",
    "bmpsuite/b/shortfile.bmp",   "bmpsuite/q/pal1huffmsb.bmp",   "bmpsuite/q/pal2.bmp",
    "bmpsuite/q/pal2color.bmp",   "bmpsuite/q/pal8os2v2-16.bmp",  "bmpsuite/q/pal8oversizepal.bmp",
    "bmpsuite/q/rgb24jpeg.bmp",   "bmpsuite/q/rgb24png.bmp",      "bmpsuite/q/rgb24rle24.bmp",
    "bmpsuite/q/rgb32h52.bmp",    "bmpsuite/q/rgba32abf.bmp",     "bmpsuite/q/rgba32h56.bmp",
    "bmpsuite/q/rgba64.bmp",      "bmpsuite/x/ba-bm.bmp",         "edge/png_renamed.bmp",
    "edge/truncated20.bmp",
};

QImage asDrawn(const QImage &picture)
{
    // Both sides are converted to one format, so pictures compare by their colours whatever format
    // each decode produced.
    return picture.convertToFormat(QImage::Format_ARGB32);
}

// A bitmap file put together field by field, so each header field can be made wrong.
struct Bmp {
    // The defaults make a valid 2 x 2 picture at 24 bits: a row is 6 bytes padded to 8, and two
    // rows make the 16 bytes of pixels.
    qint32 width = 2;
    qint32 height = 2;
    quint16 bitCount = 24;
    quint32 compression = 0;
    QByteArray palette;                               // 4 bytes per colour
    QByteArray pixels = QByteArray(16, '\x7F');       // rows padded to 4 bytes
    std::optional<quint32> offBits;                   // right after the palette unless set
    std::optional<quint32> sizeImage;                 // pixels.size() unless set

    QByteArray bytes() const
    {
        QByteArray out;
        QDataStream s(&out, QIODevice::WriteOnly);
        s.setByteOrder(QDataStream::LittleEndian);
        // 14 bytes of file header and the 40-byte info header, then the palette. The pixel data
        // starts there unless offBits is set.
        const quint32 dataStart = 14 + 40 + quint32(palette.size());
        s.writeRawData("BM", 2);
        // The file size, two reserved 16-bit words written as one zero, then the pixel data
        // offset.
        s << quint32(dataStart + pixels.size()) << quint32(0) << offBits.value_or(dataStart);
        // The info header. Planes is always 1 here, and the number of colours is the palette's
        // length divided by four.
        s << quint32(40) << width << height << quint16(1) << bitCount << compression
          << sizeImage.value_or(quint32(pixels.size())) << qint32(2835) << qint32(2835)
          << quint32(palette.size() / 4) << quint32(0);
        s.writeRawData(palette.constData(), int(palette.size()));
        s.writeRawData(pixels.constData(), int(pixels.size()));
        return out;
    }
};

// The length is passed because the bytes begin with a zero, which would otherwise end the string
// at once.
const QByteArray RedGreenPalette("\x00\xC0\x00\x00" "\x00\x00\xFF\x00", 8); // 0 green, 1 red (BGRx)

} // namespace

TEST(BitmapFileData, EveryTestFileLoadsFullyDefinedOrIsRefusedWithTheText)
{
    // Walks the whole folder tree. Files not ending in .bmp are skipped below.
    QDirIterator files(BmpFolder, QDir::Files, QDirIterator::Subdirectories);
    int loaded = 0;
    QSet<QString> refused;
    while (files.hasNext()) {
        const QString path = files.next();
        if (!path.endsWith(QLatin1String(".bmp")))
            continue;
        const QString name = path.mid(BmpFolder.size());
        SCOPED_TRACE(name.toStdString());
        QImage first;
        const QString error = failureOf([&] { first = BitmapFile::readPicture(path); });
        // A read that fails must fail with NotValid. The file's name is gathered for the
        // comparison with Refused.
        if (error != NoError) {
            EXPECT_EQ(error, NotValid);
            refused << name;
            continue;
        }
        ++loaded;
        // Under valgrind this comparison touches every pixel as drawn, so a pixel the
        // file did not define fails the run; elsewhere stale memory would differ.
        EXPECT_TRUE(asDrawn(first) == asDrawn(BitmapFile::readPicture(path)));
        // Only edge/empty.bmp may load as a null picture. Every other loaded file must give
        // pixels.
        EXPECT_EQ(first.isNull(), name == "edge/empty.bmp");
    }
    // Comparing whole sets catches both a file refused that should load and a file loading that
    // should be refused.
    EXPECT_EQ(refused, Refused);
    EXPECT_EQ(loaded + refused.size(), 100); // every file of the folder was seen
}

TEST(BitmapFileData, SmileySizedFilesLoadAtTheirSizeTheRightWayUp)
{
    struct Case {
        const char *file;
        int size;
        QRgb background; // bottom-left
        QRgb marker;     // top-left
    };
    // The background is read bottom-left and the marker top-left, so a picture decoded upside
    // down, bottom-up or top-down, fails one of the two checks.
    const Case cases[] = {
        {"smiley15_4bit.bmp", 15, 0xFF008080, 0xFFFFFFFF},
        {"smiley15_24bit.bmp", 15, 0xFFFF0080, 0xFFFFFFFF},
        {"smiley16_8bit.bmp", 16, 0xFF00C040, 0xFFFFFFFF},
        {"smiley16_32bit.bmp", 16, 0xFF2040E0, 0xFFFFFFFF},
        {"smiley16_1bit.bmp", 16, 0xFF80A0C0, 0xFF000000},
        {"smiley16_24bit_topdown.bmp", 16, 0xFFA0522D, 0xFFFFFFFF},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const QImage picture = BitmapFile::readPicture(BmpFolder + "sizes/" + c.file);
        // ASSERT ends the test here, as the pixel checks below assume this size.
        ASSERT_EQ(picture.size(), QSize(c.size, c.size));
        EXPECT_EQ(picture.pixel(0, c.size - 1), c.background);
        EXPECT_EQ(picture.pixel(0, 0), c.marker);
    }
}

// Broken run-length data leaves pixels unwritten; they must be colour 0, not whatever
// the memory held. Same-sized images filled with 0xAB are freed first, so a decoder
// that did not start from zeros would very likely show 0xAB.
TEST(BitmapFileData, PixelsRunLengthDataSkipsAreColourZero)
{
    struct Case {
        const char *name;
        QByteArray data;
    };
    // In every case the two pixels of palette index 1 (red) are the only ones written; the red
    // count at the end expects exactly two.
    const Case cases[] = {
        {"ends after two pixels", QByteArray("\x02\x01" "\x00\x01", 4)},
        {"jumps over pixels", QByteArray("\x01\x01" "\x00\x02\x03\x01" "\x01\x01" "\x00\x01", 10)},
        {"cut short", QByteArray("\x02\x01", 2)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Bmp rle;
        rle.width = 8;
        rle.height = 4;
        rle.bitCount = 8;
        // Compression 1 at 8 bits a pixel makes the data run-length coded.
        rle.compression = 1;
        rle.palette = RedGreenPalette;
        rle.pixels = c.data;
        for (int i = 0; i < 4; ++i) {
            QImage dirty(8, 4, QImage::Format_Indexed8);
            dirty.fill(0xAB);
        }
        QImage picture;
        ASSERT_EQ(failureOf([&] { picture = asDrawn(BitmapFile::decode(rle.bytes())); }), NoError);
        ASSERT_EQ(picture.size(), QSize(8, 4));
        int red = 0;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x) {
                const QRgb pixel = picture.pixel(x, y);
                // Each pixel must be palette colour 0 (green) or colour 1 (red). Memory that was
                // never zeroed would show some other colour.
                EXPECT_TRUE(pixel == 0xFF00C000 || pixel == 0xFFFF0000) << x << "," << y << ": " << std::hex << pixel;
                red += pixel == 0xFFFF0000;
            }
        EXPECT_EQ(red, 2);
    }
}

TEST(BitmapFile, HeadersThatPromiseTheImpossibleAreRefusedBeforeDecoding)
{
    const Bmp good;
    // Copies the good file and changes one thing, so each failing case differs from a loading file
    // in that field alone.
    auto with = [&](auto change) {
        Bmp bmp = good;
        change(bmp);
        return bmp.bytes();
    };
    struct Case {
        const char *name;
        QByteArray bytes;
        bool loads;
    };
    // 5000 x 5000 holds more pixels than the 4096 x 4096 that the next test finds largest, yet
    // only two bytes of run-length data follow.
    const Bmp huge{5000, 5000, 8, 1, RedGreenPalette, QByteArray("\x00\x01", 2), {}, {}};
    // The good file is 54 header bytes and 16 of pixels, 70 in all. Its first 40 bytes stop inside
    // the info header that starts at byte 14, chopping one byte leaves the pixels short, and an
    // offset of 100 lies past its end.
    const Case cases[] = {
        {"the good one", good.bytes(), true},
        {"just \"BM\"", "BM", false},
        {"info header cut short", good.bytes().left(40), false},
        {"pixel data one byte short", good.bytes().chopped(1), false},
        {"trailing bytes", good.bytes() + "more", true},
        {"data offset past the end", with([](Bmp &b) { b.offBits = 100; }), false},
        {"zero width", with([](Bmp &b) { b.width = 0; }), false},
        {"zero height", with([](Bmp &b) { b.height = 0; }), false},
        {"negative width", with([](Bmp &b) { b.width = -2; }), false},
        {"lowest height", with([](Bmp &b) { b.height = INT_MIN; }), false},
        {"top-down", with([](Bmp &b) { b.height = -2; }), true},
        {"5000 x 5000 in run-length bytes", huge.bytes(), false},
        {"run-length data shorter than stated", with([&](Bmp &b) {
             // Starts from huge's run-length palette picture, shrunk to 2 x 2. It states 3 bytes
             // of image data where only 2 follow.
             b = huge;
             b.width = b.height = 2;
             b.sizeImage = 3;
         }),
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A refused case must fail with NotValid, not with some other failure, and a loading case
        // must not fail at all.
        EXPECT_EQ(failureOf([&] { BitmapFile::decode(c.bytes); }), c.loads ? NoError : NotValid);
    }
}

TEST(BitmapFile, TheLargestPictureLoadsAndOnePixelMoreDoesNot)
{
    // A 1-bit row 4096 wide is 512 bytes, already a multiple of 4, so 4096 rows need 2,097,152
    // bytes of pixels.
    Bmp mono{4096, 4096, 1, 0, QByteArray("\0\0\0\0" "\xFF\xFF\xFF\0", 8), QByteArray(4096 / 8 * 4096, '\0'), {}, {}};
    EXPECT_EQ(BitmapFile::decode(mono.bytes()).size(), QSize(4096, 4096));
    // Adding a whole 512-byte row keeps the data complete, so the refusal can only come from the
    // size.
    mono.height = 4097;
    mono.pixels += QByteArray(4096 / 8, '\0');
    EXPECT_EQ(failureOf([&] { BitmapFile::decode(mono.bytes()); }), NotValid);
}

TEST(BitmapFile, NoBytesGiveTheEmptyPictureAndAPipeDoesNotStall)
{
    // An empty byte view decodes to a null picture, not to a failure.
    EXPECT_TRUE(BitmapFile::decode(QByteArrayView()).isNull());
    const QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("1.bmp"));
    // A named pipe that no process writes to. Opening it for reading would wait for a writer, so
    // readPicture must return a null picture instead of waiting.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_TRUE(BitmapFile::readPicture(fifo).isNull());
}

// Runs the tests above again under valgrind, which fails on any use of a byte the
// decoder left undefined. Skipped where valgrind is missing or cannot run (sanitizers).
TEST(BitmapFile, NoPixelIsUndefinedUnderValgrind)
{
#ifdef PELMORA_ASAN
    GTEST_SKIP() << "valgrind cannot run a sanitized build";
#endif
    // The child run sets this variable, so the test does not start valgrind again from inside
    // valgrind.
    if (qEnvironmentVariableIsSet("PELMORA_UNDER_VALGRIND"))
        GTEST_SKIP() << "already under valgrind";
    const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));
    if (valgrind.isEmpty())
        GTEST_SKIP() << "valgrind is not installed";

    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PELMORA_UNDER_VALGRIND"), QStringLiteral("1"));
    // The offscreen platform lets the child run with no display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_ENABLE_REGEXP_JIT"), QStringLiteral("0")); // JIT code confuses valgrind
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    // --error-exitcode=99 makes any valgrind error end the child with 99, which the exit-code
    // check catches. The filter runs only the BitmapFileData tests, which read decoded pixels.
    run.start(valgrind, {QStringLiteral("-q"), QStringLiteral("--error-exitcode=99"), QCoreApplication::applicationFilePath(),
                         QStringLiteral("--gtest_filter=BitmapFileData.*")});
    // 240000 ms, four minutes, for the slow run under valgrind before the test fails.
    ASSERT_TRUE(run.waitForFinished(240000));
    const QString output = QString::fromLocal8Bit(run.readAll());
    // The merged output is printed on failure, so valgrind's report reaches the test log.
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
}
