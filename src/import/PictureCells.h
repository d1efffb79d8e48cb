// A picture turned into cells: scaled to the cells' size, compared with the candidates
// in OKLab either by mean colour or pixel by pixel, optionally with error diffusion, with
// its lightness optionally stretched onto the candidates' and its background given to
// one chosen value.
#pragma once

#include "import/ImportCandidates.h"
#include "import/SmileyLooks.h"
#include "model/ProjectGrid.h"

#include <QImage>
#include <QPoint>
#include <QSize>

#include <atomic>
#include <optional>
#include <vector>

enum class Matching {
    ByColour,  // the smiley whose mean colour is nearest the cell's mean colour
    ByPicture, // the smiley whose 16 x 16 pixels are nearest the cell's block
};

struct ImportSettings {
    QSize cells{1, 1}; // columns and rows, each 1..100
    Matching matching = Matching::ByColour;
    bool dithering = false;
    // The picture's lightness stretched onto the allowed smileys' (see LightnessStretch),
    // and the smileys' mean colours taken in linear light. Off: the picture as it is,
    // the means of the smileys' sRGB pixels.
    bool autoContrast = false;
    // The value for the background: cells mostly transparent take it unmatched. None:
    // transparent pixels count as the post's background and are matched like the rest.
    std::optional<SmileyIndex> background;
    // The light region reached from the picture's border counts as transparent too (see
    // withLightBorderCleared).
    bool lightBackground = false;
    // Which candidates may be used: by default every smiley and not the empty cell.
    AllowedSmileys allowed;

    friend bool operator==(const ImportSettings &a, const ImportSettings &b)
    {
        return a.cells == b.cells && a.matching == b.matching && a.dithering == b.dithering &&
               a.autoContrast == b.autoContrast && a.background == b.background &&
               a.lightBackground == b.lightBackground && a.allowed == b.allowed;
    }
    friend bool operator!=(const ImportSettings &a, const ImportSettings &b) { return !(a == b); }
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

// A picture ready to be matched at one size: composited over the post's background
// (looks'), scaled to the cells, and held in OKLab. Prepared for ByPicture, it also holds
// how far each cell's block lies from every candidate's picture under looks, so that
// matching again with other settings costs next to nothing.
class PreparedPicture {
public:
    // picture must not be null; cells is 1..100 each way. For ByPicture the picture is
    // scaled to 16 x 16 pixels a cell and compared with looks' pictures; for ByColour
    // only each cell's mean colour is kept. forContrast also keeps what auto contrast
    // needs (the lightness percentiles, and by picture lightScore); its scores are summed
    // in another order, so a matching without auto contrast that must give exactly the
    // cells it always gave takes a picture prepared without. Once cancelled is
    // set (it may be, from any thread) the preparation stops within a row of cells and
    // the result is not complete().
    PreparedPicture(const QImage &picture, QSize cells, Matching matching, const SmileyLooks &looks,
                    bool forContrast = false, const std::atomic<bool> *cancelled = nullptr);

    QSize cells() const { return cells_; }
    bool complete() const { return complete_; }
    bool byPicture() const { return !scores_.empty() || !blocks_.empty(); }
    // Prepared by picture for more than MostScored candidates: instead of every score it
    // keeps each cell's block (the cell's OKLab pixels, 768 floats), and the matching
    // scores only the candidates that can win (see matchCells).
    bool keepsBlocks() const { return !blocks_.empty(); }
    const float *block(int cell) const { return blocks_.data() + size_t(cell) * BlockFloats; }
    static constexpr int MostScored = 64;
    bool forContrast() const { return forContrast_; }
    // The cell's mean colour in OKLab, cells row after row.
    const Oklab &colour(int cell) const { return colours_[size_t(cell)]; }
    // How opaque the cell is, 0..1: the mean of its pixels' alpha.
    float opacity(int cell) const { return opacity_.empty() ? 1.0f : opacity_[size_t(cell)]; }
    // byPicture() only: the mean of the cell's OKLab pixels, and for candidate k the sum
    // over the block of |s|^2 - 2 p.s, which orders the candidates as the summed squared
    // distance between block pixel p and candidate pixel s does.
    const Oklab &blockMean(int cell) const { return blockMeans_[size_t(cell)]; }
    float score(int cell, int k) const { return scores_[size_t(cell) * size_t(candidates_) + size_t(k)]; }
    // forContrast() and byPicture() only: the sum over the block of the lightness of p
    // times that of s, by which the score moves when the block's lightness is stretched.
    float lightScore(int cell, int k) const { return lightScores_[size_t(cell) * size_t(candidates_) + size_t(k)]; }
    // forContrast() only: the 1st, 50th and 99th percentiles of the lightness of the
    // opaque cells' pixels (by colour, of the cells' mean colours).
    float lightnessLow() const { return lightnessLow_; }
    float lightnessMedian() const { return lightnessMedian_; }
    float lightnessHigh() const { return lightnessHigh_; }
    // The picture as scaled, composited over the background: 16 pixels a cell
    // (ByPicture), or one pixel a cell.
    const QImage &scaled() const { return scaled_; }

    static constexpr int BlockFloats = CellPixels * CellPixels * 3;

private:
    QSize cells_;
    int candidates_ = 0;
    bool complete_ = false;
    bool forContrast_ = false;
    std::vector<Oklab> colours_;
    std::vector<float> opacity_;
    std::vector<Oklab> blockMeans_;
    std::vector<float> scores_;
    std::vector<float> blocks_;
    std::vector<float> lightScores_;
    float lightnessLow_ = 0;
    float lightnessMedian_ = 0.5f;
    float lightnessHigh_ = 1;
    QImage scaled_;
};

// The cells for prepared under settings' matching, dithering, contrast, background and
// allowed candidates (the size is prepared's; lightBackground is the caller's, in the picture
// it prepared). ByPicture needs a picture prepared for it, autoContrast one prepared
// forContrast (and no auto contrast, for the exact cells of before, one prepared
// without), both with the same looks. With no candidate allowed every cell is
// EmptyCell, but for the background.
CellArray matchCells(const PreparedPicture &prepared, const SmileyLooks &looks, const ImportSettings &settings);
// The same, given up within a row of cells once cancelled is set: then no cells.
std::optional<CellArray> matchCells(const PreparedPicture &prepared, const SmileyLooks &looks,
                                    const ImportSettings &settings, const std::atomic<bool> &cancelled);

// The same, every candidate scored: what the matching of many candidates, which scores
// only those that can win, must give.
CellArray matchCellsExhaustively(const PreparedPicture &prepared, const SmileyLooks &looks,
                                 const ImportSettings &settings);

// Both steps at once, the light border cleared first when settings ask.
CellArray pictureToCells(const QImage &picture, const SmileyLooks &looks, const ImportSettings &settings);
