// The smile source: the drawing written as text, one line per row, each smiley as its code.
#pragma once

#include "model/ProjectGrid.h"
#include "model/SmileyPalette.h"

#include <QByteArray>
#include <QRect>

// The smile source of grid under palette's codes, in Windows-1251 bytes.
// Rows are exported from the top down to the first row whose leftmost cell is exactly
// EmptyCell; that row and all below it are left out, so the text is empty when cell
// (0, 0) is empty. Within a row each cell holding 0..15 adds its code verbatim; empty
// cells and values outside 0..16 add nothing (and an out-of-range leftmost cell does
// not stop the export). Every exported row ends with CR LF, even when it added nothing.
QByteArray BuildSmileSource(const TProjectGrid &grid, const TSmileyPalette &palette);

// The smile source of exactly the grid cells in cells (grid columns and rows; the part
// beyond the grid is ignored), as the clipboard copy of a selection writes it: every row
// of the rectangle, whatever its leftmost cell holds, each written as above (codes of
// 0..15 verbatim, other values nothing) and ended by CR LF. Empty when cells misses the grid.
QByteArray BuildSmileSource(const TProjectGrid &grid, const TSmileyPalette &palette, QRect cells);
