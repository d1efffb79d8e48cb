// Where view cells lie on the grid control's surface, and the plain way of drawing the
// drawing that the tracked one must match.
#pragma once

#include "model/ProjectGrid.h"

#include <QPoint>
#include <QRect>

// The pixel of the grid control's surface where view cell (c, r) starts.
constexpr QPoint cellPixel(int c, int r) { return {c * CellPitch, r * CellPitch}; }

// The rectangle of all view cells.
inline QRect wholeView() { return {0, 0, ViewCells, ViewCells}; }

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
