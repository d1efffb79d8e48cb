// Sets of cells by column and row, for comparing what changed or shows with what should.
#pragma once

#include "model/ProjectGrid.h"

#include <QRect>

#include <set>
#include <utility>

// Cells as (column, row) pairs, grid or view cells as the test says.
using Cells = std::set<std::pair<int, int>>;

// Every cell of the rectangle from (x0, y0) to (x1, y1), both corners included.
Cells block(int x0, int y0, int x1, int y1);
inline Cells block(const QRect &rect) { return block(rect.left(), rect.top(), rect.right(), rect.bottom()); }

// The grid cells holding value.
Cells cellsHolding(const TProjectGrid &grid, SmileyIndex value);
