// What moving, copying, mirroring and turning a rectangle of cells writes: each gives the
// writes of the cells that change (each cell once), for DrawingEditor::writeCells, and the
// rectangle the block lands on. Cells that would land past the grid's edges are dropped.
#pragma once

#include "model/ProjectGrid.h"

#include <QRect>

#include <vector>

struct BlockEdit {
    std::vector<CellValue> writes;
    QRect landed; // the block's cells after the edit, within the grid (empty: none)
};

// The cells of from (grid cells, the part in the grid) moved by offset: the cells left
// behind become empty unless copy is set, and the block's values cover what was there.
BlockEdit movedBlock(const TProjectGrid &grid, QRect from, QPoint offset, bool copy);
// The same into edit, whose room is kept from move to move (a whole drawing moved writes
// 10,000 cells, and fresh room for them costs its pages' first touch every time).
void movedBlock(const TProjectGrid &grid, QRect from, QPoint offset, bool copy, BlockEdit &edit);
// The cells of rect mirrored in place, left to right (Qt::Horizontal) or top to bottom.
BlockEdit mirroredBlock(const TProjectGrid &grid, QRect rect, Qt::Orientation orientation);
// The cells of rect turned a quarter clockwise; the turned block keeps the top-left
// corner, so a w x h block becomes h x w there; the cells of rect it no longer covers
// become empty.
BlockEdit turnedBlock(const TProjectGrid &grid, QRect rect);
