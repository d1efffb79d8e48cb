// A picture turned into cells: scaled to the cells' size, compared with the smileys in
// OKLab either by mean colour or pixel by pixel, optionally with error diffusion.
#pragma once

#include "import/CellPictures.h"
#include "import/Oklab.h"
#include "model/ProjectGrid.h"

#include <QImage>
#include <QPoint>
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

// cells written with their top-left at grid cell topLeft: the grid cells they land on,
// row after row, each with its value; cells beyond the grid's edges are left out.
std::vector<CellValue> placedCells(const CellArray &cells, QPoint topLeft);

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
// pixels count as white), scaled to the cells, and held in OKLab. Prepared for
// ByPicture, it also holds how far each cell's block lies from every slot's picture
// under looks, so that matching again with other settings costs next to nothing.
class PreparedPicture {
public:
    // picture must not be null; cells is 1..100 each way. For ByPicture the picture is
    // scaled to 16 x 16 pixels a cell and compared with looks' pictures; for ByColour
    // only each cell's mean colour is kept.
    PreparedPicture(const QImage &picture, QSize cells, Matching matching, const SmileyLooks &looks);

    QSize cells() const { return cells_; }
    bool byPicture() const { return !scores_.empty(); }
    // The cell's mean colour in OKLab, cells row after row.
    const Oklab &colour(int cell) const { return colours_[size_t(cell)]; }
    // byPicture() only: the mean of the cell's OKLab pixels, and for slot s the sum over
    // the block of |s|^2 - 2 p.s, which orders the slots as the summed squared distance
    // between block pixel p and picture pixel s does.
    const Oklab &blockMean(int cell) const { return blockMeans_[size_t(cell)]; }
    float score(int cell, SmileyIndex slot) const { return scores_[size_t(cell) * (SmileyCount + 1) + size_t(slot)]; }
    // The picture as scaled, composited over white: 16 pixels a cell (ByPicture), or one
    // pixel a cell.
    const QImage &scaled() const { return scaled_; }

    static constexpr int BlockFloats = CellPixels * CellPixels * 3;

private:
    QSize cells_;
    std::vector<Oklab> colours_;
    std::vector<Oklab> blockMeans_;
    std::vector<float> scores_;
    QImage scaled_;
};

// The cells for prepared under settings' matching, dithering and allowed slots (the
// size is prepared's). ByPicture needs a picture prepared for it, with the same looks.
// With no slot allowed every cell is EmptyCell.
CellArray matchCells(const PreparedPicture &prepared, const SmileyLooks &looks, const ImportSettings &settings);

// Both steps at once.
CellArray pictureToCells(const QImage &picture, const SmileyLooks &looks, const ImportSettings &settings);
