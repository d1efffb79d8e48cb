// The drawing: 100 x 100 cells of SmileyIndex, stored row after row.
#pragma once

#include "model/SmileyIndex.h"

#include <array>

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

class TProjectGrid {
public:
    // Storage order is also the project file's layout: cell (x, y) is element y * 100 + x.
    using Cells = std::array<SmileyIndex, GridCells>;

    TProjectGrid() { ClearGrid(); }

    void ClearGrid();

    // Writes value into every grid cell the view rectangle covers under origin;
    // view cells that fall beyond column or row 99 are skipped.
    void StampSelection(const Selection &selection, ViewOrigin origin, SmileyIndex value);

    // x and y in 0..99.
    SmileyIndex Cell(int x, int y) const { return cells_[y * GridSize + x]; }

    // Raw access for the project file: all 10,000 cells at once. Values are kept as
    // they are, including ones outside 0..16.
    const Cells &cells() const { return cells_; }
    void replaceCells(const Cells &cells) { cells_ = cells; }

private:
    Cells cells_;
};

static_assert(sizeof(TProjectGrid::Cells) == GridCells * 4, "the grid is 10,000 32-bit cells and nothing else");
