// The stretch from two percentiles, limited for flat pictures.
#include "import/LightnessStretch.h"

#include "import/PictureCells.h"

#include <algorithm>
#include <numeric>

LightnessStretch lightnessStretch(float low, float high, float smileysLow, float smileysHigh)
{
    const float range = smileysHigh - smileysLow;
    const float spread = std::max(high - low, 0.0f);
    const float gain = spread * MaxContrastGain > range ? range / spread : MaxContrastGain;
    // The picture's middle lands where it lies between black and white, moved only as
    // far as keeps the stretched spread inside the smileys' range; a spread stretched
    // onto the whole range lands exactly on it.
    const float half = spread * gain / 2;
    const float middle = (low + high) / 2;
    const float landing = std::clamp(smileysLow + range * middle, smileysLow + half, smileysHigh - half);
    return {gain, landing - middle * gain};
}

LightnessRange allowedLightness(const SmileyLooks &looks, const std::array<bool, SmileyCount + 1> &allowed,
                                Matching matching)
{
    LightnessRange range{1, 0};
    for (int s = 0; s <= SmileyCount; ++s)
        if (allowed[size_t(s)]) {
            range.low = std::min(range.low, looks.lightness(s, matching));
            range.high = std::max(range.high, looks.lightness(s, matching));
        }
    return range.low <= range.high ? range : LightnessRange{};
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
