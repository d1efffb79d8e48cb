// The region a fill changes: cells 4-connected to a start cell that hold its value.
#pragma once

#include "model/ProjectGrid.h"

#include <QPoint>

#include <vector>

// The cells of the 4-connected region of grid cells holding the same
// value as start, over the whole grid; empty when start lies outside the grid.
std::vector<QPoint> floodRegion(const TProjectGrid &grid, QPoint start);
