// Matching cells against the smileys. ByPicture scores a smiley s for a block p by
// |s|^2 - 2 p.s (the block's own |p|^2 is the same for every smiley): one dot product of
// 768 floats per slot and cell, done once when the picture is prepared.
#include "import/PictureCells.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int BlockPixels = CellPixels * CellPixels;
constexpr QRgb White = 0xffffffff;

// The carried error is held to this in each channel, so a colour the allowed smileys
// cannot reach does not pile up error without end.
constexpr float MaxCarriedError = 0.25f;

float dotProduct(const float *x, const float *y, int n)
{
    // Eight separate sums, so the compiler may keep them in vector registers.
    float sums[8] = {};
    for (int i = 0; i < n; i += 8)
        for (int k = 0; k < 8; ++k)
            sums[k] += x[i + k] * y[i + k];
    return ((sums[0] + sums[1]) + (sums[2] + sums[3])) + ((sums[4] + sums[5]) + (sums[6] + sums[7]));
}
static_assert(PreparedPicture::BlockFloats % 8 == 0, "blocks split into eight sums");

QRgb overWhite(QRgb premultiplied)
{
    const int clear = 255 - qAlpha(premultiplied);
    return qRgb(qRed(premultiplied) + clear, qGreen(premultiplied) + clear, qBlue(premultiplied) + clear);
}

// picture at size, composited over white, as RGB32.
QImage scaledOverWhite(const QImage &picture, QSize size)
{
    const bool alpha = picture.hasAlphaChannel();
    QImage scaled = picture.convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32)
                        .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (alpha) {
        scaled = scaled.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < scaled.height(); ++y) {
            auto *row = reinterpret_cast<QRgb *>(scaled.scanLine(y));
            for (int x = 0; x < scaled.width(); ++x)
                row[x] = overWhite(row[x]);
        }
    }
    return scaled.convertToFormat(QImage::Format_RGB32);
}

// The average of the pixels' sRGB channels, rounded.
class MeanColour {
public:
    void add(QRgb c)
    {
        r_ += qRed(c);
        g_ += qGreen(c);
        b_ += qBlue(c);
        ++n_;
    }
    QRgb value() const
    {
        const auto mean = [&](long sum) { return int((sum + n_ / 2) / n_); };
        return n_ ? qRgb(mean(r_), mean(g_), mean(b_)) : White;
    }

private:
    long r_ = 0, g_ = 0, b_ = 0, n_ = 0;
};

// The 16 x 16 block of image at cell (column, row) in OKLab into out (768 floats), and
// its mean sRGB colour.
QRgb blockInOklab(const QImage &image, int column, int row, float *out)
{
    MeanColour mean;
    QRgb last = 0;
    Oklab lab = oklabOf(last);
    for (int y = 0; y < CellPixels; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(row * CellPixels + y)) + column * CellPixels;
        for (int x = 0; x < CellPixels; ++x, out += 3) {
            const QRgb pixel = line[x] | 0xff000000;
            mean.add(pixel);
            if (pixel != last) { // flat areas convert once
                last = pixel;
                lab = oklabOf(pixel);
            }
            out[0] = lab.L;
            out[1] = lab.a;
            out[2] = lab.b;
        }
    }
    return mean.value();
}

Oklab meanOf(const float *block)
{
    Oklab sum;
    for (int i = 0; i < BlockPixels; ++i)
        sum += Oklab{block[3 * i], block[3 * i + 1], block[3 * i + 2]};
    return sum * (1.0f / BlockPixels);
}

float clampError(float e) { return std::clamp(e, -MaxCarriedError, MaxCarriedError); }

} // namespace

std::vector<CellValue> placedCells(const CellArray &cells, QPoint topLeft)
{
    std::vector<CellValue> placed;
    for (int y = 0; y < cells.size.height(); ++y)
        for (int x = 0; x < cells.size.width(); ++x) {
            const QPoint at = topLeft + QPoint(x, y);
            if (at.x() >= 0 && at.x() < GridSize && at.y() >= 0 && at.y() < GridSize)
                placed.push_back({at.y() * GridSize + at.x(), cells.at(x, y)});
        }
    return placed;
}

SmileyLooks::SmileyLooks(const CellPictures &pictures) : pictures_(pictures)
{
    for (int i = 0; i <= SmileyCount; ++i) {
        Slot &slot = slots_[i];
        slot.pixels.resize(PreparedPicture::BlockFloats);
        slot.meanColour = blockInOklab(pictures[i], 0, 0, slot.pixels.data());
        slot.meanOklab = oklabOf(slot.meanColour);
        slot.pixelMean = meanOf(slot.pixels.data());
        slot.pixelSquares = dotProduct(slot.pixels.data(), slot.pixels.data(), PreparedPicture::BlockFloats);
    }
}

PreparedPicture::PreparedPicture(const QImage &picture, QSize cells, Matching matching, const SmileyLooks &looks)
    : cells_(cells)
{
    const int count = cells.width() * cells.height();
    colours_.resize(size_t(count));
    if (matching == Matching::ByColour) {
        scaled_ = scaledOverWhite(picture, cells);
        for (int y = 0; y < cells.height(); ++y)
            for (int x = 0; x < cells.width(); ++x)
                colours_[size_t(y * cells.width() + x)] = oklabOf(scaled_.pixel(x, y));
        return;
    }
    scaled_ = scaledOverWhite(picture, cells * CellPixels);
    blockMeans_.resize(size_t(count));
    scores_.resize(size_t(count) * (SmileyCount + 1));
    std::vector<float> block(BlockFloats);
    for (int y = 0; y < cells.height(); ++y)
        for (int x = 0; x < cells.width(); ++x) {
            const int cell = y * cells.width() + x;
            colours_[size_t(cell)] = oklabOf(blockInOklab(scaled_, x, y, block.data()));
            blockMeans_[size_t(cell)] = meanOf(block.data());
            for (int s = 0; s <= SmileyCount; ++s)
                scores_[size_t(cell) * (SmileyCount + 1) + size_t(s)] =
                    looks.pixelSquares(s) - 2 * dotProduct(block.data(), looks.pixels(s), BlockFloats);
        }
}

CellArray matchCells(const PreparedPicture &prepared, const SmileyLooks &looks, const ImportSettings &settings)
{
    const int width = prepared.cells().width();
    const int height = prepared.cells().height();
    CellArray result{prepared.cells(), std::vector<SmileyIndex>(size_t(width * height), EmptyCell)};
    std::vector<SmileyIndex> candidates;
    for (int i = 0; i <= SmileyCount; ++i)
        if (settings.allowed[i])
            candidates.push_back(i);
    if (candidates.empty())
        return result;
    const bool byPicture = settings.matching == Matching::ByPicture;
    Q_ASSERT(!byPicture || prepared.byPicture());

    // Error carried to this row and the next, with a spare cell at either end.
    std::vector<Oklab> carried(size_t(width + 2)), next(size_t(width + 2));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int cell = y * width + x;
            Oklab error = carried[size_t(x + 1)];
            error = {clampError(error.L), clampError(error.a), clampError(error.b)};
            SmileyIndex best = candidates.front();
            float bestScore = std::numeric_limits<float>::infinity();
            Oklab target;
            if (byPicture) {
                target = prepared.blockMean(cell) + error;
                for (const SmileyIndex s : candidates) {
                    // |p + e - s|^2 summed, less what is the same for every s.
                    const float score = prepared.score(cell, s) - 2 * BlockPixels * dot(error, looks.pixelMean(s));
                    if (score < bestScore) {
                        bestScore = score;
                        best = s;
                    }
                }
            } else {
                target = prepared.colour(cell) + error;
                for (const SmileyIndex s : candidates) {
                    const float score = distanceSquared(target, looks.meanOklab(s));
                    if (score < bestScore) {
                        bestScore = score;
                        best = s;
                    }
                }
            }
            result.cells[size_t(cell)] = best;
            if (!settings.dithering)
                continue;
            // Floyd and Steinberg's shares: 7/16 right, 3/16, 5/16 and 1/16 below.
            const Oklab left = target - (byPicture ? looks.pixelMean(best) : looks.meanOklab(best));
            carried[size_t(x + 2)] += left * (7.0f / 16);
            next[size_t(x)] += left * (3.0f / 16);
            next[size_t(x + 1)] += left * (5.0f / 16);
            next[size_t(x + 2)] += left * (1.0f / 16);
        }
        std::swap(carried, next);
        std::fill(next.begin(), next.end(), Oklab{});
    }
    return result;
}

CellArray pictureToCells(const QImage &picture, const SmileyLooks &looks, const ImportSettings &settings)
{
    return matchCells(PreparedPicture(picture, settings.cells, settings.matching, looks), looks, settings);
}
