// Stamping, clearing and exchanging the drawing's cells.
#include "model/ProjectGrid.h"

#include <utility>

void TProjectGrid::ClearGrid()
{
    cells_.fill(EmptyCell);
}

void TProjectGrid::StampSelection(const Selection &selection, ViewOrigin origin, SmileyIndex value)
{
    forEachCellUnder(selection, origin, [&](int index) { cells_[index] = value; });
}

void TProjectGrid::exchangeCells(std::vector<CellValue> &cells)
{
    for (CellValue &cell : cells)
        std::swap(cells_[cell.index], cell.value);
}

void TProjectGrid::exchangeCells(Cells &cells)
{
    cells_.swap(cells);
}
