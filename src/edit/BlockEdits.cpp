// Block edits as the difference between the grid and the grid the edit leaves.
#include "edit/BlockEdits.h"

namespace {

// A working copy of the grid; what differs from the grid at the end is the edit.
class Result {
public:
    explicit Result(const TProjectGrid &grid) : grid_(grid), cells_(grid.cells()) {}
    void set(int x, int y, SmileyIndex value)
    {
        if (inGrid(x, y))
            cells_[size_t(cellIndex(x, y))] = value;
    }
    void empty(QRect rect)
    {
        const QRect in = rect & wholeGrid();
        for (int y = in.top(); y <= in.bottom(); ++y)
            for (int x = in.left(); x <= in.right(); ++x)
                set(x, y, EmptyCell);
    }
    BlockEdit finish(QRect landed) const
    {
        BlockEdit edit;
        edit.landed = landed & wholeGrid();
        const auto &before = grid_.cells();
        // Counted first: the writes then take one allocation of their own size, not a
        // series of ever larger ones (the largest of which the system maps afresh).
        size_t changed = 0;
        for (int i = 0; i < GridCells; ++i)
            changed += cells_[size_t(i)] != before[size_t(i)];
        edit.writes.reserve(changed);
        for (int i = 0; i < GridCells; ++i)
            if (cells_[size_t(i)] != before[size_t(i)])
                edit.writes.push_back({i, cells_[size_t(i)]});
        return edit;
    }

private:
    const TProjectGrid &grid_;
    TProjectGrid::Cells cells_;
};

} // namespace

// The hot one (a whole drawing selected and moved): straight from the grid, each cell
// once, the cells left behind and then the cells landed on, without a working copy.
void movedBlock(const TProjectGrid &grid, QRect from, QPoint offset, bool copy, BlockEdit &edit)
{
    const QRect source = from.normalized() & wholeGrid();
    edit.writes.clear();
    edit.landed = source.translated(offset) & wholeGrid();
    const QRect &landed = edit.landed;
    if (!copy)
        for (int y = source.top(); y <= source.bottom(); ++y) {
            // The part of the row the block lands on again is written below.
            const bool rowLanded = !landed.isEmpty() && y >= landed.top() && y <= landed.bottom();
            for (int x = source.left(); x <= source.right(); ++x)
                if (!(rowLanded && x >= landed.left() && x <= landed.right()) && grid.Cell(x, y) != EmptyCell)
                    edit.writes.push_back({cellIndex(x, y), EmptyCell});
        }
    for (int y = landed.top(); y <= landed.bottom(); ++y)
        for (int x = landed.left(); x <= landed.right(); ++x) {
            const SmileyIndex value = grid.Cell(x - offset.x(), y - offset.y());
            if (value != grid.Cell(x, y))
                edit.writes.push_back({cellIndex(x, y), value});
        }
}

BlockEdit movedBlock(const TProjectGrid &grid, QRect from, QPoint offset, bool copy)
{
    BlockEdit edit;
    movedBlock(grid, from, offset, copy, edit);
    return edit;
}

BlockEdit mirroredBlock(const TProjectGrid &grid, QRect rect, Qt::Orientation orientation)
{
    const QRect r = rect.normalized() & wholeGrid();
    Result result(grid);
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const int fromX = orientation == Qt::Horizontal ? r.left() + r.right() - x : x;
            const int fromY = orientation == Qt::Vertical ? r.top() + r.bottom() - y : y;
            result.set(x, y, grid.Cell(fromX, fromY));
        }
    return result.finish(r);
}

BlockEdit turnedBlock(const TProjectGrid &grid, QRect rect)
{
    const QRect r = rect.normalized() & wholeGrid();
    Result result(grid);
    result.empty(r);
    // Clockwise: cell (dx, dy) of the block goes to (h - 1 - dy, dx) of the turned one.
    const int h = r.height();
    for (int dy = 0; dy < r.height(); ++dy)
        for (int dx = 0; dx < r.width(); ++dx)
            result.set(r.left() + h - 1 - dy, r.top() + dx, grid.Cell(r.left() + dx, r.top() + dy));
    return result.finish(QRect(r.topLeft(), QSize(r.height(), r.width())));
}
