// Filling, clearing and exchanging the drawing's cells, each reported to the listeners.
#include "model/ProjectGrid.h"

#include <utility>

void TProjectGrid::ClearGrid()
{
    cells_.fill(EmptyCell);
    listeners_.tell([](ModelListener &l) { l.cellsReplaced(); });
}

void TProjectGrid::replaceCells(const Cells &cells)
{
    cells_ = cells;
    listeners_.tell([](ModelListener &l) { l.cellsReplaced(); });
}

void TProjectGrid::fill(QRect cells, SmileyIndex value)
{
    std::vector<CellValue> writes;
    const QRect covered = cells & wholeGrid();
    for (int y = covered.top(); y <= covered.bottom(); ++y)
        for (int x = covered.left(); x <= covered.right(); ++x)
            if (cells_[cellIndex(x, y)] != value)
                writes.push_back({cellIndex(x, y), value});
    exchangeCells(writes, isSmiley(value) ? QRect() : cells);
}

void TProjectGrid::exchangeCells(std::vector<CellValue> &cells, QRect erased)
{
    CellsChange change;
    change.erased = erased;
    int left = GridSize, top = GridSize, right = -1, bottom = -1;
    for (CellValue &cell : cells) {
        SmileyIndex &here = cells_[cell.index];
        if (here == cell.value)
            continue;
        std::swap(here, cell.value);
        if (!isSmiley(here))
            change.emptied.push_back(cell.index);
        const int x = cell.index % GridSize, y = cell.index / GridSize;
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
    }
    if (right >= 0)
        change.bounds = QRect(QPoint(left, top), QPoint(right, bottom));
    if (!change.bounds.isEmpty() || !erased.isEmpty())
        listeners_.tell([&](ModelListener &l) { l.cellsChanged(change); });
}

void TProjectGrid::exchangeCells(Cells &cells)
{
    CellsChange change;
    change.bounds = wholeGrid();
    for (int i = 0; i < GridCells; ++i)
        if (cells[i] != cells_[i] && !isSmiley(cells[i]))
            change.emptied.push_back(i);
    // Three whole copies: several times faster than std::array::swap's cell by cell.
    const Cells mine = cells_;
    cells_ = cells;
    cells = mine;
    listeners_.tell([&](ModelListener &l) { l.cellsChanged(change); });
}
