// The region a fill changes: cells 4-connected to a start cell that hold its value.
#pragma once

#include "model/ProjectGrid.h"

#include <QPoint>

#include <vector>

// The cells of the 4-connected region of grid cells holding the same value as start,
// over the whole grid, into region (emptied first, its room kept); none when start lies
// outside the grid.
void floodRegion(const TProjectGrid &grid, QPoint start, std::vector<QPoint> &region);
