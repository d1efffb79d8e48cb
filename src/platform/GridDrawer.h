// Draws the drawing into the grid control's canvas at every tick, skipping the view
// cells whose canvas already shows the right picture.
#pragma once

#include "model/ProjectGrid.h"
#include "model/SmileyPalette.h"

#include <QImage>
#include <QPoint>
#include <QRect>

#include <array>
#include <vector>

class CellGrid;

// The pixel of the grid control's surface where view cell (c, r) starts.
constexpr QPoint cellPixel(int c, int r) { return {c * CellPitch, r * CellPitch}; }

// The rectangle of all view cells.
inline QRect wholeView() { return {0, 0, ViewCells, ViewCells}; }

// The palette's pictures prepared for masked drawing, renewed only when a slot's
// picture is replaced.
class MaskedPictures {
public:
    // Prepares the slots whose picture changed since the last call.
    void update(const TSmileyPalette &palette);

    const QImage &picture(SmileyIndex slot) const { return entries_[slot].masked; }
    // The masked picture already drawn over the eraser's blank, to be copied opaque onto
    // a blank cell with the same pixels as drawing it masked there.
    const QImage &overBlank(SmileyIndex slot) const { return entries_[slot].overBlank; }
    quint64 generation(SmileyIndex slot) const { return entries_[slot].generation; }
    // Some picture is wider or taller than a cell, so it can cover neighbouring cells.
    bool spillsOverCells() const { return spills_; }

private:
    struct Entry {
        QImage masked;
        QImage overBlank;
        quint64 generation = 0;
        bool ready = false;
    };
    std::array<Entry, SmileyCount> entries_{};
    bool spills_ = false;
};

// The plain form of DrawGrid: every smiley cell of the whole grid, column by column
// and within a column row by row, is handed to draw(pixel, slot) with its picture's
// top-left pixel on the control's surface; most of them lie outside it and are clipped.
template <class Draw>
void drawEveryCell(const TProjectGrid &grid, ViewOrigin origin, Draw &&draw)
{
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y)
            if (const SmileyIndex v = grid.Cell(x, y); isSmiley(v))
                draw(cellPixel(x - origin.column, y - origin.row), v);
}

// DrawGrid with a memory of what each view cell shows. Gives exactly the pixels of
// drawEveryCell followed by masked drawing, because a fixed sequence of masked draws
// is idempotent: drawing a cell's picture again over its own last drawing changes
// nothing, so only cells whose picture differs from their last one need drawing.
// Whoever else paints over the canvas must say so through blank() or cleared().
class GridDrawer {
public:
    explicit GridDrawer(CellGrid &view) : view_(view) {}

    void draw(const TProjectGrid &grid, const TSmileyPalette &palette, ViewOrigin origin);

    // Draws the eraser's opaque picture over these view cells (the view's blank).
    void blank(QRect cells);
    // The control repainted these view cells, clearing their canvas.
    void cleared(QRect cells);

private:
    // What a view cell's canvas holds: a slot's picture (which of its pictures, by
    // generation) drawn last, or one of these states.
    static constexpr SmileyIndex Unknown = -1;
    static constexpr SmileyIndex Clear = -2;
    static constexpr SmileyIndex Blank = -3;
    struct Shown {
        SmileyIndex slot = Unknown;
        quint64 generation = 0;
        bool operator==(const Shown &other) const { return slot == other.slot && generation == other.generation; }
    };
    struct Draw {
        QPoint pixel;
        Shown picture;
        bool operator==(const Draw &other) const { return pixel == other.pixel && picture == other.picture; }
    };

    void drawChangedCells(const TProjectGrid &grid, ViewOrigin origin);
    void drawCell(int c, int r, Shown now);
    void drawWhenListChanged(const TProjectGrid &grid, ViewOrigin origin);
    Shown &shownAt(int c, int r) { return shown_[r * ViewCells + c]; }
    void record(QRect cells, SmileyIndex state);

    CellGrid &view_;
    MaskedPictures pictures_;
    // Per view cell, the last picture drawn there since its canvas was last painted over.
    std::array<Shown, ViewCells * ViewCells> shown_{};
    // With pictures larger than a cell, cells overlap and only the whole list of
    // draws touching the surface can be compared, and only while nothing disturbed the canvas.
    std::vector<Draw> lastDraws_;
    bool lastDrawsValid_ = false;
};
