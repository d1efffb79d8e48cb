// What the matching compares a picture with: each candidate's cell over the post's
// background, in OKLab pixel by pixel and as mean colours.
#pragma once

#include "import/ImportCandidates.h"
#include "import/Oklab.h"

#include <QHash>
#include <QImage>

#include <vector>

// The background a post is shown on unless told otherwise.
constexpr QRgb DefaultPostBackground = 0xffffffff;

// Made once per list of candidates; read-only afterwards, so any thread may use it.
// Candidates are named by their position k in the list (0..count() - 1); the empty cell
// is always among them: when the list has none, one is added last, so the sixteen and
// the empty cell take positions 0..16, their own values.
class SmileyLooks {
public:
    explicit SmileyLooks(const ImportCandidates &candidates, QRgb background = DefaultPostBackground);

    int count() const { return int(looks_.size()); }
    const ImportCandidate &candidate(int k) const { return candidates_[size_t(k)]; }
    SmileyIndex value(int k) const { return candidates_[size_t(k)].value; }
    // The position of the candidate of value, or -1.
    int indexOf(SmileyIndex value) const { return positions_.value(value, -1); }
    int emptyCell() const { return indexOf(EmptyCell); }
    QRgb background() const { return background_; }

    // The candidate's cell as a post shows it: its picture over the background, RGB32,
    // CellPixels square.
    const QImage &picture(int k) const { return looks_[size_t(k)].picture; }
    // Its mean colour (the average of its sRGB pixels), as sRGB and in OKLab.
    QRgb meanColour(int k) const { return looks_[size_t(k)].meanColour; }
    const Oklab &meanOklab(int k) const { return looks_[size_t(k)].meanOklab; }
    // Its mean colour in linear light (the average of its linear RGB pixels), in OKLab:
    // what the eye averages a smiley seen small to.
    const Oklab &linearMeanOklab(int k) const { return looks_[size_t(k)].linearMeanOklab; }
    // Its pixels in OKLab, row after row, L a b interleaved (768 floats).
    const float *pixels(int k) const { return looks_[size_t(k)].pixels.data(); }
    // The lightness of those pixels alone (256 floats), and their a and b (512 floats).
    const float *pixelLightness(int k) const { return looks_[size_t(k)].lightness.data(); }
    const float *pixelChroma(int k) const { return looks_[size_t(k)].chroma.data(); }
    // The mean of those OKLab pixels, and the sum of their squares.
    const Oklab &pixelMean(int k) const { return looks_[size_t(k)].pixelMean; }
    float pixelSquares(int k) const { return looks_[size_t(k)].pixelSquares; }
    // The variance of the pixels' lightness.
    float lightnessVariance(int k) const { return looks_[size_t(k)].lightnessVariance; }

    // columns x rows cell values, row after row, each drawn as its candidate's cell;
    // values no candidate has show the background.
    QImage draw(const SmileyIndex *cells, int columns, int rows) const;

private:
    struct Look {
        QImage picture;
        QRgb meanColour = 0;
        Oklab meanOklab;
        Oklab linearMeanOklab;
        std::vector<float> pixels;
        std::vector<float> lightness;
        std::vector<float> chroma;
        Oklab pixelMean;
        float pixelSquares = 0;
        float lightnessVariance = 0;
    };
    QRgb background_;
    ImportCandidates candidates_;
    QHash<SmileyIndex, int> positions_;
    std::vector<Look> looks_;
};

// The positions in looks of the candidates allowed, in looks' order.
std::vector<int> allowedCandidates(const SmileyLooks &looks, const AllowedSmileys &allowed);

// The 16 x 16 block of image (RGB32) at cell (column, row) in OKLab into out (768
// floats), and its mean sRGB colour; with linearMean, the mean of its linear RGB there too.
QRgb blockInOklab(const QImage &image, int column, int row, float *out, Oklab *linearMean = nullptr);
// block's pixels (L a b interleaved) split: their lightness into lightness (256
// floats), their a and b into chroma (512 floats, a b interleaved).
void splitBlock(const float *block, float *lightness, float *chroma);
// The mean of a block's 256 OKLab pixels.
Oklab blockMeanOf(const float *block);
// The sum of x[i] * y[i] for n a multiple of 8.
float dotProduct(const float *x, const float *y, int n);
