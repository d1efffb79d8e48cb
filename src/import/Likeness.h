// How alike a picture and the cells made of it look from afar, where a post is seen
// whole: both blurred by a cell in linear light, then the SSIM of their lightness and
// their mean OKLab distance.
#pragma once

#include "import/PictureCells.h"

#include <vector>

struct LikenessScore {
    double ssim = 0;        // mean SSIM of the blurred lightness over windows of two cells
    double colourError = 0; // mean OKLab distance of the blurred colours
    // What a choice goes by: the SSIM less ColourWeight times the colour error.
    double value = 0;
};

// How much a unit of mean OKLab distance counts against SSIM: enough to part settings
// that look alike, too little to give up likeness of shapes for likeness of colour
// (measured on photographs: 0.3 chose the best SSIM on all but one, 1.0 lost 0.015 of
// mean SSIM for 2.0 of 100 x the colour error).
constexpr double ColourWeight = 0.3;

// Samples of four by four pixels, four a cell each way: fine enough for a blur of a
// whole cell, sixteen times fewer than the pixels.
class Likeness {
public:
    // picture: RGB32, CellPixels a cell (a PreparedPicture's scaled() by picture), cells
    // its size in cells.
    Likeness(const QImage &picture, QSize cells);

    // cells (of the picture's size) drawn with looks' candidates, against the picture.
    LikenessScore of(const CellArray &cells, const SmileyLooks &looks) const;

    static constexpr int SamplesPerCell = 4;

private:
    QSize cells_;
    int width_ = 0;  // samples
    int height_ = 0;
    std::vector<Oklab> picture_; // blurred, in OKLab
};
