// A picture turned into cells: scaled to the cells' size, compared with the smileys in
// OKLab either by mean colour or pixel by pixel, optionally with error diffusion.
#pragma once

#include "import/CellPictures.h"
#include "import/Oklab.h"

#include <QImage>
#include <QSize>

#include <array>
#include <vector>

enum class Matching {
    ByColour,  // the smiley whose mean colour is nearest the cell's mean colour
    ByPicture, // the smiley whose 16 x 16 pixels are nearest the cell's block
};

struct ImportSettings {
    QSize cells{1, 1}; // columns and rows, each 1..100
    Matching matching = Matching::ByColour;
    bool dithering = false;
    // Which slots may be used, EmptyCell (the eraser) last: all smileys, no eraser.
    std::array<bool, SmileyCount + 1> allowed = allSmileys();

    static constexpr std::array<bool, SmileyCount + 1> allSmileys()
    {
        std::array<bool, SmileyCount + 1> all{};
        for (int i = 0; i < SmileyCount; ++i)
            all[i] = true;
        return all;
    }
};

// columns x rows cell values, row after row.
struct CellArray {
    QSize size;
    std::vector<SmileyIndex> cells;

    SmileyIndex at(int x, int y) const { return cells[size_t(y * size.width() + x)]; }
};

// What the matching compares with: each slot's cell picture in OKLab, pixel by pixel
// and as its mean colour. Made once per palette; read-only afterwards, so any thread
// may use it.
class SmileyLooks {
public:
    explicit SmileyLooks(const CellPictures &pictures);

    const CellPictures &pictures() const { return pictures_; }
    // The slot's mean colour (the average of its sRGB pixels), as sRGB and in OKLab.
    QRgb meanColour(SmileyIndex slot) const { return slots_[slot].meanColour; }
    const Oklab &meanOklab(SmileyIndex slot) const { return slots_[slot].meanOklab; }
    // The slot's pixels in OKLab, row after row, L a b interleaved (768 floats).
    const float *pixels(SmileyIndex slot) const { return slots_[slot].pixels.data(); }
    // The mean of those OKLab pixels, and the sum of their squares.
    const Oklab &pixelMean(SmileyIndex slot) const { return slots_[slot].pixelMean; }
    float pixelSquares(SmileyIndex slot) const { return slots_[slot].pixelSquares; }

private:
    struct Slot {
        QRgb meanColour = 0;
        Oklab meanOklab;
        std::vector<float> pixels;
        Oklab pixelMean;
        float pixelSquares = 0;
    };
    CellPictures pictures_;
    std::array<Slot, SmileyCount + 1> slots_;
};

// A picture ready to be matched at one size: composited over white (transparent
// pixels count as white), scaled to the cells, and held in OKLab.
class PreparedPicture {
public:
    // picture must not be null; cells is 1..100 each way. With pixels, the picture is
    // scaled to 16 x 16 pixels per cell and kept pixel by pixel (what ByPicture needs);
    // else only each cell's mean colour is kept.
    PreparedPicture(const QImage &picture, QSize cells, bool pixels);

    QSize cells() const { return cells_; }
    bool hasPixels() const { return !pixels_.empty(); }
    // The cell's mean colour in OKLab, cells row after row.
    const Oklab &colour(int cell) const { return colours_[size_t(cell)]; }
    // The cell's block in OKLab (768 floats, as SmileyLooks::pixels); hasPixels() only.
    const float *block(int cell) const { return pixels_.data() + size_t(cell) * BlockFloats; }
    // The picture as scaled, composited over white: cells * 16 pixels (pixels), or one
    // pixel per cell.
    const QImage &scaled() const { return scaled_; }

    static constexpr int BlockFloats = CellPixels * CellPixels * 3;

private:
    QSize cells_;
    std::vector<Oklab> colours_;
    std::vector<float> pixels_;
    QImage scaled_;
};

// The cells for prepared under settings' matching, dithering and allowed slots (the
// size is prepared's). ByPicture needs a prepared picture with pixels. With no slot
// allowed every cell is EmptyCell.
CellArray matchCells(const PreparedPicture &prepared, const SmileyLooks &looks, const ImportSettings &settings);

// Both steps at once.
CellArray pictureToCells(const QImage &picture, const SmileyLooks &looks, const ImportSettings &settings);
