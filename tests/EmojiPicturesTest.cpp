// Emoji drawn from the colour emoji font: a sequence holding U+FE0F as one picture of
// colour, any side, and the set's pictures drawn once, cached on disk, read back, drawn
// again where the cache is damaged, and asked for from several threads at once.
#include "emoji/EmojiCacheFile.h"
#include "emoji/EmojiPicture.h"
#include "emoji/EmojiPictures.h"
#include "model/SmileyIndex.h"
#include "support/CodePoints.h"
#include "support/Files.h"
#include "support/Printing.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <thread>

namespace {

// A fixed system path for the colour font. Cache folders are derived from this file, and the tests
// that draw skip when the font is not installed.
const QString FontFile = QStringLiteral("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf");

// GTEST_SKIP returns from the function it is expanded in, so the macro must sit directly in a test
// body and not in a helper.
#define REQUIRE_EMOJI_FONT()                                                                                         \
    if (!emojiFontInstalled())                                                                                       \
    GTEST_SKIP() << "the colour emoji font is not installed (scripts/setup installs it)"

// What the ink of a picture looks like: where it lies, whether it is one piece across,
// and how much of it is other than the black a monochrome font's glyph is drawn in.
struct Ink {
    // The union of every inked pixel, left empty when nothing is inked.
    QRect box;
    int pixels = 0;
    // Inked pixels whose brightest channel is at least 96, meaning clearly not black.
    int lit = 0;
    bool gapInside = false; // a transparent column between inked ones
};

// A pixel with alpha below 64 counts as transparent. Colours are unpremultiplied first so a faint
// pixel is judged by its true colour; for example, premultiplied red 50 at alpha 128 becomes about
// 99, which is not yet lit, while red 60 at that alpha becomes about 119 and is lit.
Ink inkOf(const QImage &picture)
{
    Ink ink;
    std::vector<bool> column(size_t(picture.width()), false);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = qUnpremultiply(picture.pixel(x, y));
            if (qAlpha(pixel) < 64)
                continue;
            ink.box |= QRect(x, y, 1, 1);
            column[size_t(x)] = true;
            ++ink.pixels;
            ink.lit += std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)}) >= 96;
        }
    // Only columns inside the box are scanned. An empty picture has a null box whose right edge is
    // left of its left edge, so the loop does not run and gapInside stays false.
    for (int x = ink.box.left(); x <= ink.box.right(); ++x)
        ink.gapInside = ink.gapInside || !column[size_t(x)];
    return ink;
}

// A few dozen emoji, so a test draws two runs and part of a third.
QStringList someEmoji()
{
    QStringList emoji;
    // RunItems * 2 + 5 single code points counted up from U+1F600, so the last five fall into a
    // third run.
    for (char32_t c = 0x1F600; c < 0x1F600 + EmojiPictures::RunItems * 2 + 5; ++c)
        emoji << cp({c});
    return emoji;
}

// Both sides are converted to one format, so a difference of format alone does not count as a
// difference of pixels.
bool samePixels(const QImage &a, const QImage &b)
{
    return a.size() == b.size() && a.convertToFormat(QImage::Format_ARGB32_Premultiplied) ==
                                       b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// A CellPixels square of one colour, the size a cache entry's picture has in these tests.
QImage square(QRgb colour)
{
    QImage picture(CellPixels, CellPixels, QImage::Format_ARGB32_Premultiplied);
    picture.fill(colour);
    return picture;
}

} // namespace

// Each sequence must come out as one centred glyph of colour at 64 pixels. Several glyphs side by
// side would leave a gap or shift the centre, and a monochrome fallback glyph would have too few
// lit pixels.
TEST(EmojiPicture, DrawsASequenceWithSelectorsAsOnePictureOfColour)
{
    REQUIRE_EMOJI_FONT();
    const QString cases[] = {
        cp({0x2764, 0xFE0F}),                          // red heart
        cp({0x1F441, 0xFE0F, 0x200D, 0x1F5E8, 0xFE0F}), // eye in speech bubble
        cp({0x263A, 0xFE0F}),                          // smiling face
        cp({0x0023, 0xFE0F, 0x20E3}),                  // keycap: #
        cp({0x1F3F3, 0xFE0F, 0x200D, 0x1F308}),         // rainbow flag
        cp({0x2764, 0xFE0F, 0x200D, 0x1F525}),          // heart on fire
        cp({0x1F600}),                                 // grinning face, for comparison
    };
    constexpr int Side = 64;
    for (const QString &emoji : cases) {
        const QImage picture = emojiPicture(emoji, Side);
        ASSERT_EQ(picture.size(), QSize(Side, Side)) << emoji.toStdString();
        EXPECT_EQ(picture.format(), QImage::Format_ARGB32_Premultiplied);
        const Ink ink = inkOf(picture);
        // One glyph fills the middle of its box; glyphs side by side would leave it empty,
        // each shown in part at an edge.
        EXPECT_FALSE(ink.gapInside) << emoji.toStdString();
        // The ink's centre must lie within Side / 8 = 8 pixels of the middle, 32, on each axis.
        EXPECT_NEAR(ink.box.center().x(), Side / 2, Side / 8) << emoji.toStdString();
        EXPECT_NEAR(ink.box.center().y(), Side / 2, Side / 8) << emoji.toStdString();
        // At least 32 pixels wide and at least 1024 of the 4096 pixels inked.
        EXPECT_GE(ink.box.width(), Side / 2) << emoji.toStdString();
        EXPECT_GE(ink.pixels, Side * Side / 4) << emoji.toStdString();
        // A glyph from a monochrome font standing in is all black.
        EXPECT_GE(ink.lit, ink.pixels / 10) << emoji.toStdString();
    }
}

TEST(EmojiPicture, FillsItsSideWithTheGlyph)
{
    REQUIRE_EMOJI_FONT();
    // Odd sides and side 1 are included. At side 7 the box must be at least 7 * 8 / 10 = 5 pixels
    // each way, and the centre may be off by up to 1.7.
    for (const int side : {1, 7, 16, 32, 63, 64, 200}) {
        const QImage picture = emojiPicture(cp({0x1F600}), side);
        ASSERT_EQ(picture.size(), QSize(side, side));
        EXPECT_EQ(picture.format(), QImage::Format_ARGB32_Premultiplied);
        const Ink ink = inkOf(picture);
        // The face is round, nearly the whole em box, in the middle.
        EXPECT_GE(ink.box.width(), side * 8 / 10) << side;
        EXPECT_GE(ink.box.height(), side * 8 / 10) << side;
        EXPECT_NEAR(ink.box.center().x(), side / 2.0, side / 10.0 + 1) << side;
    }
    // A side of zero or less gives a null image instead of a picture.
    EXPECT_TRUE(emojiPicture(cp({0x1F600}), 0).isNull());
    EXPECT_TRUE(emojiPicture(cp({0x1F600}), -5).isNull());
}

TEST(EmojiPictures, DrawsOnFirstAskAndReadsTheCacheAfter)
{
    REQUIRE_EMOJI_FONT();
    const QTemporaryDir cache;
    const QStringList emoji = someEmoji();
    // The folder depends on the font file and the cache root; an empty result would mean there is
    // no folder to look in.
    const QString folder = EmojiPictures::cacheFolder(FontFile, cache.path());
    ASSERT_FALSE(folder.isEmpty());
    // Run files are named by picture side and run number; this is run 0.
    const QString firstRun = folder + QStringLiteral("/16px-0.bin");
    {
        // The object lives only in this block, so the folder listing below sees the cache as it is
        // once the object is gone.
        const EmojiPictures pictures(emoji, {}, FontFile, cache.path());
        EXPECT_TRUE(pictures.readyPicture(3).isNull()) << "nothing is drawn before it is asked for";
        // Index 3 and index 0 fall in run 0, while the last index falls in the five-item third
        // run; each picture must match a direct draw.
        for (const int index : {3, 0, int(emoji.size()) - 1})
            EXPECT_TRUE(samePixels(pictures.picture(index), emojiPicture(emoji[index], CellPixels))) << index;
        // Item 5 was never asked for, yet it is ready because asking for any item draws its whole
        // run.
        EXPECT_TRUE(samePixels(pictures.readyPicture(5), emojiPicture(emoji[5], CellPixels)))
            << "a run is drawn whole";
        EXPECT_TRUE(pictures.readyPicture(EmojiPictures::RunItems).isNull()) << "the middle run was never asked for";
        EXPECT_TRUE(pictures.picture(-1).isNull());
        EXPECT_TRUE(pictures.picture(int(emoji.size())).isNull());
    }
    // Only runs 0 and 2 have files, since nothing in run 1 was asked for.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name), (QStringList{QStringLiteral("16px-0.bin"), QStringLiteral("16px-2.bin")}));

    // The next run reads what is cached: a picture put in the cache comes back as it is.
    std::vector<EmojiCacheFile::Entry> entries = EmojiCacheFile::decode(readFile(firstRun), CellPixels);
    ASSERT_EQ(entries.size(), size_t(EmojiPictures::RunItems));
    // Item 1's picture is replaced with a red square, which no drawing of the font could produce,
    // so seeing it back proves it came from the cache.
    entries[1].picture = square(qRgba(255, 0, 0, 255));
    // An entry no item asks for: a run written again would leave it out.
    entries.push_back(EmojiCacheFile::Entry{QStringLiteral("x"), square(qRgba(0, 0, 255, 255))});
    const QByteArray planted = EmojiCacheFile::encode(entries, CellPixels);
    writeFile(firstRun, planted);
    const EmojiPictures again(emoji, {}, FontFile, cache.path());
    EXPECT_TRUE(samePixels(again.picture(1), square(qRgba(255, 0, 0, 255))));
    EXPECT_TRUE(samePixels(again.picture(2), emojiPicture(emoji[2], CellPixels)));
    // The planted file comes back byte for byte, extra entry included, which shows that reading a
    // complete run does not rewrite its file.
    EXPECT_EQ(readFile(firstRun), planted) << "a whole run read is not written again";
}

// Odd indices are hidden. Shown and hidden items are drawn in separate runs, so asking for a shown
// item fills only a run of shown items.
TEST(EmojiPictures, DrawsTheShownApartFromTheHidden)
{
    REQUIRE_EMOJI_FONT();
    const QTemporaryDir cache;
    const QStringList emoji = someEmoji();
    std::vector<bool> hidden;
    for (int i = 0; i < emoji.size(); ++i)
        hidden.push_back(i % 2 == 1);
    const EmojiPictures pictures(emoji, hidden, FontFile, cache.path());
    EXPECT_TRUE(samePixels(pictures.picture(0), emojiPicture(emoji[0], CellPixels)));
    // The shown items sit at even indices, so RunItems of them end at 2 * (RunItems - 1).
    const int lastOfTheRun = 2 * (EmojiPictures::RunItems - 1);
    EXPECT_FALSE(pictures.readyPicture(lastOfTheRun).isNull()) << "the first run of shown items";
    EXPECT_TRUE(pictures.readyPicture(lastOfTheRun + 2).isNull()) << "the next one";
    EXPECT_TRUE(pictures.readyPicture(1).isNull()) << "a hidden neighbour";
    // Asking for hidden item 1 draws the hidden run, which takes in the odd neighbour of the last
    // shown item in the first run.
    EXPECT_TRUE(samePixels(pictures.picture(1), emojiPicture(emoji[1], CellPixels)));
    EXPECT_TRUE(samePixels(pictures.readyPicture(lastOfTheRun + 1), emojiPicture(emoji[lastOfTheRun + 1], CellPixels)));
}

TEST(EmojiPictures, DrawsADamagedEntryAgain)
{
    REQUIRE_EMOJI_FONT();
    const QTemporaryDir cache;
    const QStringList emoji = someEmoji();
    // The file of run 1, which starts at index RunItems.
    const QString file = EmojiPictures::cacheFolder(FontFile, cache.path()) + QStringLiteral("/16px-1.bin");
    // A temporary object asked for the first item of run 1 draws that run and leaves its file
    // behind as the intact reference.
    EmojiPictures(emoji, {}, FontFile, cache.path()).picture(EmojiPictures::RunItems);
    const QByteArray whole = readFile(file);
    // More than 1000 bytes, so the middle byte flipped and the 100 bytes cut below both fall
    // inside real data.
    ASSERT_GT(whole.size(), 1000);

    struct Case {
        const char *name;
        QByteArray bytes;
    };
    QByteArray flipped = whole;
    // One bit, 0x10, of the middle byte is inverted.
    flipped[whole.size() / 2] = char(flipped[whole.size() / 2] ^ 0x10);
    QByteArray otherSide = whole;
    otherSide[8] = 17;
    const Case cases[] = {
        {"a pixel flipped", flipped},
        {"cut short", whole.left(whole.size() - 100)},
        {"empty", QByteArray()},
        {"another side", otherSide},
        {"junk", QByteArray(4096, '\x5a')},
    };
    // Each kind of damage is written over the file before a fresh object reads it. All of run 1
    // must still come out right, and the file must end up identical to the intact one, so
    // redrawing gives the same bytes as the first drawing.
    for (const Case &c : cases) {
        writeFile(file, c.bytes);
        const EmojiPictures pictures(emoji, {}, FontFile, cache.path());
        for (int index = EmojiPictures::RunItems; index < 2 * EmojiPictures::RunItems; ++index)
            ASSERT_TRUE(samePixels(pictures.picture(index), emojiPicture(emoji[index], CellPixels))) << c.name << index;
        EXPECT_EQ(readFile(file), whole) << c.name << ": the run is written again whole";
    }
}

// The cache root is an ordinary file, so no cache folder can be made beneath it. Pictures must
// still be drawn, and the file must be left as it was.
TEST(EmojiPictures, DrawsWithoutACacheItCannotWrite)
{
    REQUIRE_EMOJI_FONT();
    const QTemporaryDir dir;
    const QString notAFolder = dir.filePath(QStringLiteral("cache"));
    writeFile(notAFolder, "a file where the cache folder would go");
    const QStringList emoji = someEmoji();
    // The second font path does not exist, and for a missing font cacheFolder gives an empty
    // string, yet picture still matches a direct draw with the installed font.
    for (const QString &font : {FontFile, dir.filePath(QStringLiteral("no-such-font.ttf"))}) {
        const EmojiPictures pictures(emoji, {}, font, notAFolder);
        EXPECT_TRUE(samePixels(pictures.picture(7), emojiPicture(emoji[7], CellPixels)));
    }
    EXPECT_EQ(readFile(notAFolder), QByteArray("a file where the cache folder would go"));
}

// Needs no emoji font: the folder follows the font file's bytes. Equal bytes give the same folder
// inside the cache root, while one more byte, or the same size with other bytes, gives another. A
// missing font gives an empty string.
TEST(EmojiPictures, KeepsEachStateOfTheFontApart)
{
    const QTemporaryDir dir;
    const QString font = dir.filePath(QStringLiteral("font.ttf"));
    // 100000 bytes of 'a', not a real font; cacheFolder only needs a file to read.
    writeFile(font, QByteArray(100000, 'a'));
    const QString first = EmojiPictures::cacheFolder(font, dir.path());
    EXPECT_TRUE(first.startsWith(dir.path() + QLatin1Char('/')));
    EXPECT_EQ(EmojiPictures::cacheFolder(font, dir.path()), first);
    writeFile(font, QByteArray(100000, 'a') + 'b');
    const QString longer = EmojiPictures::cacheFolder(font, dir.path());
    EXPECT_NE(longer, first);
    writeFile(font, 'b' + QByteArray(100000, 'a'));
    EXPECT_NE(EmojiPictures::cacheFolder(font, dir.path()), longer) << "same size, other bytes";
    EXPECT_EQ(EmojiPictures::cacheFolder(dir.filePath(QStringLiteral("missing.ttf")), dir.path()), QString());
}

// The worker asks from the first index up while this thread asks from the last index down, so both
// want the same runs at the same time near the middle. Every picture must match across the threads
// and match a direct draw.
TEST(EmojiPictures, GivesTheSamePicturesToSeveralThreadsAtOnce)
{
    REQUIRE_EMOJI_FONT();
    const QTemporaryDir cache;
    const QStringList emoji = someEmoji();
    const int count = int(emoji.size());
    const EmojiPictures pictures(emoji, {}, FontFile, cache.path());
    // Sized up front, so each thread writes only its own slots and no reallocation happens while
    // the other thread runs.
    std::vector<QImage> forward(static_cast<size_t>(count));
    std::vector<QImage> backward(static_cast<size_t>(count));
    std::thread worker([&] {
        for (int i = 0; i < count; ++i)
            forward[size_t(i)] = pictures.picture(i);
    });
    for (int i = count - 1; i >= 0; --i) {
        // The result is dropped; the call only has to return while the worker may be drawing.
        pictures.readyPicture(count - 1 - i); // never waits, whatever it gives
        backward[size_t(i)] = pictures.picture(i);
    }
    // Joined before the results are read, so the worker's writes are complete and visible here.
    worker.join();
    for (int i = 0; i < count; ++i) {
        ASSERT_FALSE(forward[size_t(i)].isNull()) << i;
        EXPECT_TRUE(samePixels(forward[size_t(i)], backward[size_t(i)])) << i;
        EXPECT_TRUE(samePixels(forward[size_t(i)], emojiPicture(emoji[i], CellPixels))) << i;
    }
}
