// The view of the drawing: scroll positions, grid cells, and the screen kept up to date.
#include "view/GridView.h"
#include <bitset>
#include <array>

#include "platform/CellGrid.h"
#include "view/GridDrawer.h"

#include <QScrollBar>
#include <QTimer>

GridView::GridView(CellGrid &cells, QScrollBar &horizontal, QScrollBar &vertical, QTimer &timer, TProjectGrid &grid,
                   TSmileyPalette &palette)
    : cells_(cells), horizontal_(horizontal), vertical_(vertical), timer_(timer), grid_(grid),
      palette_(palette), drawer_(new GridDrawer(cells))
{
    // Only the timer is involved: the drawer may still report while Qt deletes the
    // window's children.
    connect(drawer_, &GridDrawer::needsDrawing, &timer, [t = &timer] {
        if (!t->isActive())
            t->start();
    });
    grid_.addListener(this);
    palette_.addListener(this);
}

GridView::~GridView()
{
    grid_.removeListener(this);
    palette_.removeListener(this);
    if (library_)
        library_->removeListener(this);
}

void GridView::showItems(SetLibrary &library, const CellLooks &looks)
{
    library_ = &library;
    library.addListener(this);
    drawer_->setLooks(&looks);
    drawer_->itemsChanged();
}

void GridView::setsChanged()
{
    drawer_->itemsChanged();
}

ViewOrigin GridView::origin() const
{
    return {horizontal_.value(), vertical_.value()};
}

void GridView::scrollTo(ViewOrigin origin)
{
    horizontal_.setValue(origin.column);
    vertical_.setValue(origin.row);
}

QRect GridView::selection() const
{
    return gridCellsUnder(cells_.selection(), origin());
}

// In the control's own terms the anchor is the end that follows the pointer and the
// current cell the one with the focus rectangle, which the keys move.
QPoint GridView::selectionAnchor() const
{
    return gridCell(cells_.pointerCell());
}

QPoint GridView::selectionCurrent() const
{
    return gridCell(cells_.focusCell());
}

void GridView::markCells(const std::vector<QPoint> &cells)
{
    // The view's cells as a bitmap first, then one rectangle per run of a row: a region
    // built cell by cell costs the square of a large selection's cells.
    std::array<std::bitset<ViewCells>, ViewCells> marked{};
    const QRect view = wholeView();
    const ViewOrigin at = origin();
    for (const QPoint cell : cells) {
        const QPoint v = cell - QPoint(at.column, at.row);
        if (view.contains(v))
            marked[size_t(v.y())].set(size_t(v.x()));
    }
    std::vector<QRect> runs;
    for (int y = 0; y < ViewCells; ++y)
        for (int x = 0; x < ViewCells;) {
            if (!marked[size_t(y)].test(size_t(x))) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < ViewCells && marked[size_t(y)].test(size_t(x)))
                ++x;
            runs.push_back(QRect(start, y, x - start, 1));
        }
    QRegion marks;
    marks.setRects(runs.data(), int(runs.size()));
    cells_.setMarks(marks);
}

void GridView::markRow(int row)
{
    markedRow_ = row;
    cells_.setRowMark(row < 0 ? -1 : row - origin().row);
}

bool GridView::DrawGrid()
{
    return drawer_->draw(grid_, palette_, origin());
}

void GridView::tick()
{
    if (!DrawGrid())
        timer_.stop();
}

void GridView::scheduleTick()
{
    if (!timer_.isActive())
        timer_.start();
}

void GridView::BlankView()
{
    drawer_->blank(wholeView());
    // A marked row moves with the drawing.
    if (markedRow_ >= 0)
        markRow(markedRow_);
}

void GridView::refresh()
{
    cells_.repaintAll();
    DrawGrid();
}

// Cells that now draw nothing turn blank at once, as under the eraser; the drawing of
// the others never covers them. An erased rectangle is blank as a whole.
void GridView::cellsChanged(const CellsChange &change)
{
    const ViewOrigin at = origin();
    const QRect erased = viewCellsOf(change.erased, at) & wholeView();
    if (!erased.isEmpty())
        drawer_->blank(erased);
    std::vector<QPoint> emptied;
    const QRect shown = QRect(at.column, at.row, ViewCells, ViewCells);
    for (const int index : change.emptied) {
        const QPoint cell = cellAt(index);
        const QPoint v = cell - QPoint(at.column, at.row);
        if (shown.contains(cell) && !erased.contains(v))
            emptied.push_back(v);
    }
    if (!emptied.empty())
        drawer_->blank(emptied);
    scheduleTick();
}

// New and a load: the control repaints every cell, and only the new drawing is drawn.
void GridView::cellsReplaced()
{
    refresh();
}

void GridView::pictureChanged(int i)
{
    drawer_->pictureChanged(i);
}
