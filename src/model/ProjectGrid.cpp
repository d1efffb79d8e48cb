// Stamping, clearing and exchanging the drawing's cells, each reported to the listener.
#include "model/ProjectGrid.h"

#include <utility>

void TProjectGrid::ClearGrid()
{
    cells_.fill(EmptyCell);
    listener_.tell([](ModelListener &l) { l.cellsReplaced(); });
}

void TProjectGrid::replaceCells(const Cells &cells)
{
    cells_ = cells;
    listener_.tell([](ModelListener &l) { l.cellsReplaced(); });
}

void TProjectGrid::StampSelection(const Selection &selection, ViewOrigin origin, SmileyIndex value)
{
    QRect covered;
    forEachCellUnder(selection, origin, [&](int index) {
        cells_[index] = value;
        covered |= QRect(index % GridSize, index / GridSize, 1, 1);
    });
    if (!covered.isEmpty())
        listener_.tell([&](ModelListener &l) { l.cellsChanged(covered); });
}

void TProjectGrid::exchangeCells(std::vector<CellValue> &cells)
{
    QRect changed;
    for (CellValue &cell : cells) {
        std::swap(cells_[cell.index], cell.value);
        changed |= QRect(cell.index % GridSize, cell.index / GridSize, 1, 1);
    }
    if (!changed.isEmpty())
        listener_.tell([&](ModelListener &l) { l.cellsChanged(changed); });
}

void TProjectGrid::exchangeCells(Cells &cells)
{
    // Three whole copies: several times faster than std::array::swap's cell by cell.
    const Cells mine = cells_;
    cells_ = cells;
    cells = mine;
    listener_.tell([](ModelListener &l) { l.cellsChanged(QRect(0, 0, GridSize, GridSize)); });
}
