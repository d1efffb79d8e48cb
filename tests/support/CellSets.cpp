// Cell sets built by rule, apart from the grid code under test.
#include "support/CellSets.h"

Cells block(int x0, int y0, int x1, int y1)
{
    Cells cells;
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y)
            cells.insert({x, y});
    return cells;
}

Cells cellsHolding(const TProjectGrid &grid, SmileyIndex value)
{
    Cells cells;
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y)
            if (grid.Cell(x, y) == value)
                cells.insert({x, y});
    return cells;
}
