// The drawing's pixels at a canvas zoom, written straight into 32-bit memory: what each
// cell shows (its picture scaled, or its mean colour when small, white when empty) and
// the grid lines. One pass over the rows with no painter per cell, so a full screen
// costs little more than writing its pixels.
#pragma once

#include "model/CellLooks.h"
#include "model/ProjectGrid.h"
#include "model/SmileyPalette.h"
#include "view/CanvasGeometry.h"

#include <QImage>

#include <array>

// What each palette slot looks like in a cell of the current side, made when first needed.
class CanvasTiles {
public:
    // palette must outlive it.
    explicit CanvasTiles(const TSmileyPalette &palette);

    // Cells of side pixels from now on (the tiles of another side go).
    void setSide(int side);
    // Slot's picture was replaced.
    void pictureChanged(SmileyIndex slot);
    // Items of other sets are drawn with looks' tiles (none: they draw nothing); must
    // outlive the tiles.
    void setLooks(const CellLooks *looks)
    {
        looks_ = looks;
        items_.clear();
    }
    // The sets changed: the items' tiles are made again when next needed.
    void itemsChanged() { items_.clear(); }
    // Whether value draws: one of the sixteen, or an item (or a missing one) of a set.
    bool draws(SmileyIndex value) const
    {
        return isSmiley(value) || (looks_ && isRunValue(value) && looks_->kind(value) != CellLooks::Kind::Nothing);
    }

    // The slot's picture as a side x side cell shows it, opaque RGB32: its top-left 16 x 16
    // pixels with the key colour left out over white (a larger picture is clipped to its
    // cell), scaled smoothly to a smaller side or by whole pixels to a larger one.
    const QImage &tile(SmileyIndex slot);
    // The slot's mean colour (meanColourOf), for cells too small for pictures.
    QRgb mean(SmileyIndex slot) const { return isSmiley(slot) ? means_[slot] : looks_->mean(slot); }

private:
    const TSmileyPalette &palette_;
    int side_ = CellPixels;
    std::array<QImage, SmileyCount> tiles_;
    std::array<QRgb, SmileyCount> means_{};
    const CellLooks *looks_ = nullptr;
    ValueTable<QImage> items_; // the items' tiles at side_
};

// 32-bit opaque pixels (RGB32 or premultiplied ARGB32) to write into: bits shows the
// content pixel at, and rows are stride bytes apart.
struct PixelTarget {
    uchar *bits;
    qsizetype stride;
    QPoint at;
};

// Writes every pixel of area (content coordinates, within the content) as the drawing
// shows at geometry.
void writeDrawing(const TProjectGrid &grid, CanvasTiles &tiles, const CanvasGeometry &geometry,
                  const PixelTarget &target, QRect area);
