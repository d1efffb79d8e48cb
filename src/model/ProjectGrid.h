// The drawing: 100 x 100 cells of SmileyIndex, stored row after row.
#pragma once

#include "model/ModelListener.h"
#include "model/SmileyIndex.h"

#include <array>
#include <cstdint>
#include <vector>

// The grid column and row shown in the view's top-left cell (the scroll positions).
struct ViewOrigin {
    int column = 0;
    int row = 0;
};

// A rectangle of view cells, inclusive at both ends, Left <= Right, Top <= Bottom.
struct Selection {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

// One grid cell by its storage index (y * 100 + x), and a value for it.
struct CellValue {
    std::int32_t index;
    SmileyIndex value;
};

class TProjectGrid {
public:
    // Storage order is also the project file's layout: cell (x, y) is element y * 100 + x.
    using Cells = std::array<SmileyIndex, GridCells>;

    TProjectGrid() { cells_.fill(EmptyCell); }

    // Who hears of every change of the cells from now on (null: nobody).
    void setListener(ModelListener *listener) { listener_.set(listener); }

    // Every cell empty; reported as cells replaced.
    void ClearGrid();

    // Writes value into every grid cell the view rectangle covers under origin;
    // view cells that fall beyond column or row 99 are skipped. Reports the grid
    // cells covered, if any.
    void StampSelection(const Selection &selection, ViewOrigin origin, SmileyIndex value);

    // Calls visit(index) for each grid cell that StampSelection(selection, origin, ...)
    // writes, column by column.
    template <class Visit>
    static void forEachCellUnder(const Selection &selection, ViewOrigin origin, Visit &&visit);

    // x and y in 0..99.
    SmileyIndex Cell(int x, int y) const { return cells_[y * GridSize + x]; }

    // Raw access for the project file: all 10,000 cells at once. Values are kept as
    // they are, including ones outside 0..16.
    const Cells &cells() const { return cells_; }
    // Reported as cells replaced.
    void replaceCells(const Cells &cells);

    // Exchanges values with the grid: each listed cell takes the value beside it, which
    // becomes the cell's former value; doing it twice gives everything back. Indices in
    // 0..9999, each at most once. Reports the rectangle around the listed cells.
    void exchangeCells(std::vector<CellValue> &cells);
    // The same for the whole grid, in place: reported as every cell changed (an undo
    // shows as a stamp would), not as cells replaced.
    void exchangeCells(Cells &cells);

private:
    Cells cells_;
    ListenerSlot listener_;
};

template <class Visit>
void TProjectGrid::forEachCellUnder(const Selection &selection, ViewOrigin origin, Visit &&visit)
{
    for (int c = selection.Left; c <= selection.Right; ++c) {
        for (int r = selection.Top; r <= selection.Bottom; ++r) {
            const int x = c + origin.column;
            const int y = r + origin.row;
            if (x >= 0 && x < GridSize && y >= 0 && y < GridSize)
                visit(y * GridSize + x);
        }
    }
}

static_assert(sizeof(TProjectGrid::Cells) == GridCells * 4, "the grid is 10,000 32-bit cells and nothing else");
