// A picture turned into cells: known answers on small made pictures, the reader's
// failures, and the starting size.
#include "import/PictureCells.h"
#include "import/AutoChoice.h"
#include "import/ImportPreview.h"
#include "import/LightnessStretch.h"
#include "import/PictureBackground.h"
#include "import/PictureFile.h"
#include "model/CellItems.h"
#include "storage/FileError.h"
#include "support/Files.h"
#include "support/ManyCandidates.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <random>
#include <set>

namespace {

const SmileyLooks &builtInLooks()
{
    // This is a function-local static, built once on first use and then shared by every test, so
    // the costly palette looks are prepared only once.
    static const SmileyLooks looks(paletteCandidates(TSmileyPalette()));
    return looks;
}

ImportSettings settingsFor(QSize cells, Matching matching, bool dithering)
{
    // Fields not set here keep their defaults; the table test relies on auto contrast being off.
    ImportSettings settings;
    settings.cells = cells;
    settings.matching = matching;
    settings.dithering = dithering;
    return settings;
}

// A picture of columns x rows flat 16 x 16 blocks, block i of colour colours[i].
QImage flatBlocks(const std::vector<QRgb> &colours, int columns)
{
    // Rows come from integer division, so the colour count should be a multiple of columns.
    // Example: 6 colours in 3 columns give 2 rows, a 48 x 32 picture.
    const int rows = int(colours.size()) / columns;
    QImage picture(columns * CellPixels, rows * CellPixels, QImage::Format_RGB32);
    QPainter painter(&picture);
    for (size_t i = 0; i < colours.size(); ++i)
        painter.fillRect(int(i) % columns * CellPixels, int(i) / columns * CellPixels, CellPixels, CellPixels,
                         QColor::fromRgb(colours[i]));
    return picture;
}

// The smileys whose mean colour is clearly its own: no other slot's (eraser included) is
// within a few steps of 8-bit rounding.
std::vector<SmileyIndex> distinctMeanColours()
{
    const SmileyLooks &looks = builtInLooks();
    std::vector<SmileyIndex> distinct;
    // Only real smileys are candidates, but they are compared against the eraser slot at
    // SmileyCount too.
    for (SmileyIndex i = 0; i < SmileyCount; ++i) {
        bool alone = true;
        for (SmileyIndex j = 0; j <= SmileyCount; ++j)
            alone = alone && (i == j || distanceSquared(looks.meanOklab(i), looks.meanOklab(j)) > 1e-4f);
        if (alone)
            distinct.push_back(i);
    }
    return distinct;
}

struct Way {
    Matching matching;
    bool dithering;
};
// The four ways cover each matching, with and without dithering.
const Way everyWay[] = {
    {Matching::ByColour, false}, {Matching::ByColour, true}, {Matching::ByPicture, false}, {Matching::ByPicture, true}};

} // namespace

TEST(Oklab, MatchesTheSpacesPublishedValues)
{
    struct Case {
        QRgb colour;
        Oklab expected;
    };
    const Case cases[] = {
        {qRgb(255, 255, 255), {1.0f, 0.0f, 0.0f}},
        {qRgb(0, 0, 0), {0.0f, 0.0f, 0.0f}},
        {qRgb(255, 0, 0), {0.62796f, 0.22486f, 0.12585f}},
        {qRgb(0, 255, 0), {0.86644f, -0.23389f, 0.17950f}},
        {qRgb(0, 0, 255), {0.45201f, -0.03246f, -0.31153f}},
    };
    for (const Case &c : cases) {
        const Oklab lab = oklabOf(c.colour);
        // 2e-4 leaves room for float rounding in each coordinate.
        EXPECT_NEAR(lab.L, c.expected.L, 2e-4) << std::hex << c.colour;
        EXPECT_NEAR(lab.a, c.expected.a, 2e-4) << std::hex << c.colour;
        EXPECT_NEAR(lab.b, c.expected.b, 2e-4) << std::hex << c.colour;
    }
}

TEST(PictureCells, FlatSmileyColoursComeBackAsThoseSmileys)
{
    const std::vector<SmileyIndex> smileys = distinctMeanColours();
    // If fewer than 8 smileys stand alone, the test would prove little.
    ASSERT_GE(smileys.size(), 8u) << "the built-in smileys' colours should mostly differ";
    std::vector<QRgb> colours;
    for (SmileyIndex i : smileys)
        colours.push_back(builtInLooks().meanColour(i));
    // All blocks sit in one row, so cell i of the answer must be smileys[i].
    const QImage picture = flatBlocks(colours, int(colours.size()));
    for (bool dithering : {false, true}) {
        const CellArray cells = pictureToCells(
            picture, builtInLooks(), settingsFor({int(smileys.size()), 1}, Matching::ByColour, dithering));
        EXPECT_EQ(cells.cells, smileys) << "dithering " << dithering;
    }
}

TEST(PictureCells, SmileysOwnPicturesComeBackAsThoseSmileysByPicture)
{
    std::vector<SmileyIndex> all(SmileyCount);
    for (int i = 0; i < SmileyCount; ++i)
        all[size_t(i)] = (i * 5) % SmileyCount; // not in palette order
    const QImage picture = builtInLooks().draw(all.data(), 4, 4);
    for (bool dithering : {false, true}) {
        const CellArray cells =
            pictureToCells(picture, builtInLooks(), settingsFor({4, 4}, Matching::ByPicture, dithering));
        EXPECT_EQ(cells.cells, all) << "dithering " << dithering;
    }
}

TEST(PictureCells, ByPictureIsTheSmileyNearestPixelByPixel)
{
    // Grainy colour blocks: their nearest pictures differ from their nearest mean colours.
    QImage picture(6 * CellPixels, 4 * CellPixels, QImage::Format_RGB32);
    // A fixed seed makes the grainy picture the same on every run.
    std::mt19937 random(5);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(int(random() % 256), (x * 5 + int(random() % 64)) % 256, (y * 9) % 256));
    const SmileyLooks &looks = builtInLooks();
    ImportSettings settings = settingsFor({6, 4}, Matching::ByPicture, false);
    // The eraser becomes a candidate, which is why the brute-force loop below runs up to and
    // including SmileyCount.
    settings.allowed.set(EmptyCell, true);
    // The picture is prepared separately so its scaled pixels can be read below.
    const PreparedPicture prepared(picture, settings.cells, Matching::ByPicture, looks);
    const CellArray cells = matchCells(prepared, looks, settings);

    // The plain way: the summed squared OKLab distance of the 256 pixels to every slot's.
    int differFromColour = 0;
    const CellArray byColour = pictureToCells(picture, looks, settingsFor({6, 4}, Matching::ByColour, false));
    // There are 24 cells in 6 columns: cell % 6 is the column and cell / 6 the row.
    for (int cell = 0; cell < 24; ++cell) {
        std::vector<double> distances;
        for (SmileyIndex s = 0; s <= SmileyCount; ++s) {
            double sum = 0;
            for (int p = 0; p < CellPixels * CellPixels; ++p) {
                const Oklab mine = oklabOf(prepared.scaled().pixel(cell % 6 * CellPixels + p % CellPixels,
                                                                   cell / 6 * CellPixels + p / CellPixels));
                // Each slot stores three floats per pixel, L, a and b, row by row, for 256 pixels.
                const float *theirs = looks.pixels(s) + 3 * p;
                sum += distanceSquared(mine, Oklab{theirs[0], theirs[1], theirs[2]});
            }
            distances.push_back(sum);
        }
        const auto nearest = std::min_element(distances.begin(), distances.end()) - distances.begin();
        // Distances are compared instead of indices, so two slots with equal pictures may swap.
        EXPECT_NEAR(distances[size_t(cells.cells[size_t(cell)])], distances[size_t(nearest)], 1e-3) << "cell " << cell;
        differFromColour += cells.cells[size_t(cell)] != byColour.cells[size_t(cell)];
    }
    EXPECT_GT(differFromColour, 0) << "the picture does not tell the two matchings apart";
}

TEST(PictureCells, DitheringAFlatMidColourAlternatesTheTwoAllowed)
{
    const SmileyLooks &looks = builtInLooks();
    const std::vector<SmileyIndex> smileys = distinctMeanColours();
    // The pair whose mean colours lie furthest apart, and a flat colour halfway.
    SmileyIndex a = smileys[0], b = smileys[1];
    for (SmileyIndex i : smileys)
        for (SmileyIndex j : smileys)
            if (distanceSquared(looks.meanOklab(i), looks.meanOklab(j)) > distanceSquared(looks.meanOklab(a), looks.meanOklab(b)))
                a = i, b = j;
    const QRgb ca = looks.meanColour(a), cb = looks.meanColour(b);
    // The midpoint is the per-channel average of the sRGB bytes, not a perceptual midpoint.
    const QRgb mid = qRgb((qRed(ca) + qRed(cb)) / 2, (qGreen(ca) + qGreen(cb)) / 2, (qBlue(ca) + qBlue(cb)) / 2);
    QImage picture(20 * CellPixels, 10 * CellPixels, QImage::Format_RGB32);
    picture.fill(mid);

    for (const Way &way : everyWay) {
        ImportSettings settings = settingsFor({20, 10}, way.matching, way.dithering);
        // Only a and b are allowed, and the empty cell is not.
        settings.allowed = AllowedSmileys::none();
        settings.allowed.set(a, true);
        settings.allowed.set(b, true);
        const CellArray cells = pictureToCells(picture, looks, settings);
        std::map<SmileyIndex, int> counts;
        int longestRun = 0;
        for (int y = 0; y < 10; ++y)
            for (int x = 0, run = 0; x < 20; ++x) {
                ++counts[cells.at(x, y)];
                // A run restarts at 1 at the start of each row and after any change; three equal
                // cells in a row give 3.
                run = x > 0 && cells.at(x, y) == cells.at(x - 1, y) ? run + 1 : 1;
                longestRun = std::max(longestRun, run);
            }
        SCOPED_TRACE(testing::Message() << "by picture " << (way.matching == Matching::ByPicture) << ", dithering "
                                        << way.dithering << ", smileys " << a << " and " << b);
        // Undithered, a flat picture gives the same answer in every cell; dithered, it must use
        // both.
        EXPECT_EQ(counts.size(), way.dithering ? 2u : 1u);
        if (way.dithering) {
            // Each of the 200 cells' two smileys must take at least 60.
            EXPECT_GE(counts[a], 60);
            EXPECT_GE(counts[b], 60);
            // By colour the two alternate; by picture a smooth smiley is nearer a flat
            // block, so the first row, which only error from the left reaches, may stay one.
            if (way.matching == Matching::ByColour) {
                EXPECT_LE(longestRun, 3);
            }
        }
    }
}

// What a flat picture of colour becomes at cells, the same everywhere.
std::vector<SmileyIndex> flatAnswer(QRgb colour, QSize cells, const ImportSettings &settings)
{
    // QSize times an int scales both sides, so 3 x 2 cells give a 48 x 32 picture.
    QImage flat(cells * CellPixels, QImage::Format_RGB32);
    flat.fill(colour);
    ImportSettings flatSettings = settings;
    flatSettings.cells = cells;
    return pictureToCells(flat, builtInLooks(), flatSettings).cells;
}

TEST(PictureCells, TransparentPixelsCountAsWhite)
{
    // Left half clear, right half a smiley's colour at half opacity, a quarter opaque.
    const QRgb colour = builtInLooks().meanColour(distinctMeanColours().front());
    QImage picture(4 * CellPixels, 2 * CellPixels, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    // Columns 2 and 3 are the colour at alpha 128, and cell (3, 0) is then painted opaque.
    QPainter(&picture).fillRect(2 * CellPixels, 0, 2 * CellPixels, 2 * CellPixels,
                                QColor(qRed(colour), qGreen(colour), qBlue(colour), 128));
    QPainter(&picture).fillRect(3 * CellPixels, 0, CellPixels, CellPixels, QColor::fromRgb(colour));
    QImage overWhite(picture.size(), QImage::Format_RGB32);
    overWhite.fill(Qt::white);
    // overWhite is the same picture composited over white, which is what transparency should read
    // as.
    QPainter(&overWhite).drawImage(0, 0, picture);

    for (const Way &way : everyWay) {
        ImportSettings settings = settingsFor({4, 2}, way.matching, way.dithering);
        settings.allowed.set(EmptyCell, true);
        const CellArray cells = pictureToCells(picture, builtInLooks(), settings);
        // Equal cells from both pictures show that transparent pixels are treated exactly as white
        // beneath them.
        EXPECT_EQ(cells.cells, pictureToCells(overWhite, builtInLooks(), settings).cells);
        EXPECT_EQ(cells.at(0, 0), EmptyCell) << "white is the eraser's own picture";
        // The opaque cell must match what a flat block of its colour gives.
        EXPECT_EQ(cells.at(3, 0), flatAnswer(colour, {1, 1}, settings)[0]);
    }
}

TEST(PictureCells, CandidatesOfAnySetAreSeenOverThePostsBackground)
{
    // Two items of another set: a red disc on a clear ground, and a blue square smaller
    // than a cell, so that the rest of its cell shows the post.
    QImage disc(CellPixels, CellPixels, QImage::Format_ARGB32);
    disc.fill(Qt::transparent);
    QPainter painter(&disc);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::red);
    painter.drawEllipse(2, 2, 12, 12);
    painter.end();
    QImage square(12, 12, QImage::Format_ARGB32);
    square.fill(qRgb(20, 40, 200));
    // Item values start at ItemValueBase, so they cannot collide with built-in slot numbers.
    const SmileyIndex discValue = ItemValueBase + 7, squareValue = ItemValueBase + 1234;
    const ImportCandidates candidates{{discValue, disc, "disc", "shapes", 0}, {squareValue, square, "square", "shapes", 1}};
    const std::vector<SmileyIndex> values{discValue, squareValue, EmptyCell, squareValue, discValue};
    for (const QRgb background : {qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(30, 160, 40)}) {
        // The looks are built over the post's background, which shows through wherever a picture
        // is clear.
        const SmileyLooks looks(candidates, background);
        SCOPED_TRACE(testing::Message() << "background " << std::hex << background);
        ASSERT_EQ(looks.count(), 3) << "the empty cell joins them";
        EXPECT_EQ(looks.value(2), EmptyCell);
        // (0, 0) lies outside the ellipse drawn from 2 to 13.
        EXPECT_EQ(looks.picture(0).pixel(0, 0), background) << "a clear corner shows the post";
        EXPECT_EQ(looks.picture(0).pixel(8, 8), qRgb(255, 0, 0));
        // (13, 13) lies outside the 12 x 12 square as the looks place it in its cell.
        EXPECT_EQ(looks.picture(1).pixel(13, 13), background);
        EXPECT_EQ(looks.picture(2).pixel(5, 5), background);
        // The empty cell is drawn entirely in the background colour, so its mean is that colour.
        EXPECT_EQ(looks.meanColour(2), background);
        // Cells drawn as a post shows them come back as the same items, either way.
        const QImage drawn = looks.draw(values.data(), int(values.size()), 1);
        for (const Matching matching : {Matching::ByColour, Matching::ByPicture}) {
            ImportSettings settings = settingsFor({int(values.size()), 1}, matching, false);
            settings.allowed.set(EmptyCell, true);
            EXPECT_EQ(pictureToCells(drawn, looks, settings).cells, values);
        }
    }
}

TEST(PictureCells, TinyAndExtremePicturesScaleToTheCells)
{
    const SmileyIndex first = distinctMeanColours().front();
    const SmileyIndex last = distinctMeanColours().back();
    const QRgb left = builtInLooks().meanColour(first);
    const QRgb right = builtInLooks().meanColour(last);
    QImage dot(1, 1, QImage::Format_RGB32);
    dot.fill(left);
    QImage wide(20000, 10, QImage::Format_RGB32);
    wide.fill(left);
    QPainter(&wide).fillRect(10000, 0, 10000, 10, QColor::fromRgb(right));

    for (const Way &way : everyWay) {
        const ImportSettings settings = settingsFor({3, 2}, way.matching, way.dithering);
        // A 1 x 1 picture scaled to 3 x 2 cells is flat, so it has to give the flat answer.
        EXPECT_EQ(pictureToCells(dot, builtInLooks(), settings).cells, flatAnswer(left, {3, 2}, settings));

        const QSize size = defaultCellSize(wide.size(), {0, 0});
        // 20000 x 10 at 40 columns would be 0.02 rows, and one row is the least allowed.
        ASSERT_EQ(size, QSize(40, 1));
        const CellArray fromWide = pictureToCells(wide, builtInLooks(), settingsFor(size, way.matching, way.dithering));
        ASSERT_EQ(fromWide.cells.size(), 40u);
        // The ends of the wide picture are pure left and right colours, so the first and last
        // cells take their flat answers.
        EXPECT_EQ(fromWide.at(0, 0), flatAnswer(left, {1, 1}, settings)[0]);
        EXPECT_EQ(fromWide.at(39, 0), flatAnswer(right, {1, 1}, settings)[0]);
    }
    // By colour the answers are the smileys themselves.
    EXPECT_EQ(flatAnswer(left, {1, 1}, settingsFor({1, 1}, Matching::ByColour, false))[0], first);
    EXPECT_EQ(flatAnswer(right, {1, 1}, settingsFor({1, 1}, Matching::ByColour, false))[0], last);
}

TEST(PictureCells, NothingAllowedLeavesEveryCellEmpty)
{
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::black);
    ImportSettings settings = settingsFor({2, 2}, Matching::ByColour, true);
    settings.allowed = AllowedSmileys::none();
    // Every cell is empty even though the eraser is not allowed either.
    EXPECT_EQ(pictureToCells(picture, builtInLooks(), settings).cells, std::vector<SmileyIndex>(4, EmptyCell));
}

TEST(PictureCells, PlacedCellsAreClippedAtTheGridsEdges)
{
    const CellArray cells{{3, 2}, {0, 1, 2, 3, 4, 5}};
    struct Case {
        QPoint topLeft;
        std::vector<std::pair<int, SmileyIndex>> expected; // storage index, value
    };
    // Storage index is y * 100 + x. From (98, 99) only x 98 and 99 of row 99 fit; from (99, 0)
    // only column 99, keeping values 0 and 3.
    const Case cases[] = {
        {{0, 0}, {{0, 0}, {1, 1}, {2, 2}, {100, 3}, {101, 4}, {102, 5}}},
        {{98, 99}, {{9998, 0}, {9999, 1}}},
        {{99, 0}, {{99, 0}, {199, 3}}},
        {{100, 0}, {}},
    };
    for (const Case &c : cases) {
        std::vector<std::pair<int, SmileyIndex>> placed;
        for (const CellValue &cell : placedCells(cells, c.topLeft))
            placed.emplace_back(cell.index, cell.value);
        EXPECT_EQ(placed, c.expected) << c.topLeft.x() << "," << c.topLeft.y();
    }
}

TEST(PictureCells, DefaultSizeIsTheLargestThatFitsFromTheTopLeftCell)
{
    struct Case {
        QSize picture;
        QPoint topLeft;
        QSize expected;
    };
    const Case cases[] = {
        {{400, 300}, {0, 0}, {40, 30}},   // at most 40 wide
        {{300, 400}, {0, 0}, {40, 53}},   // tall pictures too
        {{400, 300}, {80, 0}, {20, 15}},  // 20 columns left
        {{100, 1000}, {0, 0}, {10, 100}}, // the height limits
        {{400, 300}, {0, 90}, {13, 10}},  // 10 rows left
        {{400, 300}, {99, 99}, {1, 1}},
        {{1, 20000}, {0, 0}, {1, 100}},   // never below one cell
    };
    for (const Case &c : cases)
        EXPECT_EQ(defaultCellSize(c.picture, c.topLeft), c.expected)
            << c.picture.width() << "x" << c.picture.height() << " from " << c.topLeft.x() << "," << c.topLeft.y();
}

TEST(PictureCells, KeptAspectIsTheNearestWholeNumberWhicheverSideIsTyped)
{
    struct Case {
        QSize picture;
        int side;
        bool byHeight;
        QSize expected;
    };
    const Case cases[] = {
        {{512, 600}, 85, false, {85, 100}},  // 99.6 rounds to 100
        {{512, 600}, 90, false, {85, 100}},  // 105 rows cannot be: the width gives way
        {{512, 600}, 100, true, {85, 100}},
        {{512, 600}, 40, false, {40, 47}},   // 46.9
        {{600, 512}, 90, true, {100, 85}},   // the same, lying down
        {{400, 300}, 100, false, {100, 75}},
        {{400, 300}, 75, true, {100, 75}},
        {{400, 301}, 100, false, {100, 75}}, // 75.25
        {{20000, 1}, 30, false, {30, 1}},    // never below one cell
        {{1, 20000}, 50, false, {1, 100}},
        {{300, 300}, 100, true, {100, 100}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(keptAspectSize(c.picture, c.side, c.byHeight), c.expected)
            << c.picture.width() << "x" << c.picture.height() << ", " << c.side << (c.byHeight ? " rows" : " columns");
}

TEST(ReadPicture, ReadsTheCommonFormats)
{
    QTemporaryDir dir;
    QImage picture(24, 10, QImage::Format_RGB32);
    picture.fill(qRgb(200, 40, 40));
    for (const char *format : {"png", "jpg", "bmp", "webp"}) {
        const QString path = dir.filePath(QStringLiteral("picture.") + QLatin1String(format));
        // A write fails when the format's image plugin is missing, so the message names the
        // plugin.
        ASSERT_TRUE(QImageWriter(path, format).write(picture)) << format << " needs its Qt image plugin";
        const QImage read = readPicture(path);
        EXPECT_EQ(read.size(), picture.size()) << format;
        // JPEG and WebP are lossy, so red may be off by up to 8.
        EXPECT_NEAR(qRed(read.pixel(5, 5)), 200, 8) << format;
    }
}

TEST(ReadPicture, DecodesAHugePhotoSmallerInItsAspect)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("huge.jpg"));
    QImage huge(8400, 4200, QImage::Format_Grayscale8);
    huge.fill(90);
    // Quality 20 keeps the saved file small.
    ASSERT_TRUE(huge.save(path, "JPEG", 20));
    const QImage read = readPicture(path);
    // The 2 : 1 aspect is kept, with the shorter side at LargestScaledSide.
    EXPECT_EQ(read.size(), QSize(2 * LargestScaledSide, LargestScaledSide));
}

TEST(ReadPicture, AnUnreadableFileNamesTheFileAndTheReason)
{
    QTemporaryDir dir;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // A real 64 x 64 PNG is kept in memory, so half of it is a file whose start is valid but which
    // is cut off.
    QImage(64, 64, QImage::Format_RGB32).save(&buffer, "PNG");
    struct Case {
        const char *name;
        QByteArray bytes;
        bool exists;
    };
    const Case cases[] = {
        {"missing.png", {}, false},
        {"empty.png", {}, true},
        {"text.jpg", "not a picture at all", true},
        {"cut.png", png.left(png.size() / 2), true},
    };
    for (const Case &c : cases) {
        const QString path = dir.filePath(QLatin1String(c.name));
        // missing.png is never written, and empty.png is written with no bytes.
        if (c.exists)
            writeFile(path, c.bytes);
        try {
            readPicture(path);
            // Reaching this line means readPicture returned instead of throwing FileError.
            ADD_FAILURE() << c.name << " was read";
        } catch (const FileError &error) {
            // The message must start with the absolute path, even though the path given was built
            // from the temporary folder.
            const QString start = QStringLiteral("Cannot read picture \"%1\". ").arg(QFileInfo(path).absoluteFilePath());
            EXPECT_TRUE(error.text().startsWith(start)) << error.text().toStdString();
            // More than three characters must follow, so that a real reason is given after the
            // prefix.
            EXPECT_GT(error.text().size(), start.size() + 3) << c.name << ": a reason follows";
        }
    }
}
// The cells today's conversion gives for a table of made pictures and settings.
namespace {

// Pictures from arithmetic and a fixed random sequence only, so they are the same on
// every machine.
QImage madePicture(int kind)
{
    // Each kind has its own seed, 11 + kind, so every picture is repeatable and different from the
    // others.
    std::mt19937 random(unsigned(11 + kind));
    // Kind 2 is tall at 150 x 230; the others are 210 x 140.
    const QSize size = kind == 2 ? QSize(150, 230) : QSize(210, 140);
    QImage picture(size, kind == 3 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            // Grain runs from -10 to 10, and c clamps each channel plus grain to 0..255.
            const int grain = int(random() % 21) - 10;
            const auto c = [&](int v) { return std::clamp(v + grain, 0, 255); };
            switch (kind) {
            case 0: // a dark gradient
                picture.setPixel(x, y, qRgb(c(x / 5), c(y / 4 + 10), c((x + y) / 8 + 20)));
                break;
            case 1: // colour bands across a light ground
                picture.setPixel(x, y, qRgb(c(120 + (x * 7) % 130), c(200 - (y * 3) % 160), c((x * y / 40) % 250)));
                break;
            case 2: // a checker of strong colours under grain
                picture.setPixel(x, y, (x / 23 + y / 17) % 2 ? qRgb(c(230), c(40), c(30)) : qRgb(c(20), c(60), c(200)));
                break;
            default: // a disc on a clear ground
                // This is a disc of radius 60 around (105, 70). Outside it, alpha is (x * 3) % 90,
                // from 0 to 87, so the ground ranges from clear to faint.
                const int dx = x - 105, dy = y - 70;
                picture.setPixel(x, y, dx * dx + dy * dy < 60 * 60 ? qRgba(c(200), c(150), c(40), 255)
                                                                   : qRgba(0, 0, 0, (x * 3) % 90));
            }
        }
    return picture;
}

} // namespace

TEST(PictureCells, WithoutAutoContrastTheCellsAreAsBefore)
{
    // What the conversion gave before auto contrast and the background came, by kind of
    // picture and way, in the order of the loops below; slots as 0..9, a..f, g (empty).
    // Dithered, as since the error in hue is carried on only in part.
    const char *const before[] = {
        "111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111",
        "111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111",
        "111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111",
        "111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111",
        "6666666666666888888882222211111111111ff8888222ffff28888222fff8c881821fff11111f1111ff1111ff1ee37b3e33b3ee822ff88ff282f",
        "66666666e66668888888822222111111111111f8188122ffff2188822ffff88881181fff1811ff1111f11111f116e37f3633b79e821ff881f281f",
        "666666666666669c66666cccb79cccccfffffbb9999a7bbbbbba66677bbbb6666cccfbbbfccfbb88ffbbf4fffbf6677b7677b766ccbbb66bbfcbb",
        "666666666666669cce69cccccb81c1818f1ffff999999b1bbb1998c8fffbfccc9c181ffff181ff111f1f111f1ff667bb666bbbc6ccfffc8fffcff",
        "111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111",
        "111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111",
        "ffffcffcfcffcfffffffffffffffffffffffbffbffffffffffffff9ff9ff9ffffff9ff9fcffcffcffffffffffbffffffffffffffffff",
        "fff1ff1c181111111f111111111f11f11f11111111111f11f1111f91111111111111f11fc11c1111111f11111ff11111f11111111111",
        "g555557555557g5550ccce5557g554ccccc0557g55ccccccc757g55ccccccc757g55ccccccc757g554ccccc0557g5556ccc95557g555577555557",
        "g75555755555555g539cce55g7g753cccccd557g759cc8ccc7g7555ec8c888357g7g88c8c8c7g7g754c888ce7575555ecc8c55g7g7g7553555557",
        "ggggggggggggggggg56665ggggggg5566665gggggg6666666gggggg66666665ggggg6666666gggggg5666565ggggggg56655ggggggggggggggggg",
        "g5ggg55g5g5g5g5gbc9999gbgbgbg99999965gbg559999999bgbgbg9999999bgbg559999999bgbg5g99999995gbgbgb999995bg5g555gb55bg5gb",
    };
    // The entries are taken in loop order, kind by kind with the four ways inside, so entry kind *
    // 4 + way is compared.
    const char *const *expected = before;
    for (int kind = 0; kind < 4; ++kind)
        for (const Way &way : everyWay) {
            // Odd kinds use 13 x 9 cells, giving 117 characters; even kinds use 9 x 12, giving
            // 108.
            ImportSettings settings = settingsFor(kind % 2 ? QSize(13, 9) : QSize(9, 12), way.matching, way.dithering);
            // The empty cell is allowed only for kinds 2 and 3, the ones with a 'g' in their
            // strings.
            settings.allowed.set(EmptyCell, kind >= 2);
            // Kind 0 forbids slot 0, and each later kind forbids a slot five further on.
            settings.allowed.set((kind * 5) % SmileyCount, false);
            // If auto contrast were on by default, the table would not describe the plain path.
            ASSERT_FALSE(settings.autoContrast);
            std::string text;
            for (SmileyIndex s : pictureToCells(madePicture(kind), builtInLooks(), settings).cells)
                text += "0123456789abcdefg"[s];
            EXPECT_EQ(text, *expected++) << "picture " << kind << ", by picture " << (way.matching == Matching::ByPicture)
                                         << ", dithering " << way.dithering;
        }
}

TEST(PictureCells, ACancelledConversionStopsWithNoCells)
{
    QImage picture(40 * CellPixels, 30 * CellPixels, QImage::Format_RGB32);
    picture.fill(qRgb(90, 120, 60));
    // The flag is already set before any work starts.
    const std::atomic<bool> cancelled{true};
    for (const Way &way : everyWay) {
        const ImportSettings settings = settingsFor({40, 30}, way.matching, way.dithering);
        const PreparedPicture stopped(picture, settings.cells, way.matching, builtInLooks(), false, &cancelled);
        EXPECT_EQ(stopped.complete(), way.matching == Matching::ByColour) << "by colour has no rows to stop at";
        const PreparedPicture prepared(picture, settings.cells, way.matching, builtInLooks());
        // A cancelled match returns no result instead of a partial one.
        EXPECT_FALSE(matchCells(prepared, builtInLooks(), settings, cancelled));
        const std::atomic<bool> running{false};
        // A flag that stays false has to give exactly what the overload without one gives.
        EXPECT_EQ(matchCells(prepared, builtInLooks(), settings, running)->cells,
                  matchCells(prepared, builtInLooks(), settings).cells);
    }
}

TEST(LightnessStretch, PlacesTheMedianAtTheSmileysMiddleSqueezesAWideOneAndStretchesAFlatOne)
{
    struct Case {
        const char *picture;
        float low, median, high;                       // the picture's percentiles
        float expectedLow, expectedMedian, expectedHigh; // where they land on smileys 0.7..0.9
    };
    const Case cases[] = {
        // Wider than the smileys, within three times: kept, the median at their middle.
        {"dark", 0.0f, 0.2f, 0.5f, 0.6f, 0.8f, 1.1f},
        {"light", 0.5f, 0.9f, 1.0f, 0.4f, 0.8f, 0.9f},
        // Wider still: squeezed to three times their range (gain 0.6 / 0.85), the median
        // at the middle.
        {"wide", 0.1f, 0.5f, 0.95f, 0.5176f, 0.8f, 1.1176f},
        // The median at the middle would leave the smileys' darkest uncovered: moved only so far.
        {"wide, its median low", 0.1f, 0.12f, 0.35f, 0.7f, 0.72f, 0.95f},
        // Flatter than the smileys: stretched as far as four times, where it lies.
        {"flat", 0.2f, 0.21f, 0.22f, 0.702f, 0.742f, 0.782f},
        {"the smileys' own", 0.7f, 0.75f, 0.9f, 0.7f, 0.75f, 0.9f},
        {"the smileys' own and a little", 0.7f, 0.75f, 0.902f, 0.7f, 0.75f, 0.902f},
        {"white", 1.0f, 1.0f, 1.0f, 0.9f, 0.9f, 0.9f},
        {"black", 0.0f, 0.0f, 0.0f, 0.7f, 0.7f, 0.7f},
    };
    for (const Case &c : cases) {
        const LightnessStretch stretch = lightnessStretch(c.low, c.median, c.high, 0.7f, 0.9f);
        SCOPED_TRACE(c.picture);
        // Whatever the case, the gain never goes above MaxContrastGain.
        EXPECT_LE(stretch.gain, MaxContrastGain);
        EXPECT_NEAR(stretch(c.low), c.expectedLow, 1e-3);
        EXPECT_NEAR(stretch(c.median), c.expectedMedian, 1e-3);
        EXPECT_NEAR(stretch(c.high), c.expectedHigh, 1e-3);
    }
    const Oklab colour{0.5f, 0.1f, -0.05f};
    // The stretch moves only L, so a and b pass through unchanged.
    EXPECT_FLOAT_EQ(lightnessStretch(0.1f, 0.3f, 0.5f, 0.7f, 0.9f)(colour).a, 0.1f) << "chroma is kept";
    EXPECT_FLOAT_EQ(lightnessStretch(0.1f, 0.3f, 0.5f, 0.7f, 0.9f)(colour).b, -0.05f);
}

// The mean lightness of the smileys over cells, as the eye sees them from afar, and how
// many slots occur.
std::pair<float, size_t> lightnessAndVariety(const CellArray &cells)
{
    float sum = 0;
    std::map<SmileyIndex, int> used;
    for (const SmileyIndex s : cells.cells) {
        // Linear-light means are used, which is how the cells look when averaged from afar.
        sum += builtInLooks().linearMeanOklab(s).L;
        ++used[s];
    }
    // The second value is the number of distinct slots used.
    return {sum / float(cells.cells.size()), used.size()};
}

TEST(PictureCells, AutoContrastLiftsADarkPictureOntoTheSmileysRange)
{
    // A dark grey-blue ramp, left to right: lightness about 0.1 to 0.35.
    QImage dark(24 * CellPixels, 8 * CellPixels, QImage::Format_RGB32);
    for (int y = 0; y < dark.height(); ++y)
        for (int x = 0; x < dark.width(); ++x) {
            // v runs from 5 to 64 across the width, with blue 12 above it, giving a faint blue
            // tint.
            const int v = 5 + x * 60 / dark.width();
            dark.setPixel(x, y, qRgb(v, v + 4, v + 12));
        }
    for (const Way &way : everyWay) {
        // The range is the lightness of every allowed candidate, measured by colour.
        const LightnessRange range =
            allowedLightness(builtInLooks(), allowedCandidates(builtInLooks(), AllowedSmileys()), Matching::ByColour);
        ImportSettings settings = settingsFor({24, 8}, way.matching, way.dithering);
        // The same settings are run first without auto contrast, giving the baseline it must beat.
        const auto [plainLightness, plainVariety] =
            lightnessAndVariety(pictureToCells(dark, builtInLooks(), settings));
        settings.autoContrast = true;
        const auto [lightness, variety] =
            lightnessAndVariety(pictureToCells(dark, builtInLooks(), settings));
        SCOPED_TRACE(testing::Message() << "by picture " << (way.matching == Matching::ByPicture) << ", dithering "
                                        << way.dithering);
        EXPECT_GE(variety, 3u);
        EXPECT_GT(variety, plainVariety);
        EXPECT_GT(lightness, range.low);
        EXPECT_LT(lightness, range.high);
        // By colour the ramp lands in the middle of the range; by picture a flat block is
        // nearest the smoothest smileys, which are light, with or without the stretch.
        if (way.matching == Matching::ByColour) {
            const float quarter = (range.high - range.low) / 4;
            // By colour, the lift must exceed a quarter of the range above the plain result.
            EXPECT_GT(lightness, plainLightness + quarter);
            EXPECT_GT(lightness, range.low + quarter);
            EXPECT_LT(lightness, range.high - quarter);
        }
    }
}

TEST(PictureCells, TheBackgroundIsTheChosenSlotAndTheLightBorderJoinsIt)
{
    // White with a black ring around a white middle; the top-left quarter clear.
    QImage picture(12 * CellPixels, 12 * CellPixels, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        // The ring covers cells 3 to 9, the white middle cells 5 to 7.
        painter.drawRect(3 * CellPixels, 3 * CellPixels, 7 * CellPixels, 7 * CellPixels);
        painter.setBrush(Qt::white);
        painter.drawRect(5 * CellPixels, 5 * CellPixels, 3 * CellPixels, 3 * CellPixels);
        // With Source composition the transparent fill replaces the pixels instead of blending
        // over white, so the corner is really clear.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(0, 0, 2 * CellPixels, 2 * CellPixels, Qt::transparent);
    }
    const SmileyIndex chosen = distinctMeanColours().front();
    const auto inCorner = [](int x, int y) { return x < 2 && y < 2; };
    // This covers cells of the white border outside the ring; the white middle it encloses is not
    // included.
    const auto outsideRing = [](int x, int y) { return x < 3 || x > 9 || y < 3 || y > 9; };
    for (const Way &way : everyWay) {
        // Undithered, the background changes no other cell; dithered, it carries no
        // error on, so other cells may change, but none becomes the background.
        ImportSettings settings = settingsFor({12, 12}, way.matching, way.dithering);
        settings.allowed.set(EmptyCell, true);
        // The chosen slot is forbidden to matching, so wherever it appears it came from the
        // background.
        settings.allowed.set(chosen, false); // the background need not be among those matched
        const CellArray plain = pictureToCells(picture, builtInLooks(), settings);
        settings.background = chosen;
        const CellArray clear = pictureToCells(picture, builtInLooks(), settings);
        settings.lightBackground = true;
        const CellArray light = pictureToCells(picture, builtInLooks(), settings);
        SCOPED_TRACE(testing::Message() << "by picture " << (way.matching == Matching::ByPicture) << ", dithering "
                                        << way.dithering);
        EXPECT_EQ(plain.at(6, 6), EmptyCell);
        // Without a background, white in the middle and in the border both become the eraser,
        // whose picture is white.
        EXPECT_EQ(plain.at(11, 11), EmptyCell);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) {
                // Only the clear corner takes the background.
                EXPECT_EQ(clear.at(x, y) == chosen, inCorner(x, y)) << x << "," << y;
                // With the light border on, every border cell joins the background, while the
                // enclosed white middle is still matched.
                EXPECT_EQ(light.at(x, y) == chosen, outsideRing(x, y)) << x << "," << y;
                if (!way.dithering) {
                    EXPECT_EQ(clear.at(x, y), inCorner(x, y) ? chosen : plain.at(x, y)) << x << "," << y;
                    EXPECT_EQ(light.at(x, y), outsideRing(x, y) ? chosen : plain.at(x, y)) << x << "," << y;
                }
            }
    }
}

TEST(PictureCells, TheDefaultBackgroundIsTheCurrentSmileyWhenLight)
{
    const SmileyLooks &looks = builtInLooks();
    int light = 0;
    for (SmileyIndex s = 0; s < SmileyCount; ++s) {
        // A smiley counts as light when its linear mean lightness reaches LightSmiley.
        const bool isLight = looks.linearMeanOklab(s).L >= LightSmiley;
        light += isLight;
        EXPECT_EQ(defaultBackground(looks, s), isLight ? s : EmptyCell) << s;
    }
    EXPECT_GT(light, 0) << "some built-in smiley should pass for white";
    EXPECT_LT(light, SmileyCount);
    // Passing the empty slot itself gives the empty cell.
    EXPECT_EQ(defaultBackground(looks, EmptyCell), EmptyCell);
}

TEST(PictureCells, AutoContrastChangesTheCellsOfAPictureWiderThanTheSmileysEitherWay)
{
    // Black to white, left to right: far more than the sixteen span.
    QImage ramp(24 * CellPixels, 6 * CellPixels, QImage::Format_RGB32);
    for (int y = 0; y < ramp.height(); ++y)
        for (int x = 0; x < ramp.width(); ++x) {
            // Dividing by width - 1 makes the last pixel exactly 255.
            const int v = x * 255 / (ramp.width() - 1);
            ramp.setPixel(x, y, qRgb(v, v, v));
        }
    for (const Matching matching : {Matching::ByColour, Matching::ByPicture}) {
        ImportSettings settings = settingsFor({24, 6}, matching, false);
        const CellArray plain = pictureToCells(ramp, builtInLooks(), settings);
        settings.autoContrast = true;
        const CellArray contrast = pictureToCells(ramp, builtInLooks(), settings);
        SCOPED_TRACE(matching == Matching::ByPicture ? "by picture" : "by colour");
        // On a picture this wide, auto contrast has to change at least one cell, whichever
        // matching is used.
        EXPECT_NE(contrast.cells, plain.cells);
    }
}

namespace {

// sRGB of a linear channel, 0..1.
int srgbOf(float linear)
{
    // This is the standard sRGB encoding: linear below 0.0031308, then a 1/2.4 power curve,
    // rounded and clamped to a byte.
    const double c = linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(double(linear), 1 / 2.4) - 0.055;
    return std::clamp(int(std::lround(255 * c)), 0, 255);
}

} // namespace

TEST(PictureCells, FlatBlocksOfTheSmileysOwnColoursComeBackAsThemWithAutoContrast)
{
    // By colour with auto contrast a cell is compared with the smileys' linear-light means:
    // blocks of exactly those colours span the smileys' range, so they are not moved.
    const SmileyLooks &looks = builtInLooks();
    std::vector<QRgb> colours;
    std::vector<SmileyIndex> expected;
    for (SmileyIndex s = 0; s < SmileyCount; ++s) {
        double r = 0, g = 0, b = 0;
        for (int y = 0; y < CellPixels; ++y)
            for (int x = 0; x < CellPixels; ++x) {
                const QRgb pixel = looks.picture(s).pixel(x, y);
                // Each channel is averaged in linear light over the 256 pixels.
                r += linearOf(qRed(pixel)) / (CellPixels * CellPixels);
                g += linearOf(qGreen(pixel)) / (CellPixels * CellPixels);
                b += linearOf(qBlue(pixel)) / (CellPixels * CellPixels);
            }
        // The block colour is that linear mean encoded back to sRGB.
        colours.push_back(qRgb(srgbOf(float(r)), srgbOf(float(g)), srgbOf(float(b))));
        // Twins in colour may trade places; any other smiley is a fault.
        SmileyIndex nearest = 0;
        // The expected answer is whichever smiley's linear mean is nearest to the block colour,
        // rather than s itself.
        for (SmileyIndex t = 0; t < SmileyCount; ++t)
            if (distanceSquared(oklabOf(colours.back()), looks.linearMeanOklab(t)) <
                distanceSquared(oklabOf(colours.back()), looks.linearMeanOklab(nearest)))
                nearest = t;
        expected.push_back(nearest);
    }
    ImportSettings settings = settingsFor({SmileyCount, 1}, Matching::ByColour, false);
    settings.autoContrast = true;
    EXPECT_EQ(pictureToCells(flatBlocks(colours, SmileyCount), looks, settings).cells, expected);
    // At least 12 positions must hold their own index; the mutable i counts positions as count_if
    // walks them.
    EXPECT_GE(std::count_if(expected.begin(), expected.end(), [&, i = 0](SmileyIndex s) mutable { return s == i++; }), 12);
}

TEST(PictureCells, DitheringAGreyPictureKeepsToTheGreyestSmileys)
{
    // Greys across the smileys' lightness: the error a yellow smiley leaves in hue must not
    // be paid back with a blue one.
    const SmileyLooks &looks = builtInLooks();
    QImage greys(30 * CellPixels, 10 * CellPixels, QImage::Format_RGB32);
    for (int y = 0; y < greys.height(); ++y)
        for (int x = 0; x < greys.width(); ++x) {
            // Greys run from 150 to 249 across the width.
            const int v = 150 + x * 100 / greys.width();
            greys.setPixel(x, y, qRgb(v, v, v));
        }
    // Cells of a clearly hued smiley: yellow or blue faces, not the greyest.
    const auto hued = [&](const CellArray &cells) {
        return std::count_if(cells.cells.begin(), cells.cells.end(), [&](SmileyIndex s) {
            // A smiley counts as hued when its chroma, the length of (a, b), is above 0.06.
            return std::hypot(looks.meanOklab(s).a, looks.meanOklab(s).b) > 0.06f;
        });
    };
    const CellArray nearest = pictureToCells(greys, looks, settingsFor({30, 10}, Matching::ByColour, false));
    const CellArray dithered = pictureToCells(greys, looks, settingsFor({30, 10}, Matching::ByColour, true));
    // Integer division: 40 hued cells undithered allow at most 50 dithered.
    EXPECT_LE(hued(dithered), hued(nearest) * 5 / 4) << hued(dithered) << " against " << hued(nearest);
    EXPECT_NE(dithered.cells, nearest.cells) << "dithering still spreads the lightness";
}

TEST(AutoChoice, TakesTheTryThatScoresBestAndTakesItAgain)
{
    // Kind 1 is the 210 x 140 picture of bands, matched at 13 x 9 cells.
    QImage picture = madePicture(1);
    ImportSettings base = settingsFor({13, 9}, Matching::ByColour, false);
    base.background = EmptyCell;
    const SmileyLooks &looks = builtInLooks();
    const ImportSource source(picture);
    const std::optional<AutoChoice> choice = chooseSettings(source, looks, base);
    ASSERT_TRUE(choice);
    const std::vector<ImportSettings> tries = autoTries(base, looks);
    EXPECT_EQ(tries.size(), 16u) << "by colour and picture, contrast, empty cell, light border";
    // Each try scored by hand against the picture as prepared.
    const PreparedPicture original(source.picture(false), base.cells, Matching::ByPicture, looks, true);
    const Likeness likeness(original.scaled(), base.cells);
    double best = -1e9;
    std::set<double> scores;
    for (const ImportSettings &settings : tries) {
        // Light-border tries take a different picture from the source, so each try is prepared
        // again.
        const PreparedPicture prepared(source.picture(settings.lightBackground), base.cells, Matching::ByPicture, looks, true);
        const double score = likeness.of(matchCells(prepared, looks, settings), looks).value;
        best = std::max(best, score);
        scores.insert(score);
    }
    EXPECT_GT(scores.size(), 3u) << "the tries differ";
    // The choice's score must equal the best one found by hand.
    EXPECT_DOUBLE_EQ(choice->score.value, best);
    EXPECT_TRUE(std::find(tries.begin(), tries.end(), choice->settings) != tries.end());
    // The preview has to be exactly what matching with the chosen settings gives.
    EXPECT_EQ(choice->preview.cells.cells,
              matchCells(PreparedPicture(source.picture(choice->settings.lightBackground), base.cells, Matching::ByPicture,
                                         looks, true),
                         looks, choice->settings)
                  .cells);
    // The preview picture is those cells drawn at 13 x 9.
    EXPECT_EQ(choice->preview.picture, looks.draw(choice->preview.cells.cells.data(), 13, 9));

    const ImportSource again(picture);
    // A second source from the same picture must reach the same choice, so the choice depends only
    // on the picture and settings.
    const std::optional<AutoChoice> second = chooseSettings(again, looks, base);
    EXPECT_TRUE(second->settings == choice->settings);
    EXPECT_EQ(second->preview.cells.cells, choice->preview.cells.cells);
    // The chosen settings' text begins with the same nine characters as in the next test.
    EXPECT_EQ(choiceText(choice->settings).left(9), QStringLiteral("Выбрано: "));
}

TEST(AutoChoice, SaysWhatItChose)
{
    ImportSettings settings;
    settings.matching = Matching::ByPicture;
    settings.allowed.set(EmptyCell, true);
    // Only settings that are on are named: here matching by picture and empty cells, with no
    // contrast or light background.
    EXPECT_EQ(choiceText(settings), QStringLiteral("Выбрано: по рисунку, пустые клетки"));
    settings.matching = Matching::ByColour;
    settings.autoContrast = true;
    settings.lightBackground = true;
    settings.allowed.set(EmptyCell, false);
    EXPECT_EQ(choiceText(settings), QStringLiteral("Выбрано: по цвету, контраст, светлый фон"));
}

TEST(PictureCells, ManyCandidatesGiveTheCellsScoringEveryOneGives)
{
    // 1870 candidates plus the empty cell make 1871 slots.
    const SmileyLooks many(manyCandidates(1870));
    ASSERT_EQ(many.count(), 1871);
    struct Case {
        int picture; // madePicture's kind
        QSize cells;
        Matching matching;
        bool dithering, autoContrast, emptyCell;
    };
    const Case cases[] = {
        {0, {9, 12}, Matching::ByPicture, false, false, false}, {1, {13, 9}, Matching::ByPicture, false, true, true},
        {2, {9, 12}, Matching::ByPicture, true, false, false},  {3, {13, 9}, Matching::ByPicture, true, true, true},
        {1, {20, 14}, Matching::ByColour, false, false, false}, {2, {9, 12}, Matching::ByColour, true, true, false},
        {3, {13, 9}, Matching::ByColour, false, true, true},    {0, {20, 14}, Matching::ByColour, true, false, true},
    };
    for (const Case &c : cases) {
        ImportSettings settings = settingsFor(c.cells, c.matching, c.dithering);
        settings.autoContrast = c.autoContrast;
        settings.allowed.set(EmptyCell, c.emptyCell);
        const PreparedPicture prepared(madePicture(c.picture), c.cells, c.matching, many, c.autoContrast);
        SCOPED_TRACE(testing::Message() << "picture " << c.picture << ", by picture " << (c.matching == Matching::ByPicture)
                                        << ", dithering " << c.dithering << ", contrast " << c.autoContrast);
        // Only matching by picture keeps the per-cell blocks.
        EXPECT_EQ(prepared.keepsBlocks(), c.matching == Matching::ByPicture);
        const CellArray cells = matchCells(prepared, many, settings);
        // The fast matching has to give exactly the cells that scoring every candidate gives, so
        // no shortcut may change an answer.
        EXPECT_EQ(cells.cells, matchCellsExhaustively(prepared, many, settings).cells);
        // More than two distinct slots must be used, so the comparison is not trivial.
        EXPECT_GT(std::set<SmileyIndex>(cells.cells.begin(), cells.cells.end()).size(), 2u) << "many are used";
    }
}
