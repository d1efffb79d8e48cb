// Small drawings written as a list of cells, for tables of cases.
#pragma once

#include "model/ProjectGrid.h"

#include <initializer_list>

struct Placed {
    int x;
    int y;
    SmileyIndex value;
};

// An empty grid with the listed cells set.
inline TProjectGrid drawing(std::initializer_list<Placed> cells)
{
    TProjectGrid grid;
    auto raw = grid.cells();
    for (const Placed &cell : cells)
        raw[cell.y * GridSize + cell.x] = cell.value;
    grid.replaceCells(raw);
    return grid;
}
