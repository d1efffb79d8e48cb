// Auto contrast: the picture's lightness moved onto the range the allowed smileys cover,
// so that a dark or flat picture uses the smileys' whole range instead of the darkest few.
#pragma once

#include "import/Oklab.h"
#include "import/PictureCells.h"

#include <array>
#include <vector>

// The percentiles of the picture's lightness that land on the smileys' darkest and
// lightest: a few stray pixels do not hold the stretch back.
constexpr float LowPercentile = 0.01f;
constexpr float HighPercentile = 0.99f;
// A picture flatter than this share of the smileys' range is stretched only so much,
// around where it lies between black and white, so a flat picture is not made noise.
constexpr float MaxContrastGain = 4.0f;

// L' = gain * L + offset; chroma (a, b) is kept.
struct LightnessStretch {
    float gain = 1;
    float offset = 0;

    float operator()(float L) const { return gain * L + offset; }
    Oklab operator()(const Oklab &c) const { return {gain * c.L + offset, c.a, c.b}; }
};

// The stretch of the picture's low..high lightness onto the smileys' low..high; a
// picture spanning more than the smileys is moved to cover their range, never squeezed.
LightnessStretch lightnessStretch(float low, float high, float smileysLow, float smileysHigh);

// The lightness the candidates at positions cover as matching sees a flat tone: by
// colour from the least to the most of their linear-light means, by picture from the
// middle of the tones the darkest is nearest to the middle of those the lightest is
// nearest to (a busy smiley is far from every flat block). 0..1 when there are none.
struct LightnessRange {
    float low = 0;
    float high = 1;
};
LightnessRange allowedLightness(const SmileyLooks &looks, const std::vector<int> &positions, Matching matching);

// The lightness at share (0..1) of the counts, a histogram of LightnessBins equal bins
// over 0..1; the bin's middle.
constexpr int LightnessBins = 256;
float lightnessPercentile(const std::array<int, LightnessBins> &histogram, float share);
inline int lightnessBin(float L) { return L <= 0 ? 0 : L >= 1 ? LightnessBins - 1 : int(L * LightnessBins); }
