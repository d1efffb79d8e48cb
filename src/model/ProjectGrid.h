// The drawing: 100 x 100 cells of SmileyIndex, stored row after row.
#pragma once

#include "model/ModelListener.h"
#include "model/CellItems.h"
#include "model/SmileyIndex.h"

#include <QPoint>
#include <QRect>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

// One grid cell by its storage index (y * 100 + x), and a value for it.
struct CellValue {
    std::int32_t index;
    SmileyIndex value;
};

// Whether a grid cell (grid coordinates, which may lie anywhere) is one of the 100 x 100.
constexpr bool inGrid(int x, int y) { return x >= 0 && x < GridSize && y >= 0 && y < GridSize; }
inline bool inGrid(QPoint cell) { return inGrid(cell.x(), cell.y()); }
constexpr int cellIndex(int x, int y) { return y * GridSize + x; }
inline int cellIndex(QPoint cell) { return cellIndex(cell.x(), cell.y()); }
inline QPoint cellAt(int index) { return {index % GridSize, index / GridSize}; }
// The grid's own cells.
inline QRect wholeGrid() { return {0, 0, GridSize, GridSize}; }
// The rectangle of cells between two corner cells, both included, in either order.
inline QRect cellsBetween(QPoint a, QPoint b)
{
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())), QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

// Appends to writes value for every cell of the rectangle (grid coordinates) that lies in
// the grid, row by row.
inline void appendRectWrites(QRect cells, SmileyIndex value, std::vector<CellValue> &writes)
{
    const QRect covered = cells & wholeGrid();
    for (int y = covered.top(); y <= covered.bottom(); ++y)
        for (int x = covered.left(); x <= covered.right(); ++x)
            writes.push_back({cellIndex(x, y), value});
}

class TProjectGrid {
public:
    // Storage order is also the project file's layout: cell (x, y) is element y * 100 + x.
    using Cells = std::array<SmileyIndex, GridCells>;

    TProjectGrid() { cells_.fill(EmptyCell); }

    // Who hears of every change of the cells from now on, after those added before.
    void addListener(ModelListener *listener) { listeners_.add(listener); }
    void removeListener(ModelListener *listener) { listeners_.remove(listener); }

    // Every cell empty; reported as cells replaced.
    void ClearGrid();

    // Writes value into every cell of the rectangle (grid coordinates) that lies in the
    // grid; the rest is skipped. Reports the cells covered, and the whole rectangle as
    // erased when value draws nothing. The plain write, without a history.
    void fill(QRect cells, SmileyIndex value);

    // x and y in 0..99.
    SmileyIndex Cell(int x, int y) const { return cells_[y * GridSize + x]; }
    SmileyIndex Cell(QPoint cell) const { return Cell(cell.x(), cell.y()); }

    // Raw access for the project file: all 10,000 cells at once. Values are kept as
    // they are, including ones outside 0..16.
    const Cells &cells() const { return cells_; }
    // Reported as cells replaced.
    void replaceCells(const Cells &cells);

    // Writes each listed cell's value (storage indices in 0..9999; a cell listed twice
    // must be given the same value both times) and appends to before every cell whose
    // value changed, once, with its former value. Reports the changed cells, and erased
    // as given, also when nothing changed; nothing at all when both are empty.
    void write(const std::vector<CellValue> &writes, std::vector<CellValue> &before, QRect erased = QRect());

    // Exchanges values with the grid: each listed cell takes the value beside it, which
    // becomes the cell's former value; doing it twice gives everything back. Indices in
    // 0..9999, each at most once. Reports the changed cells, if any.
    void exchangeCells(std::vector<CellValue> &cells);
    // The same for the whole grid, in place: reported as cells changed (an undo shows as
    // a stamp would), not as cells replaced.
    void exchangeCells(Cells &cells);

private:
    Cells cells_;
    ListenerList listeners_;
};

static_assert(sizeof(TProjectGrid::Cells) == GridCells * 4, "the grid is 10,000 32-bit cells and nothing else");
