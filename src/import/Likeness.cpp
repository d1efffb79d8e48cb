// Samples in linear light, a summed-area table for the blur, SSIM over windows of 8 x 8
// samples every 4, as the eye sees two cells together.
#include "import/Likeness.h"

#include <cmath>

namespace {

// One sample covers Step pixels each way, so CellPixels must divide evenly by SamplesPerCell; any
// remainder pixels would fall outside every sample.
constexpr int Step = CellPixels / Likeness::SamplesPerCell; // pixels a sample, each way
// An SSIM window spans two cells of samples each way, and meanSsim moves it by one cell, so
// neighbouring windows overlap by half.
constexpr int Window = 2 * Likeness::SamplesPerCell;

// Linear-light channels, summed while sampling and then divided back into a mean of 0..1 each.
struct Linear {
    float r = 0, g = 0, b = 0;
};

// The mean linear colour of each Step x Step square of image from (x0, y0), columns x
// rows of them, into out from at, row by row with stride.
void linearSamples(const QImage &image, int x0, int y0, int columns, int rows, Linear *out, int stride)
{
    for (int sy = 0; sy < rows; ++sy)
        for (int sx = 0; sx < columns; ++sx) {
            Linear sum;
            for (int y = 0; y < Step; ++y) {
                // The scan line is read as QRgb, so image must be a 32-bit format and must hold at
                // least x0 + columns * Step columns and y0 + rows * Step rows; alpha is not read.
                const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y0 + sy * Step + y)) + x0 + sx * Step;
                for (int x = 0; x < Step; ++x) {
                    // The channels are averaged after conversion to linear light, so a sample
                    // mixes light as the eye does from afar; averaging sRGB values would darken
                    // edges.
                    sum.r += linearOf(qRed(line[x]));
                    sum.g += linearOf(qGreen(line[x]));
                    sum.b += linearOf(qBlue(line[x]));
                }
            }
            // With Step 4 the share is 1/16: each sample is the plain mean of its square.
            constexpr float share = 1.0f / (Step * Step);
            out[sy * stride + sx] = {sum.r * share, sum.g * share, sum.b * share};
        }
}

// samples (width x height) blurred by a box of one cell around each, in OKLab.
std::vector<Oklab> blurred(const std::vector<Linear> &samples, int width, int height)
{
    // The summed-area table has one extra row and column of zeros, so the recurrence and the box
    // sums can read at(x, 0) and at(0, y) without bounds checks; doubles keep the running sums
    // exact enough over large pictures.
    std::vector<double> table(size_t(width + 1) * size_t(height + 1) * 3, 0.0);
    const auto at = [&](int x, int y, int c) -> double & {
        return table[(size_t(y) * size_t(width + 1) + size_t(x)) * 3 + size_t(c)];
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Linear &s = samples[size_t(y * width + x)];
            const float channels[3] = {s.r, s.g, s.b};
            // Each entry holds the sum of all samples above and to the left, inclusive: its own
            // value plus the two neighbouring sums, less their shared corner.
            for (int c = 0; c < 3; ++c)
                at(x + 1, y + 1, c) = channels[c] + at(x, y + 1, c) + at(x + 1, y, c) - at(x, y, c);
        }
    // The box runs from x - Half to x + Half - 1, so with four samples a cell it is exactly one
    // cell wide; at x = 0 it is clipped to 0..1 and the area shrinks to match, so an edge sample
    // is still a true mean.
    constexpr int Half = Likeness::SamplesPerCell / 2;
    std::vector<Oklab> result(samples.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int x0 = std::max(0, x - Half), x1 = std::min(width, x + Half);
            const int y0 = std::max(0, y - Half), y1 = std::min(height, y + Half);
            // The area is never zero, because x1 is at least x + 1 and x0 at most x.
            const double area = double(x1 - x0) * (y1 - y0);
            float mean[3];
            for (int c = 0; c < 3; ++c)
                mean[c] = float((at(x1, y1, c) - at(x0, y1, c) - at(x1, y0, c) + at(x0, y0, c)) / area);
            // The blurred colour is converted to OKLab only now, so the blur happens in linear
            // light.
            result[size_t(y * width + x)] = oklabOfLinear(mean[0], mean[1], mean[2]);
        }
    return result;
}

double meanSsim(const std::vector<Oklab> &a, const std::vector<Oklab> &b, int width, int height)
{
    // These are SSIM's usual stabilising constants K1 = 0.01 and K2 = 0.03, squared, for lightness
    // ranging over 0..1.
    constexpr double C1 = 0.01 * 0.01, C2 = 0.03 * 0.03;
    constexpr int n = Window * Window;
    double total = 0;
    int windows = 0;
    // Windows start every cell. A row of 3 cells (12 samples) gives windows at 0 and 4, and the
    // one at 8 would overrun; only the lightness channel is compared.
    for (int y = 0; y + Window <= height; y += Window / 2)
        for (int x = 0; x + Window <= width; x += Window / 2) {
            double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
            for (int j = y; j < y + Window; ++j)
                for (int i = x; i < x + Window; ++i) {
                    const double la = a[size_t(j * width + i)].L, lb = b[size_t(j * width + i)].L;
                    sa += la;
                    sb += lb;
                    saa += la * la;
                    sbb += lb * lb;
                    sab += la * lb;
                }
            const double ma = sa / n, mb = sb / n;
            // These are the sample variances and covariance, divided by n - 1.
            const double vaa = (saa - n * ma * ma) / (n - 1), vbb = (sbb - n * mb * mb) / (n - 1);
            const double vab = (sab - n * ma * mb) / (n - 1);
            total += (2 * ma * mb + C1) * (2 * vab + C2) / ((ma * ma + mb * mb + C1) * (vaa + vbb + C2));
            ++windows;
        }
    // No window fits when the picture is less than two cells wide or tall.
    if (windows > 0)
        return total / windows;
    // Smaller than one window: the whole as one.
    double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
    const double count = double(a.size());
    for (size_t i = 0; i < a.size(); ++i) {
        sa += a[i].L;
        sb += b[i].L;
        saa += double(a[i].L) * a[i].L;
        sbb += double(b[i].L) * b[i].L;
        sab += double(a[i].L) * b[i].L;
    }
    const double ma = sa / count, mb = sb / count;
    const double vaa = saa / count - ma * ma, vbb = sbb / count - mb * mb, vab = sab / count - ma * mb;
    return (2 * ma * mb + C1) * (2 * vab + C2) / ((ma * ma + mb * mb + C1) * (vaa + vbb + C2));
}

} // namespace

// picture must be at least cells times CellPixels pixels each way. It is sampled and blurred once
// here, and every later call of of() compares against this result.
Likeness::Likeness(const QImage &picture, QSize cells)
    : cells_(cells), width_(cells.width() * SamplesPerCell), height_(cells.height() * SamplesPerCell)
{
    std::vector<Linear> samples(size_t(width_) * size_t(height_));
    linearSamples(picture, 0, 0, width_, height_, samples.data(), width_);
    picture_ = blurred(samples, width_, height_);
}

// Each cell's samples are copied from its candidate's picture or the empty cell's. The whole is
// then blurred as the picture was, so both sides pass through the same steps.
LikenessScore Likeness::of(const CellArray &cells, const SmileyLooks &looks) const
{
    // Each candidate's samples, made when first used.
    constexpr int PerCell = SamplesPerCell * SamplesPerCell;
    // An empty vector means the candidate has not been sampled yet, so each candidate is sampled
    // at most once per call.
    std::vector<std::vector<Linear>> looksSamples(size_t(looks.count()));
    std::vector<Linear> background(PerCell);
    // A single drawn empty cell supplies the samples for every cell whose value has no index in
    // looks.
    const QImage backgroundCell = looks.draw(&EmptyCell, 1, 1);
    linearSamples(backgroundCell, 0, 0, SamplesPerCell, SamplesPerCell, background.data(), SamplesPerCell);

    std::vector<Linear> samples(picture_.size());
    for (int cy = 0; cy < cells_.height(); ++cy)
        for (int cx = 0; cx < cells_.width(); ++cx) {
            const int k = looks.indexOf(cells.at(cx, cy));
            const Linear *cell = background.data();
            if (k >= 0) {
                std::vector<Linear> &own = looksSamples[size_t(k)];
                if (own.empty()) {
                    own.resize(PerCell);
                    linearSamples(looks.picture(k), 0, 0, SamplesPerCell, SamplesPerCell, own.data(), SamplesPerCell);
                }
                cell = own.data();
            }
            // The cell's SamplesPerCell square of samples goes to its place in the full sample
            // grid.
            for (int y = 0; y < SamplesPerCell; ++y)
                for (int x = 0; x < SamplesPerCell; ++x)
                    samples[size_t((cy * SamplesPerCell + y) * width_ + cx * SamplesPerCell + x)] =
                        cell[y * SamplesPerCell + x];
        }
    const std::vector<Oklab> result = blurred(samples, width_, height_);
    LikenessScore score;
    score.ssim = meanSsim(picture_, result, width_, height_);
    double distance = 0;
    for (size_t i = 0; i < result.size(); ++i)
        distance += std::sqrt(double(distanceSquared(picture_[i], result[i])));
    score.colourError = distance / double(result.size());
    // For example, an SSIM of 0.60 and a colour error of 0.05 give 0.60 - 0.3 * 0.05 = 0.585.
    score.value = score.ssim - ColourWeight * score.colourError;
    return score;
}
