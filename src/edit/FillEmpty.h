// "Заполнить пустые клетки": the empty cells of the drawing's rectangle from (0, 0) to
// its last smiley take one value, so no row of the post has a gap or ends the text early.
#pragma once

#include "model/ProjectGrid.h"

#include <QRect>

#include <vector>

// The rectangle from cell (0, 0) to the rightmost column and the lowest row that hold a
// smiley (0..15), in grid cells; empty when no cell holds one. A value outside 0..16
// draws nothing and exports nothing, so it neither widens the rectangle nor counts as
// empty: it is kept as it is.
QRect fillArea(const TProjectGrid &grid);

// The writes that give every empty cell (EmptyCell exactly) of fillArea(grid) value, row
// by row, for DrawingEditor::writeCells as one step; nothing when value is not a smiley
// (filling with the eraser would change nothing) or the area has no empty cell.
std::vector<CellValue> emptyCellsFilled(const TProjectGrid &grid, SmileyIndex value);
