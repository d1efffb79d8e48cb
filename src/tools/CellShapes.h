// The shapes of cells the tools draw: an 8-connected straight line, a rectangle's outline.
#pragma once

#include <QPoint>
#include <QRect>

#include <vector>

// The cells of the 8-connected straight line from one cell to another, both included,
// from `from` to `to` (Bresenham's: one cell per step along the longer axis).
std::vector<QPoint> cellLine(QPoint from, QPoint to);
// The one-cell-wide border of the rectangle between two corner cells, each cell once.
std::vector<QPoint> cellOutline(QPoint corner, QPoint opposite);
