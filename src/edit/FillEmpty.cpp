// The area found from the drawing's smileys, then its empty cells listed.
#include "edit/FillEmpty.h"

#include <algorithm>

// Scans every cell row by row: right keeps the widest column holding a smiley, while bottom is
// overwritten by each later hit, so it ends at the lowest such row.
QRect fillArea(const TProjectGrid &grid)
{
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < GridSize; ++y)
        for (int x = 0; x < GridSize; ++x)
            if (isSmiley(grid.Cell(x, y))) {
                right = std::max(right, x);
                bottom = y;
            }
    // A right of -1 means no smiley was found. Smileys at (3, 0) and (1, 5) give right 3 and
    // bottom 5, so the rectangle runs from (0, 0) to (3, 5): 4 x 6 cells.
    return right < 0 ? QRect() : QRect(QPoint(0, 0), QPoint(right, bottom));
}

std::vector<CellValue> emptyCellsFilled(const TProjectGrid &grid, SmileyIndex value)
{
    std::vector<CellValue> writes;
    // A value that is not a smiley gives no writes at all, even when the area has empty cells.
    if (!isSmiley(value))
        return writes;
    const QRect area = fillArea(grid);
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (grid.Cell(x, y) == EmptyCell)
                writes.push_back({cellIndex(x, y), value});
    return writes;
}
