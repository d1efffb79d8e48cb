// A picture turned into cells: known answers on small made pictures, the reader's
// failures, and the starting size.
#include "import/PictureCells.h"
#include "import/ImportPreview.h"
#include "import/PictureFile.h"
#include "storage/FileError.h"
#include "support/Files.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>

#include <map>
#include <random>

namespace {

const SmileyLooks &builtInLooks()
{
    static const SmileyLooks looks(cellPictures(TSmileyPalette()));
    return looks;
}

ImportSettings settingsFor(QSize cells, Matching matching, bool dithering)
{
    ImportSettings settings;
    settings.cells = cells;
    settings.matching = matching;
    settings.dithering = dithering;
    return settings;
}

// A picture of columns x rows flat 16 x 16 blocks, block i of colour colours[i].
QImage flatBlocks(const std::vector<QRgb> &colours, int columns)
{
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
        EXPECT_NEAR(lab.L, c.expected.L, 2e-4) << std::hex << c.colour;
        EXPECT_NEAR(lab.a, c.expected.a, 2e-4) << std::hex << c.colour;
        EXPECT_NEAR(lab.b, c.expected.b, 2e-4) << std::hex << c.colour;
    }
}

TEST(PictureCells, FlatSmileyColoursComeBackAsThoseSmileys)
{
    const std::vector<SmileyIndex> smileys = distinctMeanColours();
    ASSERT_GE(smileys.size(), 8u) << "the built-in smileys' colours should mostly differ";
    std::vector<QRgb> colours;
    for (SmileyIndex i : smileys)
        colours.push_back(builtInLooks().meanColour(i));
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
    const QImage picture = drawCells(all.data(), 4, 4, builtInLooks().pictures());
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
    std::mt19937 random(5);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(int(random() % 256), (x * 5 + int(random() % 64)) % 256, (y * 9) % 256));
    const SmileyLooks &looks = builtInLooks();
    ImportSettings settings = settingsFor({6, 4}, Matching::ByPicture, false);
    settings.allowed[EmptyCell] = true;
    const PreparedPicture prepared(picture, settings.cells, Matching::ByPicture, looks);
    const CellArray cells = matchCells(prepared, looks, settings);

    // The plain way: the summed squared OKLab distance of the 256 pixels to every slot's.
    int differFromColour = 0;
    const CellArray byColour = pictureToCells(picture, looks, settingsFor({6, 4}, Matching::ByColour, false));
    for (int cell = 0; cell < 24; ++cell) {
        std::vector<double> distances;
        for (SmileyIndex s = 0; s <= SmileyCount; ++s) {
            double sum = 0;
            for (int p = 0; p < CellPixels * CellPixels; ++p) {
                const Oklab mine = oklabOf(prepared.scaled().pixel(cell % 6 * CellPixels + p % CellPixels,
                                                                   cell / 6 * CellPixels + p / CellPixels));
                const float *theirs = looks.pixels(s) + 3 * p;
                sum += distanceSquared(mine, Oklab{theirs[0], theirs[1], theirs[2]});
            }
            distances.push_back(sum);
        }
        const auto nearest = std::min_element(distances.begin(), distances.end()) - distances.begin();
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
    const QRgb mid = qRgb((qRed(ca) + qRed(cb)) / 2, (qGreen(ca) + qGreen(cb)) / 2, (qBlue(ca) + qBlue(cb)) / 2);
    QImage picture(20 * CellPixels, 10 * CellPixels, QImage::Format_RGB32);
    picture.fill(mid);

    for (const Way &way : everyWay) {
        ImportSettings settings = settingsFor({20, 10}, way.matching, way.dithering);
        settings.allowed.fill(false);
        settings.allowed[a] = settings.allowed[b] = true;
        const CellArray cells = pictureToCells(picture, looks, settings);
        std::map<SmileyIndex, int> counts;
        int longestRun = 0;
        for (int y = 0; y < 10; ++y)
            for (int x = 0, run = 0; x < 20; ++x) {
                ++counts[cells.at(x, y)];
                run = x > 0 && cells.at(x, y) == cells.at(x - 1, y) ? run + 1 : 1;
                longestRun = std::max(longestRun, run);
            }
        SCOPED_TRACE(testing::Message() << "by picture " << (way.matching == Matching::ByPicture) << ", dithering "
                                        << way.dithering << ", smileys " << a << " and " << b);
        EXPECT_EQ(counts.size(), way.dithering ? 2u : 1u);
        if (way.dithering) {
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
    QPainter(&picture).fillRect(2 * CellPixels, 0, 2 * CellPixels, 2 * CellPixels,
                                QColor(qRed(colour), qGreen(colour), qBlue(colour), 128));
    QPainter(&picture).fillRect(3 * CellPixels, 0, CellPixels, CellPixels, QColor::fromRgb(colour));
    QImage overWhite(picture.size(), QImage::Format_RGB32);
    overWhite.fill(Qt::white);
    QPainter(&overWhite).drawImage(0, 0, picture);

    for (const Way &way : everyWay) {
        ImportSettings settings = settingsFor({4, 2}, way.matching, way.dithering);
        settings.allowed[EmptyCell] = true;
        const CellArray cells = pictureToCells(picture, builtInLooks(), settings);
        EXPECT_EQ(cells.cells, pictureToCells(overWhite, builtInLooks(), settings).cells);
        EXPECT_EQ(cells.at(0, 0), EmptyCell) << "white is the eraser's own picture";
        EXPECT_EQ(cells.at(3, 0), flatAnswer(colour, {1, 1}, settings)[0]);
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
        EXPECT_EQ(pictureToCells(dot, builtInLooks(), settings).cells, flatAnswer(left, {3, 2}, settings));

        const QSize size = defaultCellSize(wide.size(), {0, 0});
        ASSERT_EQ(size, QSize(40, 1));
        const CellArray fromWide = pictureToCells(wide, builtInLooks(), settingsFor(size, way.matching, way.dithering));
        ASSERT_EQ(fromWide.cells.size(), 40u);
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
    settings.allowed.fill(false);
    EXPECT_EQ(pictureToCells(picture, builtInLooks(), settings).cells, std::vector<SmileyIndex>(4, EmptyCell));
}

TEST(PictureCells, PlacedCellsAreClippedAtTheGridsEdges)
{
    const CellArray cells{{3, 2}, {0, 1, 2, 3, 4, 5}};
    struct Case {
        QPoint topLeft;
        std::vector<std::pair<int, SmileyIndex>> expected; // storage index, value
    };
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

TEST(ReadPicture, ReadsTheCommonFormats)
{
    QTemporaryDir dir;
    QImage picture(24, 10, QImage::Format_RGB32);
    picture.fill(qRgb(200, 40, 40));
    for (const char *format : {"png", "jpg", "bmp", "webp"}) {
        const QString path = dir.filePath(QStringLiteral("picture.") + QLatin1String(format));
        ASSERT_TRUE(QImageWriter(path, format).write(picture)) << format << " needs its Qt image plugin";
        const QImage read = readPicture(path);
        EXPECT_EQ(read.size(), picture.size()) << format;
        EXPECT_NEAR(qRed(read.pixel(5, 5)), 200, 8) << format;
    }
}

TEST(ReadPicture, DecodesAHugePhotoSmallerInItsAspect)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("huge.jpg"));
    QImage huge(8400, 4200, QImage::Format_Grayscale8);
    huge.fill(90);
    ASSERT_TRUE(huge.save(path, "JPEG", 20));
    const QImage read = readPicture(path);
    EXPECT_EQ(read.size(), QSize(2 * LargestScaledSide, LargestScaledSide));
}

TEST(ReadPicture, AnUnreadableFileNamesTheFileAndTheReason)
{
    QTemporaryDir dir;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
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
        if (c.exists)
            writeFile(path, c.bytes);
        try {
            readPicture(path);
            ADD_FAILURE() << c.name << " was read";
        } catch (const FileError &error) {
            const QString start = QStringLiteral("Cannot read picture \"%1\". ").arg(QFileInfo(path).absoluteFilePath());
            EXPECT_TRUE(error.text().startsWith(start)) << error.text().toStdString();
            EXPECT_GT(error.text().size(), start.size() + 3) << c.name << ": a reason follows";
        }
    }
}
