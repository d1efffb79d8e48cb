// How close the import comes to three made pictures: the mean OKLab distance between
// the result drawn with the smileys' pictures and the picture as scaled, for each way
// of matching. Prints the table; matching by picture must win on sharp edges. Seen
// from afar (both blurred by a cell): the SSIM of their lightness and their mean OKLab
// distance, for made pictures and, in a test run by hand, for photographs named in
// PELMORA_QUALITY_PHOTOS (paths separated by ':'): the default before "Подбор: авто",
// the automatic choice and each fixed mode, with a sheet of each picture (picture,
// before, now) written into PELMORA_QUALITY_OUT when set; and, by hand too, the same
// photographs from the sixteen against from the shown emoji, both chosen automatically.
#include "emoji/EmojiSet.h"
#include "import/AutoChoice.h"
#include "import/PictureCells.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

namespace {

constexpr int Side = 30 * CellPixels; // 30 x 30 cells, pictures at their scaled size

QImage gradient()
{
    QImage picture(Side, Side, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient across(0, 0, Side, Side);
    across.setColorAt(0, QColor(20, 30, 120));
    across.setColorAt(0.5, QColor(230, 200, 60));
    across.setColorAt(1, QColor(200, 40, 40));
    painter.fillRect(picture.rect(), across);
    return picture;
}

QImage logo()
{
    QImage picture(Side, Side, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(220, 30, 30));
    painter.drawEllipse(QRect(40, 40, 240, 240));
    painter.setBrush(Qt::black);
    painter.drawRect(200, 300, 240, 60);
    painter.drawRect(300, 60, 30, 220);
    QPainterPath triangle;
    triangle.moveTo(40, 440);
    triangle.lineTo(180, 300);
    triangle.lineTo(180, 440);
    painter.setBrush(QColor(30, 80, 200));
    painter.drawPath(triangle);
    return picture;
}

// Soft blobs of colour under fine grain, as a photo of a textured surface.
QImage noise()
{
    std::mt19937 random(7);
    QImage picture(Side, Side, QImage::Format_RGB32);
    picture.fill(QColor(140, 110, 80));
    QPainter painter(&picture);
    painter.setPen(Qt::NoPen);
    std::uniform_int_distribution<int> at(0, Side), size(20, 120), channel(0, 255);
    for (int i = 0; i < 60; ++i) {
        QRadialGradient blob(at(random), at(random), size(random));
        blob.setColorAt(0, QColor(channel(random), channel(random), channel(random), 180));
        blob.setColorAt(1, Qt::transparent);
        painter.fillRect(picture.rect(), blob);
    }
    painter.end();
    std::normal_distribution<float> grain(0, 25);
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x) {
            const QRgb c = picture.pixel(x, y);
            const auto jitter = [&](int v) { return std::clamp(int(std::lround(v + grain(random))), 0, 255); };
            picture.setPixel(x, y, qRgb(jitter(qRed(c)), jitter(qGreen(c)), jitter(qBlue(c))));
        }
    return picture;
}

double meanDistance(const QImage &a, const QImage &b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            sum += std::sqrt(double(distanceSquared(oklabOf(a.pixel(x, y)), oklabOf(b.pixel(x, y)))));
    return sum / (a.width() * a.height());
}

struct Way {
    const char *name;
    Matching matching;
    bool dithering;
};
const Way ways[] = {
    {"by colour", Matching::ByColour, false},
    {"by colour, dithered", Matching::ByColour, true},
    {"by picture", Matching::ByPicture, false},
    {"by picture, dithered", Matching::ByPicture, true},
};

// The distance for each way, in the order of ways.
std::vector<double> distances(const QImage &picture, const SmileyLooks &looks)
{
    const PreparedPicture prepared(picture, {30, 30}, Matching::ByPicture, looks);
    std::vector<double> result;
    for (const Way &way : ways) {
        ImportSettings settings;
        settings.cells = prepared.cells();
        settings.matching = way.matching;
        settings.dithering = way.dithering;
        const CellArray cells = matchCells(prepared, looks, settings);
        result.push_back(meanDistance(looks.draw(cells.cells.data(), 30, 30), prepared.scaled()));
    }
    return result;
}

} // namespace

TEST(PictureQuality, MatchingByPictureFollowsALogosEdgesCloser)
{
    const SmileyLooks looks(paletteCandidates(TSmileyPalette()));
    const struct {
        const char *name;
        QImage picture;
    } pictures[] = {{"gradient", gradient()}, {"logo", logo()}, {"noise", noise()}};
    std::printf("mean OKLab distance      ");
    for (const Way &way : ways)
        std::printf(" | %-20s", way.name);
    std::printf("\n");
    std::vector<double> logoDistances;
    for (const auto &p : pictures) {
        const std::vector<double> d = distances(p.picture, looks);
        std::printf("%-25s", p.name);
        for (double value : d)
            std::printf(" | %-20.4f", value);
        std::printf("\n");
        if (std::string(p.name) == "logo")
            logoDistances = d;
    }
    EXPECT_LT(logoDistances[2], logoDistances[0]) << "by picture against by colour";
    EXPECT_LT(logoDistances[3], logoDistances[1]) << "the same, dithered";
}

namespace {

// A picture seen from afar: each sample the mean, in linear light, of the cell-sized
// square around it, in OKLab; samples every SampleStep pixels.
constexpr int SampleStep = 4;

struct Blurred {
    int width = 0;
    int height = 0;
    std::vector<Oklab> samples;

    const Oklab &at(int x, int y) const { return samples[size_t(y * width + x)]; }
};

Blurred blurredByACell(const QImage &picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    const int w = rgb.width(), h = rgb.height();
    // Summed-area tables of the three linear channels.
    std::vector<double> sums(size_t(w + 1) * size_t(h + 1) * 3, 0.0);
    const auto sum = [&](int x, int y, int c) -> double & { return sums[(size_t(y) * size_t(w + 1) + size_t(x)) * 3 + size_t(c)]; };
    for (int y = 0; y < h; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const float linear[3] = {linearOf(qRed(line[x])), linearOf(qGreen(line[x])), linearOf(qBlue(line[x]))};
            for (int c = 0; c < 3; ++c)
                sum(x + 1, y + 1, c) = linear[c] + sum(x, y + 1, c) + sum(x + 1, y, c) - sum(x, y, c);
        }
    }
    Blurred blurred;
    blurred.width = w / SampleStep;
    blurred.height = h / SampleStep;
    for (int sy = 0; sy < blurred.height; ++sy)
        for (int sx = 0; sx < blurred.width; ++sx) {
            const int cx = sx * SampleStep + SampleStep / 2, cy = sy * SampleStep + SampleStep / 2;
            const int x0 = std::max(0, cx - CellPixels / 2), x1 = std::min(w, cx + CellPixels / 2);
            const int y0 = std::max(0, cy - CellPixels / 2), y1 = std::min(h, cy + CellPixels / 2);
            const double area = double(x1 - x0) * (y1 - y0);
            float mean[3];
            for (int c = 0; c < 3; ++c)
                mean[c] = float((sum(x1, y1, c) - sum(x0, y1, c) - sum(x1, y0, c) + sum(x0, y0, c)) / area);
            blurred.samples.push_back(oklabOfLinear(mean[0], mean[1], mean[2]));
        }
    return blurred;
}

// The mean SSIM of the two lightnesses over windows of 8 x 8 samples (two cells), a
// window every 4 samples; and the correlation of the two lightnesses over the whole
// picture, which says whether its large shapes come through at all, whatever the
// brightness (a result of one smiley has none). SSIM misses that: in its windows a flat
// result matches a flat stretch of picture.
struct Similarity {
    double ssim = 0;
    double correlation = 0;
};

double lightnessCorrelation(const Blurred &a, const Blurred &b)
{
    const double n = double(a.samples.size());
    double ma = 0, mb = 0;
    for (size_t i = 0; i < a.samples.size(); ++i) {
        ma += a.samples[i].L;
        mb += b.samples[i].L;
    }
    ma /= n;
    mb /= n;
    double vaa = 0, vbb = 0, vab = 0;
    for (size_t i = 0; i < a.samples.size(); ++i) {
        const double da = a.samples[i].L - ma, db = b.samples[i].L - mb;
        vaa += da * da;
        vbb += db * db;
        vab += da * db;
    }
    return vaa > 0 && vbb > 0 ? vab / std::sqrt(vaa * vbb) : 0;
}

Similarity lightnessSsim(const Blurred &a, const Blurred &b)
{
    constexpr double C1 = 0.01 * 0.01, C2 = 0.03 * 0.03;
    constexpr int Window = 8;
    double total = 0;
    int windows = 0;
    for (int y = 0; y + Window <= a.height; y += Window / 2)
        for (int x = 0; x + Window <= a.width; x += Window / 2) {
            double ma = 0, mb = 0, vaa = 0, vbb = 0, vab = 0;
            for (int j = y; j < y + Window; ++j)
                for (int i = x; i < x + Window; ++i) {
                    ma += a.at(i, j).L;
                    mb += b.at(i, j).L;
                }
            const int n = Window * Window;
            ma /= n;
            mb /= n;
            for (int j = y; j < y + Window; ++j)
                for (int i = x; i < x + Window; ++i) {
                    const double da = a.at(i, j).L - ma, db = b.at(i, j).L - mb;
                    vaa += da * da;
                    vbb += db * db;
                    vab += da * db;
                }
            vaa /= n - 1;
            vbb /= n - 1;
            vab /= n - 1;
            total += (2 * ma * mb + C1) * (2 * vab + C2) / ((ma * ma + mb * mb + C1) * (vaa + vbb + C2));
            ++windows;
        }
    return Similarity{windows ? total / windows : 1, lightnessCorrelation(a, b)};
}

double meanDistance(const Blurred &a, const Blurred &b)
{
    double sum = 0;
    for (size_t i = 0; i < a.samples.size(); ++i)
        sum += std::sqrt(double(distanceSquared(a.samples[i], b.samples[i])));
    return sum / double(a.samples.size());
}

struct Seen {
    Similarity similarity;
    double distance;
    QImage result;
};

// The picture at columns cells wide (rows in its aspect) under way, with auto contrast
// or not, against the picture as scaled, both seen from afar.
Seen seenFromAfar(const QImage &picture, int columns, const Way &way, bool autoContrast, const SmileyLooks &looks)
{
    ImportSettings settings;
    settings.cells = {columns, std::max(1, int(std::lround(double(columns) * picture.height() / picture.width())))};
    settings.matching = way.matching;
    settings.dithering = way.dithering;
    settings.autoContrast = autoContrast;
    const PreparedPicture prepared(picture, settings.cells, Matching::ByPicture, looks, autoContrast);
    const CellArray cells = matchCells(prepared, looks, settings);
    Seen seen;
    seen.result = looks.draw(cells.cells.data(), settings.cells.width(), settings.cells.height());
    const Blurred original = blurredByACell(prepared.scaled());
    const Blurred result = blurredByACell(seen.result);
    seen.similarity = lightnessSsim(original, result);
    seen.distance = meanDistance(original, result);
    return seen;
}

// Prints a row of SSIM / distance for each way, without and with auto contrast; returns
// them in that order.
std::vector<Seen> tableRow(const QString &name, const QImage &picture, int columns, const SmileyLooks &looks)
{
    std::vector<Seen> row;
    std::printf("%-16s", qPrintable(name.left(16)));
    for (const Way &way : ways)
        for (const bool autoContrast : {false, true}) {
            row.push_back(seenFromAfar(picture, columns, way, autoContrast, looks));
            std::printf(" | %.3f %5.2f %5.2f", row.back().similarity.ssim, 100 * row.back().distance,
                        row.back().similarity.correlation);
        }
    std::printf("\n");
    return row;
}

void tableHead()
{
    std::printf("Both blurred by a cell: SSIM of L, 100 x mean OKLab distance, correlation of L;\n"
                "each way plain, then with auto contrast\n");
    std::printf("%-16s", "");
    for (const Way &way : ways)
        std::printf(" | %-38s", way.name);
    std::printf("\n");
}

// A dark, hazy scene: a dim sky over darker ground with a faint light shape, under grain.
QImage darkScene()
{
    QImage picture(800, 600, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient sky(0, 0, 0, 600);
    sky.setColorAt(0, QColor(30, 34, 52));
    sky.setColorAt(0.6, QColor(58, 52, 60));
    sky.setColorAt(1, QColor(22, 20, 18));
    painter.fillRect(picture.rect(), sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(96, 88, 70));
    painter.drawEllipse(QRect(420, 120, 140, 140));
    painter.setBrush(QColor(12, 14, 10));
    painter.drawRect(0, 430, 800, 170);
    painter.end();
    std::mt19937 random(3);
    for (int y = 0; y < picture.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const int grain = int(random() % 9) - 4;
            const auto c = [&](int v) { return std::clamp(v + grain, 0, 255); };
            row[x] = qRgb(c(qRed(row[x])), c(qGreen(row[x])), c(qBlue(row[x])));
        }
    }
    return picture;
}

} // namespace

TEST(PictureQuality, AutoContrastShowsADarkSceneCloserFromAfar)
{
    const SmileyLooks looks(paletteCandidates(TSmileyPalette()));
    tableHead();
    const std::vector<Seen> row = tableRow(QStringLiteral("dark scene"), darkScene(), 50, looks);
    for (size_t way = 0; way < std::size(ways); ++way)
        EXPECT_GT(row[2 * way + 1].similarity.correlation, row[2 * way].similarity.correlation + 0.2) << ways[way].name;
}

namespace {

// The dialog's default before "Подбор: авто": by colour, no empty cell, and an auto
// contrast that never squeezed a picture, only moved it as far as covered the
// sixteen's linear-light means. Kept here to measure against.
CellArray previousDefault(const QImage &picture, QSize cells, const SmileyLooks &looks)
{
    const PreparedPicture prepared(picture, cells, Matching::ByColour, looks, true);
    const std::vector<int> sixteen = allowedCandidates(looks, AllowedSmileys());
    float smileysLow = 1, smileysHigh = 0;
    for (const int k : sixteen) {
        smileysLow = std::min(smileysLow, looks.linearMeanOklab(k).L);
        smileysHigh = std::max(smileysHigh, looks.linearMeanOklab(k).L);
    }
    const float low = prepared.lightnessLow(), high = prepared.lightnessHigh();
    const float range = smileysHigh - smileysLow, spread = std::max(high - low, 0.0f);
    float gain = 1, offset = 0;
    if (spread >= range) {
        offset = std::clamp(0.0f, smileysHigh - high, smileysLow - low);
    } else {
        gain = spread * 4 > range ? range / spread : 4;
        const float half = spread * gain / 2, middle = (low + high) / 2;
        offset = std::clamp(smileysLow + range * middle, smileysLow + half, smileysHigh - half) - middle * gain;
    }
    CellArray result{cells, {}};
    for (int cell = 0; cell < cells.width() * cells.height(); ++cell) {
        Oklab target = prepared.colour(cell);
        target.L = gain * target.L + offset;
        int best = sixteen.front();
        for (const int k : sixteen)
            if (distanceSquared(target, looks.linearMeanOklab(k)) < distanceSquared(target, looks.linearMeanOklab(best)))
                best = k;
        result.cells.push_back(looks.value(best));
    }
    return result;
}

struct Mode {
    const char *name;
    Matching matching;
    bool dithering, autoContrast, emptyCell;
};
const Mode modes[] = {
    {"colour", Matching::ByColour, false, false, false},     {"colour+c", Matching::ByColour, false, true, false},
    {"colour+c+e", Matching::ByColour, false, true, true},   {"colour+c+d", Matching::ByColour, true, true, false},
    {"picture", Matching::ByPicture, false, false, false},   {"picture+c", Matching::ByPicture, false, true, false},
    {"picture+c+e", Matching::ByPicture, false, true, true}, {"picture+c+d", Matching::ByPicture, true, true, false},
};

// The cells' size with longSide cells on the picture's longer side.
QSize onTheLongSide(QSize picture, int longSide)
{
    if (picture.width() >= picture.height())
        return {longSide, std::max(1, int(std::lround(double(longSide) * picture.height() / picture.width())))};
    return {std::max(1, int(std::lround(double(longSide) * picture.width() / picture.height()))), longSide};
}

struct Measured {
    double ssim = 0, distance = 0;
};

Measured measured(const QImage &original, const CellArray &cells, const SmileyLooks &looks, QImage *drawn = nullptr)
{
    const QImage result = looks.draw(cells.cells.data(), cells.size.width(), cells.size.height());
    if (drawn)
        *drawn = result;
    const Blurred a = blurredByACell(original), b = blurredByACell(result);
    return {lightnessSsim(a, b).ssim, meanDistance(a, b)};
}

// The picture, the default before and the default now, side by side with a gap.
QImage sheet(const QImage &picture, const QImage &before, const QImage &now)
{
    QImage sheet(before.width() * 3 + 2 * CellPixels, before.height(), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    painter.drawImage(0, 0, picture);
    painter.drawImage(before.width() + CellPixels, 0, before);
    painter.drawImage(2 * (before.width() + CellPixels), 0, now);
    return sheet;
}

// What a hand run is given: the photographs, the folder for the sheets (empty: none) and
// the sizes on the long side (sizes when none are given).
struct HandRun {
    explicit HandRun(QStringList defaultSizes)
        : photos(qEnvironmentVariable("PELMORA_QUALITY_PHOTOS").split(u':', Qt::SkipEmptyParts)),
          out(qEnvironmentVariable("PELMORA_QUALITY_OUT")),
          sizes(qEnvironmentVariable("PELMORA_QUALITY_SIZES").split(u':', Qt::SkipEmptyParts))
    {
        if (sizes.isEmpty())
            sizes = std::move(defaultSizes);
    }
    QStringList photos;
    QString out;
    QStringList sizes;
};

} // namespace

// Run by hand: PELMORA_QUALITY_PHOTOS=a.jpg:b.png [PELMORA_QUALITY_OUT=folder]
// [PELMORA_QUALITY_SIZES=25:50:100] build/PictureQualityTest --gtest_also_run_disabled_tests
// --gtest_filter='*Photographs*'. For each size on the long side, each picture's row: both
// blurred by a cell, the SSIM of lightness and 100 x the mean OKLab distance, of the
// default before, of "Подбор: авто" (and what it chose) and of each fixed mode; then the
// means. Writes a sheet a picture and size into the folder: picture, before, now.
TEST(PictureQuality, DISABLED_Photographs)
{
    const HandRun run({QStringLiteral("25"), QStringLiteral("50"), QStringLiteral("100")});
    if (run.photos.isEmpty())
        GTEST_SKIP() << "no PELMORA_QUALITY_PHOTOS";
    const QStringList &photos = run.photos, &sizes = run.sizes;
    const QString &out = run.out;
    const SmileyLooks looks(paletteCandidates(TSmileyPalette()));
    std::vector<QImage> pictures;
    for (const QString &path : photos) {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        pictures.push_back(reader.read());
        ASSERT_FALSE(pictures.back().isNull()) << qPrintable(path) << ": " << qPrintable(reader.errorString());
    }
    for (const QString &size : sizes) {
        const int longSide = size.toInt();
        std::printf("\n%d cells on the long side: SSIM_b 100*dE\n%-14s %-12s %-12s", longSide, "", "before", "auto");
        for (const Mode &mode : modes)
            std::printf(" %-12s", mode.name);
        std::printf(" chosen\n");
        std::vector<Measured> sums(std::size(modes) + 2);
        for (size_t p = 0; p < pictures.size(); ++p) {
            const QImage photo = reducedForImport(pictures[p]);
            const QString name = QFileInfo(photos[int(p)]).completeBaseName();
            ImportSettings base;
            base.cells = onTheLongSide(photo.size(), longSide);
            base.background = EmptyCell;
            const PreparedPicture original(photo, base.cells, Matching::ByPicture, looks);
            std::vector<Measured> row;
            QImage before, now;
            row.push_back(measured(original.scaled(), previousDefault(photo, base.cells, looks), looks, &before));
            const ImportSource source(photo);
            const std::optional<AutoChoice> chosen = chooseSettings(source, looks, base);
            row.push_back(measured(original.scaled(), chosen->preview.cells, looks, &now));
            for (const Mode &mode : modes) {
                ImportSettings settings = base;
                settings.matching = mode.matching;
                settings.dithering = mode.dithering;
                settings.autoContrast = mode.autoContrast;
                settings.allowed.set(EmptyCell, mode.emptyCell);
                row.push_back(measured(original.scaled(), pictureToCells(photo, looks, settings), looks));
            }
            std::printf("%-14s", qPrintable(name.left(14)));
            for (size_t i = 0; i < row.size(); ++i) {
                std::printf(" %.3f %5.1f ", row[i].ssim, 100 * row[i].distance);
                sums[i].ssim += row[i].ssim / double(pictures.size());
                sums[i].distance += row[i].distance / double(pictures.size());
            }
            std::printf(" %s\n", qPrintable(choiceText(chosen->settings)));
            if (!out.isEmpty()) {
                QDir().mkpath(out);
                sheet(original.scaled(), before, now).save(QDir(out).filePath(QStringLiteral("%1-%2.png").arg(name).arg(longSide)));
            }
        }
        std::printf("%-14s", "mean");
        for (const Measured &sum : sums)
            std::printf(" %.3f %5.1f ", sum.ssim, 100 * sum.distance);
        std::printf("\n");
    }
}

// Run by hand as the test above, with --gtest_filter='*WithEmoji*' (50 cells unless
// PELMORA_QUALITY_SIZES says otherwise): each picture's row, both blurred by a cell, the
// SSIM of lightness and 100 x the mean OKLab distance of "Подбор: авто" from the sixteen
// and from the emoji not hidden, and what each chose; then the means. Sheets: picture,
// the sixteen, the emoji. Needs the emoji list and font installed.
TEST(PictureQuality, DISABLED_PhotographsWithEmoji)
{
    const HandRun run({QStringLiteral("50")});
    if (run.photos.isEmpty())
        GTEST_SKIP() << "no PELMORA_QUALITY_PHOTOS";
    const QStringList &photos = run.photos, &sizes = run.sizes;
    const QString &out = run.out;
    const SmileyLooks sixteen(paletteCandidates(TSmileyPalette()));
    const SmileySet emojiItems = loadEmojiSet();
    const SmileyLooks emoji(setCandidates(emojiItems));
    std::printf("\n%d emoji offered\n", emoji.count());
    for (const QString &size : sizes) {
        const int longSide = size.toInt();
        std::printf("\n%d cells on the long side: SSIM_b 100*dE\n%-14s %-12s %-12s\n", longSide, "", "sixteen", "emoji");
        Measured sums[2];
        for (const QString &path : photos) {
            QImageReader reader(path);
            reader.setAutoTransform(true);
            const QImage photo = reducedForImport(reader.read());
            ASSERT_FALSE(photo.isNull()) << qPrintable(path);
            const QString name = QFileInfo(path).completeBaseName();
            ImportSettings base;
            base.cells = onTheLongSide(photo.size(), longSide);
            base.background = EmptyCell;
            const PreparedPicture original(photo, base.cells, Matching::ByPicture, sixteen);
            const ImportSource source(photo);
            const std::optional<AutoChoice> fromSixteen = chooseSettings(source, sixteen, base);
            const std::optional<AutoChoice> fromEmoji = chooseSettings(source, emoji, base);
            ASSERT_TRUE(fromSixteen && fromEmoji);
            QImage drawnSixteen, drawnEmoji;
            const Measured row[2] = {measured(original.scaled(), fromSixteen->preview.cells, sixteen, &drawnSixteen),
                                     measured(original.scaled(), fromEmoji->preview.cells, emoji, &drawnEmoji)};
            std::printf("%-14s", qPrintable(name.left(14)));
            for (int i = 0; i < 2; ++i) {
                std::printf(" %.3f %5.1f ", row[i].ssim, 100 * row[i].distance);
                sums[i].ssim += row[i].ssim / double(photos.size());
                sums[i].distance += row[i].distance / double(photos.size());
            }
            std::printf(" %s | %s\n", qPrintable(choiceText(fromSixteen->settings)),
                        qPrintable(choiceText(fromEmoji->settings)));
            if (!out.isEmpty()) {
                QDir().mkpath(out);
                sheet(original.scaled(), drawnSixteen, drawnEmoji)
                    .save(QDir(out).filePath(QStringLiteral("%1-%2-emoji.png").arg(name).arg(longSide)));
            }
        }
        std::printf("%-14s", "mean");
        for (const Measured &sum : sums)
            std::printf(" %.3f %5.1f ", sum.ssim, 100 * sum.distance);
        std::printf("\n");
    }
}
