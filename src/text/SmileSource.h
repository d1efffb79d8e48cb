// The smile source: the drawing written as text, one line per row, each smiley as its code.
#pragma once

#include "model/ProjectGrid.h"
#include "model/SmileyPalette.h"
#include "text/PostCodes.h"

#include <QByteArray>
#include <QRect>
#include <QString>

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

// The post in Unicode under codes: every item writes its code. Without a fill, the rows
// and cells of BuildSmileSource. With one, the rows down to the last that holds a cell
// writing a code, each from column 0 to its own last such cell, every empty cell before
// it written as the fill; a row without one writes the fill once. Every line ends with
// CR LF. Of the sixteen alone and without a fill, it is BuildSmileSource's text.
QString buildPostText(const TProjectGrid &grid, const PostCodes &codes);
// The same for exactly the rows of cells (as the copy of a selection), each row from the
// rectangle's left column, the fill's rules applied within it.
QString buildPostText(const TProjectGrid &grid, const PostCodes &codes, QRect cells);

// The rows the post writes from the top: without a fill, down to the first whose
// leftmost cell is empty; with one, down to the last holding a cell that writes a code.
int postRowCount(const TProjectGrid &grid, const PostCodes &codes);

// What one row of the post writes, left to right from column x0 to x1 (within the
// grid): piece(x, value) for each cell that writes its code, and piece(x, EmptyCell) for
// each empty cell written as the fill (x = -1 for the fill a row without codes writes).
template <class Piece>
void forEachPiece(const TProjectGrid &grid, const PostCodes &codes, int y, int x0, int x1, Piece &&piece)
{
    const SmileyIndex *row = grid.cells().data() + y * GridSize;
    if (!codes.hasFill()) {
        for (int x = x0; x <= x1; ++x)
            if (codes.writes(row[x]))
                piece(x, row[x]);
        return;
    }
    int last = x1;
    while (last >= x0 && !codes.writes(row[last]))
        --last;
    if (last < x0) {
        piece(-1, EmptyCell);
        return;
    }
    for (int x = x0; x <= last; ++x)
        if (row[x] == EmptyCell || codes.writes(row[x]))
            piece(x, row[x]);
}

// The bytes a text file of the post holds: Windows-1251 when every character fits that
// code page (a post of the sixteen's codes is then BuildSmileSource's bytes exactly),
// else UTF-8 without a byte-order mark.
QByteArray textFileBytes(const QString &post);
