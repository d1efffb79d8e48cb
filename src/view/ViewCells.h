// Where view cells lie on the grid control's surface, and the plain way of drawing the
// drawing that the tracked one must match.
#pragma once

#include "model/ProjectGrid.h"
#include "platform/CellGrid.h"

#include <QPoint>
#include <QRect>

// The grid column and row shown in the view's top-left cell (the scroll positions).
struct ViewOrigin {
    int column = 0;
    int row = 0;
};

// The grid cells under a rectangle of view cells, in grid coordinates: exactly the view
// rectangle moved by the origin, so it may reach past the grid's last column or row.
inline QRect gridCellsUnder(const Selection &selection, ViewOrigin origin)
{
    return QRect(QPoint(selection.Left, selection.Top), QPoint(selection.Right, selection.Bottom))
        .translated(origin.column, origin.row);
}
inline QPoint gridCellUnder(QPoint viewCell, ViewOrigin origin) { return viewCell + QPoint(origin.column, origin.row); }
// The view cells showing a rectangle of grid cells (which may lie partly or wholly outside the view).
inline QRect viewCellsOf(QRect gridCells, ViewOrigin origin) { return gridCells.translated(-origin.column, -origin.row); }

// The pixel of the grid control's surface where view cell (c, r) starts.
constexpr QPoint cellPixel(int c, int r) { return {c * CellPitch, r * CellPitch}; }

// The rectangle of all view cells.
inline QRect wholeView() { return {0, 0, ViewCells, ViewCells}; }

// The plain form of DrawGrid: every smiley cell of the whole grid, column by column
// and within a column row by row, is handed to draw(pixel, slot) with its picture's
// top-left pixel on the control's surface; most of them lie outside it and are clipped.
// Cells holding items of other sets go too when draws(value) says they draw.
template <class Draw, class Draws = bool (*)(SmileyIndex)>
void drawEveryCell(const TProjectGrid &grid, ViewOrigin origin, Draw &&draw, Draws &&draws = isSmiley)
{
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y)
            if (const SmileyIndex v = grid.Cell(x, y); isSmiley(v) || (isRunValue(v) && draws(v)))
                draw(cellPixel(x - origin.column, y - origin.row), v);
}
