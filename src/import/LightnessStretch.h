// Auto contrast: the picture's tones placed where the allowed smileys' are, so that a
// dark, light or flat picture uses the smileys' whole range instead of the darkest few.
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
// A picture spanning more than this many times the smileys' range is squeezed to it:
// every photo spans more than the sixteen, and kept whole most of it would lie below
// the darkest smiley (measured on twelve pictures at 50 cells: 1.5 to 6 differ by 0.02
// of mean SSIM by colour and not at all by picture; 3 is among the best).
constexpr float MaxSpanOfRange = 3.0f;

// L' = gain * L + offset; chroma (a, b) is kept.
struct LightnessStretch {
    float gain = 1;
    float offset = 0;

    float operator()(float L) const { return gain * L + offset; }
    Oklab operator()(const Oklab &c) const { return {gain * c.L + offset, c.a, c.b}; }
};

// The stretch of the picture's lightness (its low and high percentiles and its median)
// onto the smileys' low..high. A picture spanning less than the smileys is stretched
// onto their range (at most MaxContrastGain times). A wider one is squeezed to at most
// MaxSpanOfRange times their range, its median at their middle, moved only so far that
// it still covers their range: one that spans just their range stays as it is.
LightnessStretch lightnessStretch(float low, float median, float high, float smileysLow, float smileysHigh);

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
