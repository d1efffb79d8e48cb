// Each candidate composited once over the background and measured for every matching.
#include "import/SmileyLooks.h"

#include <cstring>

namespace {

// The pixel count of one cell, which sizes the per-candidate arrays: three floats per pixel for
// pixels, one for lightness and two for chroma.
constexpr int BlockPixels = CellPixels * CellPixels;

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
        // Each channel is rounded half up by adding n_ / 2 before dividing: a sum of 3 over 2
        // pixels gives (3 + 1) / 2 = 2. With no pixels added it returns the post background
        // instead of dividing by zero.
        const auto mean = [&](long sum) { return int((sum + n_ / 2) / n_); };
        return n_ ? qRgb(mean(r_), mean(g_), mean(b_)) : DefaultPostBackground;
    }

private:
    long r_ = 0, g_ = 0, b_ = 0, n_ = 0;
};

// picture drawn from the cell's top-left corner over background, clipped to the cell.
QImage overBackground(const QImage &picture, QRgb background)
{
    QImage cell(CellPixels, CellPixels, QImage::Format_RGB32);
    cell.fill(background);
    if (picture.isNull())
        return cell;
    // Converted to straight (non-premultiplied) ARGB32 so each channel blends with its own alpha.
    // The loop bounds clip a picture larger than the cell, and a smaller one leaves background at
    // its right and bottom.
    const QImage source = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < std::min(source.height(), CellPixels); ++y) {
        const auto *from = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        auto *to = reinterpret_cast<QRgb *>(cell.scanLine(y));
        for (int x = 0; x < std::min(source.width(), CellPixels); ++x) {
            const int alpha = qAlpha(from[x]);
            // Source-over blend rounded to nearest by the +127: alpha 128 over 0 gives (255 * 128
            // + 127) / 255 = 128.
            const auto blend = [&](int over, int under) { return (over * alpha + under * (255 - alpha) + 127) / 255; };
            to[x] = qRgb(blend(qRed(from[x]), qRed(to[x])), blend(qGreen(from[x]), qGreen(to[x])),
                         blend(qBlue(from[x]), qBlue(to[x])));
        }
    }
    return cell;
}

} // namespace

float dotProduct(const float *x, const float *y, int n)
{
    // Eight separate sums, so the compiler may keep them in vector registers.
    float sums[8] = {};
    // n must be a multiple of 8, because the inner loop reads eight elements from i without a
    // bound check. The eight sums are then added in pairs.
    for (int i = 0; i < n; i += 8)
        for (int k = 0; k < 8; ++k)
            sums[k] += x[i + k] * y[i + k];
    return ((sums[0] + sums[1]) + (sums[2] + sums[3])) + ((sums[4] + sums[5]) + (sums[6] + sums[7]));
}

QRgb blockInOklab(const QImage &image, int column, int row, float *out, Oklab *linearMean)
{
    float r = 0, g = 0, b = 0;
    MeanColour mean;
    QRgb last = 0;
    Oklab lab = oklabOf(last);
    for (int y = 0; y < CellPixels; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(row * CellPixels + y)) + column * CellPixels;
        for (int x = 0; x < CellPixels; ++x, out += 3) {
            // Alpha is forced to opaque so that two pixels of the same colour compare equal in the
            // conversion cache below, whatever alpha byte the image holds.
            const QRgb pixel = line[x] | 0xff000000;
            mean.add(pixel);
            if (linearMean) {
                r += linearOf(qRed(pixel));
                g += linearOf(qGreen(pixel));
                b += linearOf(qBlue(pixel));
            }
            if (pixel != last) { // flat areas convert once
                last = pixel;
                lab = oklabOf(pixel);
            }
            out[0] = lab.L;
            out[1] = lab.a;
            out[2] = lab.b;
        }
    }
    // The linear sums are averaged over the block and only then converted, so this mean is taken
    // in linear light and not in OKLab or sRGB.
    if (linearMean)
        *linearMean = oklabOfLinear(r / BlockPixels, g / BlockPixels, b / BlockPixels);
    return mean.value();
}

void splitBlock(const float *block, float *lightness, float *chroma)
{
    for (int i = 0; i < BlockPixels; ++i) {
        lightness[i] = block[3 * i];
        chroma[2 * i] = block[3 * i + 1];
        chroma[2 * i + 1] = block[3 * i + 2];
    }
}

Oklab blockMeanOf(const float *block)
{
    Oklab sum;
    for (int i = 0; i < BlockPixels; ++i)
        sum += Oklab{block[3 * i], block[3 * i + 1], block[3 * i + 2]};
    return sum * (1.0f / BlockPixels);
}

SmileyLooks::SmileyLooks(const ImportCandidates &candidates, QRgb background)
    : background_(background), candidates_(candidates)
{
    // A null-picture empty cell is appended when the list has none, so emptyCell() always finds a
    // position. Its look is the bare background, since overBackground returns the filled cell for
    // a null picture.
    bool hasEmptyCell = false;
    for (const ImportCandidate &candidate : candidates_)
        hasEmptyCell = hasEmptyCell || candidate.value == EmptyCell;
    if (!hasEmptyCell)
        candidates_.push_back({EmptyCell, QImage(), QString(), QString(), -1});
    looks_.resize(candidates_.size());
    for (size_t k = 0; k < candidates_.size(); ++k) {
        // QHash::insert replaces an existing key, so if two candidates share a value, indexOf
        // gives the later position.
        positions_.insert(candidates_[k].value, int(k));
        Look &look = looks_[k];
        look.picture = overBackground(candidates_[k].picture, background);
        look.pixels.resize(3 * BlockPixels);
        // Order matters here: pixels is filled first, because the split, mean, sum of squares and
        // variance below all read it.
        look.meanColour = blockInOklab(look.picture, 0, 0, look.pixels.data(), &look.linearMeanOklab);
        look.meanOklab = oklabOf(look.meanColour);
        look.lightness.resize(BlockPixels);
        look.chroma.resize(2 * BlockPixels);
        splitBlock(look.pixels.data(), look.lightness.data(), look.chroma.data());
        look.pixelMean = blockMeanOf(look.pixels.data());
        // The sum of squares of every L, a and b value, with the pixels passed as both arguments.
        look.pixelSquares = dotProduct(look.pixels.data(), look.pixels.data(), 3 * BlockPixels);
        // Population variance of lightness: each squared deviation from the mean L is divided by
        // BlockPixels as it is added.
        for (int i = 0; i < BlockPixels; ++i) {
            const float d = look.pixels[size_t(3 * i)] - look.pixelMean.L;
            look.lightnessVariance += d * d / BlockPixels;
        }
    }
}

std::vector<int> allowedCandidates(const SmileyLooks &looks, const AllowedSmileys &allowed)
{
    std::vector<int> positions;
    for (int k = 0; k < looks.count(); ++k)
        if (allowed(looks.value(k)))
            positions.push_back(k);
    return positions;
}

QImage SmileyLooks::draw(const SmileyIndex *cells, int columns, int rows) const
{
    QImage image(columns * CellPixels, rows * CellPixels, QImage::Format_RGB32);
    image.fill(background_);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            // cells holds columns * rows values row after row. A value with no candidate leaves
            // its block as the background fill.
            const int k = indexOf(cells[row * columns + column]);
            if (k < 0)
                continue;
            const QImage &cell = picture(k);
            // Each candidate's picture is RGB32 and CellPixels square, so each of its rows is
            // CellPixels * 4 bytes, copied straight to the block's offset in image.
            for (int y = 0; y < CellPixels; ++y)
                std::memcpy(image.scanLine(row * CellPixels + y) + column * CellPixels * 4, cell.constScanLine(y),
                            CellPixels * 4);
        }
    return image;
}
