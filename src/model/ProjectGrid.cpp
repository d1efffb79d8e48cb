// Stamping and clearing the drawing.
#include "model/ProjectGrid.h"

void TProjectGrid::ClearGrid()
{
    cells_.fill(EmptyCell);
}

void TProjectGrid::StampSelection(const Selection &selection, ViewOrigin origin, SmileyIndex value)
{
    for (int c = selection.Left; c <= selection.Right; ++c) {
        for (int r = selection.Top; r <= selection.Bottom; ++r) {
            const int x = c + origin.column;
            const int y = r + origin.row;
            if (x >= 0 && x < GridSize && y >= 0 && y < GridSize)
                cells_[y * GridSize + x] = value;
        }
    }
}
