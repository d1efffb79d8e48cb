// Matching cells against the smileys. ByPicture scores a smiley s for a block p by
// |s|^2 - 2 p.s (the block's own |p|^2 is the same for every smiley): one dot product of
// 768 floats per candidate and cell, done once when the picture is prepared. Auto contrast
// moves each pixel's lightness by an affine stretch, which moves p.s by the block's
// lightness times the smiley's: a second, shorter product, so the stretch can change
// with the smileys allowed without preparing again.
#include "import/PictureCells.h"

#include "import/LightnessStretch.h"
#include "import/PictureBackground.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int BlockPixels = CellPixels * CellPixels;
constexpr QRgb White = 0xffffffff;

// The carried error is held to this in each channel, so a colour the allowed smileys
// cannot reach does not pile up error without end.
constexpr float MaxCarriedError = 0.25f;
// The share of a cell's error in hue and chroma that is carried on (its lightness error
// is carried whole): a grey cell matched by a yellow smiley must not make its
// neighbours blue. Measured on photographs at 50 cells against carrying it whole: SSIM
// of lightness seen from afar 0.552 -> 0.568 by colour, 0.523 -> 0.514 by picture, the
// colour error the same; on greys a fifth fewer hued smileys.
constexpr float ChromaCarried = 0.25f;

static_assert(PreparedPicture::BlockFloats % 8 == 0, "blocks split into eight sums");

QRgb overBackground(QRgb premultiplied, QRgb background)
{
    const int clear = 255 - qAlpha(premultiplied);
    if (background == White)
        return qRgb(qRed(premultiplied) + clear, qGreen(premultiplied) + clear, qBlue(premultiplied) + clear);
    const auto under = [&](int channel) { return (channel * clear + 127) / 255; };
    return qRgb(qRed(premultiplied) + under(qRed(background)), qGreen(premultiplied) + under(qGreen(background)),
                qBlue(premultiplied) + under(qBlue(background)));
}

// picture at size, composited over background, as RGB32; when the picture has an alpha
// channel, the alpha of each pixel as scaled (0..255) goes to alpha, row after row.
QImage scaledOver(const QImage &picture, QSize size, QRgb background, std::vector<quint8> &alpha)
{
    const bool hasAlpha = picture.hasAlphaChannel();
    QImage scaled = picture.convertToFormat(hasAlpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32)
                        .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (hasAlpha) {
        scaled = scaled.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        alpha.resize(size_t(scaled.width()) * size_t(scaled.height()));
        for (int y = 0; y < scaled.height(); ++y) {
            auto *row = reinterpret_cast<QRgb *>(scaled.scanLine(y));
            for (int x = 0; x < scaled.width(); ++x) {
                alpha[size_t(y) * size_t(scaled.width()) + size_t(x)] = quint8(qAlpha(row[x]));
                row[x] = overBackground(row[x], background);
            }
        }
    }
    return scaled.convertToFormat(QImage::Format_RGB32);
}

// Every fifth pixel's lightness goes to the percentiles: plenty, and never one column.
constexpr int HistogramStep = 5;

// The share of opaque pixels below which a cell is background.
constexpr float BackgroundOpacity = 0.5f;

bool isCancelled(const std::atomic<bool> *cancelled)
{
    return cancelled && cancelled->load(std::memory_order_relaxed);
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

PreparedPicture::PreparedPicture(const QImage &picture, QSize cells, Matching matching, const SmileyLooks &looks,
                                 bool forContrast, const std::atomic<bool> *cancelled)
    : cells_(cells), candidates_(looks.count()), forContrast_(forContrast)
{
    const int count = cells.width() * cells.height();
    colours_.resize(size_t(count));
    std::array<int, LightnessBins> histogram{};
    std::vector<quint8> alpha;
    if (matching == Matching::ByColour) {
        scaled_ = scaledOver(picture, cells, looks.background(), alpha);
        for (int cell = 0; cell < count; ++cell)
            colours_[size_t(cell)] = oklabOf(scaled_.pixel(cell % cells.width(), cell / cells.width()));
        if (!alpha.empty()) {
            opacity_.resize(size_t(count));
            for (int cell = 0; cell < count; ++cell)
                opacity_[size_t(cell)] = alpha[size_t(cell)] / 255.0f;
        }
        if (forContrast)
            for (int cell = 0; cell < count; ++cell)
                if (opacity(cell) >= BackgroundOpacity)
                    ++histogram[size_t(lightnessBin(colours_[size_t(cell)].L))];
    } else {
        scaled_ = scaledOver(picture, cells * CellPixels, looks.background(), alpha);
        const int width = cells.width() * CellPixels;
        if (!alpha.empty()) {
            opacity_.resize(size_t(count));
            for (int cell = 0; cell < count; ++cell) {
                const int x0 = cell % cells.width() * CellPixels, y0 = cell / cells.width() * CellPixels;
                int sum = 0;
                for (int y = y0; y < y0 + CellPixels; ++y)
                    for (int x = x0; x < x0 + CellPixels; ++x)
                        sum += alpha[size_t(y) * size_t(width) + size_t(x)];
                opacity_[size_t(cell)] = float(sum) / (255.0f * BlockPixels);
            }
        }
        blockMeans_.resize(size_t(count));
        const bool keepBlocks = candidates_ > MostScored;
        if (keepBlocks)
            blocks_.resize(size_t(count) * BlockFloats);
        else
            scores_.resize(size_t(count) * size_t(candidates_));
        if (forContrast && !keepBlocks)
            lightScores_.resize(scores_.size());
        std::vector<float> block(BlockFloats);
        std::vector<float> lightness(BlockPixels);
        std::vector<float> chroma(2 * BlockPixels);
        for (int y = 0; y < cells.height(); ++y) {
            if (isCancelled(cancelled))
                return;
            for (int x = 0; x < cells.width(); ++x) {
                const int cell = y * cells.width() + x;
                colours_[size_t(cell)] = oklabOf(blockInOklab(scaled_, x, y, block.data()));
                blockMeans_[size_t(cell)] = blockMeanOf(block.data());
                const size_t first = size_t(cell) * size_t(candidates_);
                if (keepBlocks) {
                    std::copy(block.begin(), block.end(), blocks_.begin() + std::ptrdiff_t(size_t(cell) * BlockFloats));
                    if (forContrast && opacity(cell) >= BackgroundOpacity)
                        for (int i = 0; i < BlockPixels; i += HistogramStep)
                            ++histogram[size_t(lightnessBin(block[size_t(3 * i)]))];
                    continue;
                }
                if (!forContrast) {
                    for (int s = 0; s < candidates_; ++s)
                        scores_[first + size_t(s)] =
                            looks.pixelSquares(s) - 2 * dotProduct(block.data(), looks.pixels(s), BlockFloats);
                    continue;
                }
                // The same product in two parts, the lightness's kept apart: no more work.
                splitBlock(block.data(), lightness.data(), chroma.data());
                for (int s = 0; s < candidates_; ++s) {
                    const float light = dotProduct(lightness.data(), looks.pixelLightness(s), BlockPixels);
                    lightScores_[first + size_t(s)] = light;
                    scores_[first + size_t(s)] =
                        looks.pixelSquares(s) -
                        2 * (light + dotProduct(chroma.data(), looks.pixelChroma(s), 2 * BlockPixels));
                }
                if (opacity(cell) >= BackgroundOpacity)
                    for (int i = 0; i < BlockPixels; i += HistogramStep)
                        ++histogram[size_t(lightnessBin(lightness[size_t(i)]))];
            }
        }
    }
    if (forContrast) {
        lightnessLow_ = lightnessPercentile(histogram, LowPercentile);
        lightnessMedian_ = lightnessPercentile(histogram, 0.5f);
        lightnessHigh_ = lightnessPercentile(histogram, HighPercentile);
    }
    complete_ = true;
}

namespace {

// Which candidate wins wherever several score the same: the first in the list.
struct Best {
    int candidate = -1;
    float score = std::numeric_limits<float>::infinity();

    void consider(int s, float sScore)
    {
        if (sScore < score || (sScore == score && s < candidate)) {
            score = sScore;
            candidate = s;
        }
    }
};

// By picture among many candidates: a block q lies from candidate s at least
// N |mean q - mean s|^2 + (spread q - spread s)^2 in lightness and in chroma each (the
// summed squared distance is the means' part plus the parts about the means, and
// those differ by at least their lengths' difference). So the candidates are scored nearest bound first, and once the
// best distance found is below every other bound the rest cannot win: the same winner
// as scoring them all, for a few dot products a cell instead of one a candidate.
class PrunedByPicture {
public:
    PrunedByPicture(const SmileyLooks &looks, const std::vector<int> &candidates, bool exhaustive)
        : looks_(looks), candidates_(candidates), exhaustive_(exhaustive), q_(PreparedPicture::BlockFloats),
          bounds_(candidates.size())
    {
        // Apart, so that the bounds of all of them are one loop the compiler can vectorise.
        for (const int s : candidates) {
            const Oklab &mean = looks.pixelMean(s);
            meanL_.push_back(mean.L);
            meanA_.push_back(mean.a);
            meanB_.push_back(mean.b);
            const auto [lightness, chroma] = spreads(looks.pixels(s), mean);
            spreadL_.push_back(lightness);
            spreadChroma_.push_back(chroma);
        }
    }

    // The winner for block p (mean pMean) with its lightness stretched and error added.
    int best(const float *p, const Oklab &pMean, const LightnessStretch &stretch, const Oklab &error)
    {
        for (int i = 0; i < BlockPixels; ++i) {
            q_[size_t(3 * i)] = stretch(p[3 * i]) + error.L;
            q_[size_t(3 * i + 1)] = p[3 * i + 1] + error.a;
            q_[size_t(3 * i + 2)] = p[3 * i + 2] + error.b;
        }
        Best best;
        const auto score = [&](size_t i) {
            const int s = candidates_[i];
            best.consider(s, looks_.pixelSquares(s) - 2 * dotProduct(q_.data(), looks_.pixels(s), PreparedPicture::BlockFloats));
        };
        if (exhaustive_) {
            for (size_t i = 0; i < candidates_.size(); ++i)
                score(i);
            return best.candidate;
        }
        const Oklab qMean = stretch(pMean) + error;
        const float qSquares = dotProduct(q_.data(), q_.data(), PreparedPicture::BlockFloats);
        const auto [qSpreadL, qSpreadChroma] = spreads(q_.data(), qMean);
        const size_t n = candidates_.size();
        for (size_t i = 0; i < n; ++i) {
            const float dL = meanL_[i] - qMean.L, da = meanA_[i] - qMean.a, db = meanB_[i] - qMean.b;
            const float apartL = qSpreadL - spreadL_[i], apartChroma = qSpreadChroma - spreadChroma_[i];
            bounds_[i] = BlockPixels * (dL * dL + da * da + db * db) + apartL * apartL + apartChroma * apartChroma;
        }
        // The nearest bound first, then every other that the best distance does not rule out.
        const size_t nearest = size_t(std::min_element(bounds_.begin(), bounds_.end()) - bounds_.begin());
        score(nearest);
        for (size_t i = 0; i < n; ++i) {
            // The bound against the best distance, with room for the sums' rounding.
            const float bestDistance = qSquares + best.score;
            if (i != nearest && bounds_[i] <= bestDistance + 1e-3f * (1 + std::abs(bestDistance)))
                score(i);
        }
        return best.candidate;
    }

private:
    // How far a block's pixels lie from their mean, in lightness and in chroma: the roots
    // of the summed squared distances.
    static std::pair<float, float> spreads(const float *block, const Oklab &mean)
    {
        float lightness = 0, chroma = 0;
        for (int i = 0; i < BlockPixels; ++i) {
            const float dL = block[3 * i] - mean.L, da = block[3 * i + 1] - mean.a, db = block[3 * i + 2] - mean.b;
            lightness += dL * dL;
            chroma += da * da + db * db;
        }
        return {std::sqrt(lightness), std::sqrt(chroma)};
    }

    const SmileyLooks &looks_;
    const std::vector<int> &candidates_;
    bool exhaustive_;
    std::vector<float> q_;
    std::vector<float> meanL_, meanA_, meanB_, spreadL_, spreadChroma_;
    std::vector<float> bounds_;
};

// By colour among many candidates: sorted by lightness, searched outward from the
// target's until the lightness alone lies further than the best found.
class NearestByColour {
public:
    template <class MeanOf>
    NearestByColour(const std::vector<int> &candidates, MeanOf &&meanOf)
    {
        for (const int s : candidates)
            sorted_.push_back({meanOf(s), s});
        std::stable_sort(sorted_.begin(), sorted_.end(),
                         [](const Entry &a, const Entry &b) { return a.mean.L < b.mean.L; });
    }

    int best(const Oklab &target) const
    {
        const auto from = std::lower_bound(sorted_.begin(), sorted_.end(), target.L,
                                           [](const Entry &e, float L) { return e.mean.L < L; });
        Best best;
        for (auto at = from; at != sorted_.end(); ++at) {
            const float apart = at->mean.L - target.L;
            if (apart * apart > best.score)
                break;
            best.consider(at->candidate, distanceSquared(target, at->mean));
        }
        for (auto at = from; at != sorted_.begin();) {
            --at;
            const float apart = target.L - at->mean.L;
            if (apart * apart > best.score)
                break;
            best.consider(at->candidate, distanceSquared(target, at->mean));
        }
        return best.candidate;
    }

private:
    struct Entry {
        Oklab mean;
        int candidate;
    };
    std::vector<Entry> sorted_;
};

std::optional<CellArray> match(const PreparedPicture &prepared, const SmileyLooks &looks,
                               const ImportSettings &settings, const std::atomic<bool> *cancelled,
                               bool exhaustive = false)
{
    const int width = prepared.cells().width();
    const int height = prepared.cells().height();
    CellArray result{prepared.cells(), std::vector<SmileyIndex>(size_t(width * height), EmptyCell)};
    const std::vector<int> candidates = allowedCandidates(looks, settings.allowed);
    const bool byPicture = settings.matching == Matching::ByPicture;
    Q_ASSERT(prepared.complete());
    Q_ASSERT(!byPicture || prepared.byPicture());
    Q_ASSERT(!settings.autoContrast || prepared.forContrast());

    // With auto contrast: the stretch, and how it moves each candidate's score (see the top).
    LightnessStretch stretch;
    std::vector<float> lightnessSums(size_t(looks.count()));
    if (settings.autoContrast) {
        const LightnessRange range = allowedLightness(looks, candidates, settings.matching);
        stretch = lightnessStretch(prepared.lightnessLow(), prepared.lightnessMedian(), prepared.lightnessHigh(),
                                   range.low, range.high);
        for (int s = 0; s < looks.count(); ++s)
            lightnessSums[size_t(s)] = BlockPixels * looks.pixelMean(s).L;
    }
    const auto meanOf = [&](int s) -> const Oklab & {
        return byPicture ? looks.pixelMean(s) : settings.autoContrast ? looks.linearMeanOklab(s) : looks.meanOklab(s);
    };
    std::optional<PrunedByPicture> prunedByPicture;
    if (byPicture && prepared.keepsBlocks())
        prunedByPicture.emplace(looks, candidates, exhaustive);
    std::optional<NearestByColour> nearestByColour;
    if (!byPicture && int(candidates.size()) > PreparedPicture::MostScored && !exhaustive)
        nearestByColour.emplace(candidates, meanOf);

    // Error carried to this row and the next, with a spare cell at either end.
    std::vector<Oklab> carried(size_t(width + 2)), next(size_t(width + 2));
    for (int y = 0; y < height; ++y) {
        if (isCancelled(cancelled))
            return std::nullopt;
        for (int x = 0; x < width; ++x) {
            const int cell = y * width + x;
            if (settings.background && prepared.opacity(cell) < BackgroundOpacity) {
                result.cells[size_t(cell)] = *settings.background; // takes no error, passes none on
                continue;
            }
            if (candidates.empty())
                continue;
            Oklab error = carried[size_t(x + 1)];
            error = {clampError(error.L), clampError(error.a), clampError(error.b)};
            int best = candidates.front();
            float bestScore = std::numeric_limits<float>::infinity();
            Oklab target;
            if (prunedByPicture) {
                target = stretch(prepared.blockMean(cell)) + error;
                best = prunedByPicture->best(prepared.block(cell), prepared.blockMean(cell), stretch, error);
            } else if (nearestByColour) {
                target = (settings.autoContrast ? stretch(prepared.colour(cell)) : prepared.colour(cell)) + error;
                best = nearestByColour->best(target);
            } else if (byPicture) {
                target = prepared.blockMean(cell) + error;
                float gainShift = 0, offsetShift = 0;
                if (settings.autoContrast) {
                    target = stretch(prepared.blockMean(cell)) + error;
                    gainShift = 2 * (stretch.gain - 1);
                    offsetShift = 2 * stretch.offset;
                }
                for (const int s : candidates) {
                    // |p + e - s|^2 summed, less what is the same for every s.
                    float score = prepared.score(cell, s) - 2 * BlockPixels * dot(error, looks.pixelMean(s));
                    if (settings.autoContrast)
                        score -= gainShift * prepared.lightScore(cell, s) + offsetShift * lightnessSums[size_t(s)];
                    if (score < bestScore) {
                        bestScore = score;
                        best = s;
                    }
                }
            } else {
                target = (settings.autoContrast ? stretch(prepared.colour(cell)) : prepared.colour(cell)) + error;
                for (const int s : candidates) {
                    const float score = distanceSquared(target, meanOf(s));
                    if (score < bestScore) {
                        bestScore = score;
                        best = s;
                    }
                }
            }
            result.cells[size_t(cell)] = looks.value(best);
            if (!settings.dithering)
                continue;
            // Floyd and Steinberg's shares: 7/16 right, 3/16, 5/16 and 1/16 below.
            Oklab left = target - meanOf(best);
            left.a *= ChromaCarried;
            left.b *= ChromaCarried;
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

} // namespace

CellArray matchCells(const PreparedPicture &prepared, const SmileyLooks &looks, const ImportSettings &settings)
{
    return *match(prepared, looks, settings, nullptr);
}

std::optional<CellArray> matchCells(const PreparedPicture &prepared, const SmileyLooks &looks,
                                    const ImportSettings &settings, const std::atomic<bool> &cancelled)
{
    return match(prepared, looks, settings, &cancelled);
}

CellArray matchCellsExhaustively(const PreparedPicture &prepared, const SmileyLooks &looks,
                                 const ImportSettings &settings)
{
    return *match(prepared, looks, settings, nullptr, true);
}

CellArray pictureToCells(const QImage &picture, const SmileyLooks &looks, const ImportSettings &settings)
{
    const PreparedPicture prepared(settings.lightBackground ? withLightBorderCleared(picture) : picture,
                                   settings.cells, settings.matching, looks, settings.autoContrast);
    return matchCells(prepared, looks, settings);
}
