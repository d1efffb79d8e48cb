// Filling, clearing and exchanging the drawing's cells, each reported to the listeners.
#include "model/ProjectGrid.h"

#include <algorithm>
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
    appendRectWrites(cells, value, writes);
    std::vector<CellValue> before;
    write(writes, before, isSmiley(value) ? QRect() : cells);
}

namespace {

// A change from was to now must blank the cell before anything is drawn there: now draws
// no smiley of the sixteen (an item of another set is drawn whole over a blank cell), or
// was is such an item, which a smiley drawn masked would not cover.
bool isBlankedBy(SmileyIndex was, SmileyIndex now)
{
    return !isSmiley(now) || isRunValue(was);
}

// The rectangle around the cells a change touched, grown one cell at a time.
struct Bounds {
    int left = GridSize, top = GridSize, right = -1, bottom = -1;
    void add(int index)
    {
        const int x = index % GridSize, y = index / GridSize;
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
    }
    QRect rect() const { return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom)); }
};

} // namespace

void TProjectGrid::write(const std::vector<CellValue> &writes, std::vector<CellValue> &before, QRect erased)
{
    CellsChange change;
    change.erased = erased;
    Bounds bounds;
    for (const CellValue &w : writes) {
        SmileyIndex &here = cells_[w.index];
        if (here == w.value)
            continue;
        before.push_back({w.index, here});
        if (isBlankedBy(here, w.value))
            change.emptied.push_back(w.index);
        here = w.value;
        bounds.add(w.index);
    }
    change.bounds = bounds.rect();
    if (!change.bounds.isEmpty() || !erased.isEmpty())
        listeners_.tell([&](ModelListener &l) { l.cellsChanged(change); });
}

void TProjectGrid::exchangeCells(std::vector<CellValue> &cells)
{
    CellsChange change;
    Bounds bounds;
    for (CellValue &cell : cells) {
        SmileyIndex &here = cells_[cell.index];
        if (here == cell.value)
            continue;
        if (isBlankedBy(here, cell.value))
            change.emptied.push_back(cell.index);
        std::swap(here, cell.value);
        bounds.add(cell.index);
    }
    change.bounds = bounds.rect();
    if (!change.bounds.isEmpty())
        listeners_.tell([&](ModelListener &l) { l.cellsChanged(change); });
}

void TProjectGrid::exchangeCells(Cells &cells)
{
    // Kept from report to report: a whole grid's emptied cells fill pages afresh otherwise.
    static CellsChange change;
    change.emptied.clear();
    change.bounds = wholeGrid();
    for (int i = 0; i < GridCells; ++i)
        if (cells[i] != cells_[i] && isBlankedBy(cells_[i], cells[i]))
            change.emptied.push_back(i);
    // Three whole copies: several times faster than std::array::swap's cell by cell.
    const Cells mine = cells_;
    cells_ = cells;
    cells = mine;
    listeners_.tell([&](ModelListener &l) { l.cellsChanged(change); });
}
