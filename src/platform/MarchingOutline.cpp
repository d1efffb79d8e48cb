// The moving two-colour outline of the selection.
#include "platform/MarchingOutline.h"

#include <QPainter>

#include <algorithm>

namespace MarchingOutline {

QRect edge(QRect outer, int side)
{
    const int across = std::min(Width, std::min(outer.width(), outer.height()));
    switch (side) {
    case 0: return {outer.left(), outer.top(), outer.width(), across};
    case 1: return {outer.left(), outer.bottom() + 1 - across, outer.width(), across};
    case 2: return {outer.left(), outer.top(), across, outer.height()};
    default: return {outer.right() + 1 - across, outer.top(), across, outer.height()};
    }
}

// Black where (x + y + phase) falls in the first half of a period, white in the second:
// dashes across each edge that slide one pixel a step.
void paint(QPainter &painter, QRect outer, QRect clip, int phase)
{
    if (outer.isEmpty())
        return;
    for (int side = 0; side < 4; ++side) {
        const QRect shown = edge(outer, side) & clip;
        if (shown.isEmpty())
            continue;
        const bool across = side < 2;
        const int from = across ? shown.left() : shown.top();
        const int to = across ? shown.right() : shown.bottom();
        const int lastLine = across ? shown.bottom() : shown.right();
        for (int line = across ? shown.top() : shown.left(); line <= lastLine; ++line) {
            // The first pixel of the run of one colour that holds from.
            int start = from - ((from + line + phase) % Dash + Dash) % Dash;
            for (; start <= to; start += Dash) {
                const bool black = (((start + line + phase) / Dash) % 2 + 2) % 2 == 0;
                const int first = std::max(start, from);
                const int last = std::min(start + Dash - 1, to);
                const QRect run = across ? QRect(first, line, last - first + 1, 1) : QRect(line, first, 1, last - first + 1);
                painter.fillRect(run, black ? Qt::black : Qt::white);
            }
        }
    }
}

} // namespace MarchingOutline
