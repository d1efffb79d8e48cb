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

// The integer midpoint rasterisation of an ellipse given by its bounding cells, which
// handles odd and even sides alike: one quadrant's error steps, mirrored four ways, then
// the flat ends of a very narrow ellipse filled in.
std::vector<QPoint> cellEllipse(QPoint corner, QPoint opposite)
{
    long long x0 = std::min(corner.x(), opposite.x()), x1 = std::max(corner.x(), opposite.x());
    long long y0 = std::min(corner.y(), opposite.y()), y1 = std::max(corner.y(), opposite.y());
    long long a = x1 - x0, b = y1 - y0, b1 = b & 1;
    long long dx = 4 * (1 - a) * b * b, dy = 4 * (b1 + 1) * a * a;
    long long err = dx + dy + b1 * a * a;
    y0 += (b + 1) / 2;
    y1 = y0 - b1;
    const long long aa8 = 8 * a * a, bb8 = 8 * b * b;
    std::vector<QPoint> cells;
    const auto put = [&](long long x, long long y) { cells.push_back(QPoint(int(x), int(y))); };
    do {
        put(x1, y0);
        put(x0, y0);
        put(x0, y1);
        put(x1, y1);
        const long long e2 = 2 * err;
        if (e2 <= dy) {
            ++y0;
            --y1;
            err += dy += aa8;
        }
        if (e2 >= dx || 2 * err > dy) {
            ++x0;
            --x1;
            err += dx += bb8;
        }
    } while (x0 <= x1);
    while (y0 - y1 <= b) {
        put(x0 - 1, y0);
        put(x1 + 1, y0++);
        put(x0 - 1, y1);
        put(x1 + 1, y1--);
    }
    std::sort(cells.begin(), cells.end(),
              [](QPoint p, QPoint q) { return p.y() != q.y() ? p.y() < q.y() : p.x() < q.x(); });
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    return cells;
}
