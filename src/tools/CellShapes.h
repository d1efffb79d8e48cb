// The shapes of cells the tools draw: an 8-connected straight line, a rectangle's outline,
// an ellipse's outline.
#pragma once

#include <QPoint>
#include <QRect>

#include <vector>

// The cells of the 8-connected straight line from one cell to another, both included,
// from `from` to `to` (Bresenham's: one cell per step along the longer axis).
std::vector<QPoint> cellLine(QPoint from, QPoint to);
// The one-cell-wide border of the rectangle between two corner cells, each cell once.
std::vector<QPoint> cellOutline(QPoint corner, QPoint opposite);
// The 8-connected outline of the ellipse inscribed in the rectangle between two corner
// cells, each cell once (a one-cell-wide or one-cell-high rectangle gives its cells).
std::vector<QPoint> cellEllipse(QPoint corner, QPoint opposite);
