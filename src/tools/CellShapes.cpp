// Lines and outlines of cells.
#include "tools/CellShapes.h"

#include <algorithm>
#include <cstdlib>

std::vector<QPoint> cellLine(QPoint from, QPoint to)
{
    const int dx = std::abs(to.x() - from.x()), dy = -std::abs(to.y() - from.y());
    const int sx = from.x() < to.x() ? 1 : -1, sy = from.y() < to.y() ? 1 : -1;
    std::vector<QPoint> cells;
    cells.reserve(size_t(std::max(dx, -dy) + 1));
    int error = dx + dy;
    QPoint at = from;
    for (;;) {
        cells.push_back(at);
        if (at == to)
            break;
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            at.rx() += sx;
        }
        if (twice <= dx) {
            error += dx;
            at.ry() += sy;
        }
    }
    return cells;
}

std::vector<QPoint> cellOutline(QPoint corner, QPoint opposite)
{
    // Not QRect::normalized(), which is off by one for corners given in the wrong order.
    const QRect r(QPoint(std::min(corner.x(), opposite.x()), std::min(corner.y(), opposite.y())),
                  QPoint(std::max(corner.x(), opposite.x()), std::max(corner.y(), opposite.y())));
    std::vector<QPoint> cells;
    for (int x = r.left(); x <= r.right(); ++x) {
        cells.push_back({x, r.top()});
        if (r.bottom() != r.top())
            cells.push_back({x, r.bottom()});
    }
    for (int y = r.top() + 1; y < r.bottom(); ++y) {
        cells.push_back({r.left(), y});
        if (r.right() != r.left())
            cells.push_back({r.right(), y});
    }
    return cells;
}
