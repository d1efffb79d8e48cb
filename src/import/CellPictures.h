// Each palette slot as one cell shows it when the drawing leaves the program: 16 x 16
// pixels over white, the picture drawn from the cell's top-left corner at its own size
// with its key colour left out, clipped to the cell.
#pragma once

#include "model/CellLooks.h"
#include "model/ProjectGrid.h"
#include "model/SmileyPalette.h"
#include "model/ValueTable.h"

#include <QImage>

#include <array>

// Slot 0..15 of the palette, and EmptyCell (16): all white; and items of other sets, as
// their looks' tiles.
class CellPictures {
public:
    QImage &operator[](SmileyIndex slot) { return sixteen_[size_t(slot)]; }
    const QImage &operator[](SmileyIndex slot) const { return sixteen_[size_t(slot)]; }
    // The item's cell, when one was put for value.
    const QImage *item(SmileyIndex value) const { return items_.find(value); }
    void putItem(SmileyIndex value, QImage cell) { items_.put(value, std::move(cell)); }

private:
    std::array<QImage, SmileyCount + 1> sixteen_;
    ValueTable<QImage> items_;
};

// picture drawn into one white cell: RGB32, CellPixels square. A null picture gives a
// white cell.
QImage cellPicture(const SmileyPicture &picture);
CellPictures cellPictures(const TSmileyPalette &palette);
// The same, with the items of other sets that grid holds, as looks draws them.
CellPictures cellPictures(const TSmileyPalette &palette, const CellLooks &looks, const TProjectGrid &grid);

// columns x rows cells, row after row, each drawn with its slot's picture or its item's;
// other values are white. cells holds columns * rows values.
QImage drawCells(const SmileyIndex *cells, int columns, int rows, const CellPictures &pictures);
