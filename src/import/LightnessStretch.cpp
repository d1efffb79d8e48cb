// The stretch from three percentiles, limited for flat and for wide pictures.
#include "import/LightnessStretch.h"

#include "import/PictureCells.h"

#include <algorithm>
#include <numeric>

LightnessStretch lightnessStretch(float low, float median, float high, float smileysLow, float smileysHigh)
{
    const float range = smileysHigh - smileysLow;
    const float spread = std::max(high - low, 0.0f);
    if (spread > range) {
        const float gain = std::min(1.0f, MaxSpanOfRange * range / spread);
        const float middle = (smileysLow + smileysHigh) / 2;
        return {gain, std::clamp(middle - gain * median, smileysHigh - gain * high, smileysLow - gain * low)};
    }
    const float gain = spread * MaxContrastGain > range ? range / spread : MaxContrastGain;
    // The picture's middle lands where it lies between black and white, moved only as
    // far as keeps the stretched spread inside the smileys' range; a spread stretched
    // onto the whole range lands exactly on it.
    const float half = spread * gain / 2;
    const float middle = (low + high) / 2;
    const float landing = std::clamp(smileysLow + range * middle, smileysLow + half, smileysHigh - half);
    return {gain, landing - middle * gain};
}

namespace {

// By colour, a flat tone takes the candidate whose mean is nearest, so their means are
// the range.
LightnessRange meansRange(const SmileyLooks &looks, const std::vector<int> &positions)
{
    LightnessRange range{1, 0};
    for (const int s : positions) {
        range.low = std::min(range.low, looks.linearMeanOklab(s).L);
        range.high = std::max(range.high, looks.linearMeanOklab(s).L);
    }
    return range;
}

// By picture, a flat block of tone x lies (x - m)^2 + v from a candidate whose pixels'
// lightness has mean m and variance v, so a busy dark smiley wins only tones well below
// its mean. The range runs from the middle of the tones the darkest winner takes to the
// middle of those the lightest winner takes.
LightnessRange winnersRange(const SmileyLooks &looks, const std::vector<int> &positions)
{
    constexpr int Tones = 256;
    const auto winner = [&](int tone) {
        const float x = float(tone) / (Tones - 1);
        int best = -1;
        float bestCost = 0;
        for (const int s : positions) {
            const float d = x - looks.pixelMean(s).L;
            const float cost = d * d + looks.lightnessVariance(s);
            if (best < 0 || cost < bestCost) {
                best = s;
                bestCost = cost;
            }
        }
        return best;
    };
    int darkEnd = 0;
    while (darkEnd + 1 < Tones && winner(darkEnd + 1) == winner(0))
        ++darkEnd;
    int lightStart = Tones - 1;
    while (lightStart > 0 && winner(lightStart - 1) == winner(Tones - 1))
        --lightStart;
    return {darkEnd / 2.0f / (Tones - 1), (lightStart + Tones - 1) / 2.0f / (Tones - 1)};
}

} // namespace

LightnessRange allowedLightness(const SmileyLooks &looks, const std::vector<int> &positions, Matching matching)
{
    if (positions.empty())
        return {};
    return matching == Matching::ByColour ? meansRange(looks, positions) : winnersRange(looks, positions);
}

float lightnessPercentile(const std::array<int, LightnessBins> &histogram, float share)
{
    const long total = std::accumulate(histogram.begin(), histogram.end(), 0L);
    const long wanted = std::max(1L, long(share * float(total) + 0.5f));
    long seen = 0;
    for (int bin = 0; bin < LightnessBins; ++bin) {
        seen += histogram[size_t(bin)];
        if (seen >= wanted)
            return (bin + 0.5f) / LightnessBins;
    }
    return 1;
}
