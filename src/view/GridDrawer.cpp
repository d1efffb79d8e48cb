// The tick's drawing of the grid view, with its record of what each view cell shows.
#include "view/GridDrawer.h"

#include "platform/CellGrid.h"
#include "view/ViewCells.h"

#include <algorithm>

GridDrawer::GridDrawer(CellGrid &view) : QObject(&view), view_(view)
{
    shown_.fill(Unknown);
    connect(&view, &CellGrid::canvasCleared, this, &GridDrawer::cleared);
}

bool GridDrawer::draw(const TProjectGrid &grid, const TSmileyPalette &palette, ViewOrigin origin)
{
    pictures_.update(palette);
    if (pictures_.spillsOverCells())
        return drawWhenListChanged(grid, origin);
    return drawChangedCells(grid, origin);
}

// Every picture stays inside its own cell, so cells outside the view never reach the
// surface, each view cell can be judged on its own, and the order of drawing is free:
// row by row follows the grid's storage.
bool GridDrawer::drawChangedCells(const TProjectGrid &grid, ViewOrigin origin)
{
    lastDrawsValid_ = false;
    bool drew = false;
    const int columns = std::min(ViewCells, GridSize - origin.column);
    const int rows = std::min(ViewCells, GridSize - origin.row);
    for (int r = 0; r < rows; ++r) {
        const SmileyIndex *cells = &grid.cells()[(r + origin.row) * GridSize + origin.column];
        for (int c = 0; c < columns; ++c)
            if (shownAt(c, r) != cells[c] && draws(cells[c])) {
                drawCell(c, r, cells[c]);
                drew = true;
            }
    }
    return drew;
}

// Onto a clear or blank cell the picture is copied whole, already combined with what
// is there, which is cheaper than masking it pixel by pixel.
void GridDrawer::drawCell(int c, int r, SmileyIndex slot)
{
    SmileyIndex &was = shownAt(c, r);
    const QPoint pixel = cellPixel(c, r);
    if (!isSmiley(slot))
        view_.drawPicture(pixel, looks_->tile(slot), false); // whole and opaque
    else if (was == Clear)
        view_.drawPicture(pixel, pictures_.picture(slot), false);
    else if (was == Blank)
        view_.drawPicture(pixel, pictures_.overBlank(slot), false);
    else
        view_.drawPicture(pixel, pictures_.picture(slot), true);
    was = slot;
}

// A picture larger than a cell covers parts of its neighbours, whose own drawing may
// come before or after it; only redrawing the whole list in order is certain.
bool GridDrawer::drawWhenListChanged(const TProjectGrid &grid, ViewOrigin origin)
{
    const QRect surface(0, 0, ViewPixels, ViewPixels);
    std::vector<Draw> draws;
    drawEveryCell(
        grid, origin,
        [&](QPoint pixel, SmileyIndex v) {
            const QSize size = isSmiley(v) ? pictures_.source(v).corner().size() : QSize(CellPixels, CellPixels);
            if (surface.intersects(QRect(pixel, size)))
                draws.push_back({pixel, v});
        },
        [this](SmileyIndex v) { return this->draws(v); });
    if (lastDrawsValid_ && draws == lastDraws_)
        return false;
    for (const Draw &d : draws) {
        if (!isSmiley(d.slot))
            view_.drawPicture(d.pixel, looks_->tile(d.slot), false);
        else if (pictures_.hasMasked(d.slot))
            view_.drawPicture(d.pixel, pictures_.picture(d.slot), true);
        else
            view_.drawKeyed(d.pixel, pictures_.source(d.slot).corner(), pictures_.source(d.slot).keyColour());
    }
    lastDraws_ = std::move(draws);
    lastDrawsValid_ = true;
    // Overlapping pictures leave no cell whose last drawing is its own alone.
    shown_.fill(Unknown);
    return true;
}

void GridDrawer::blank(QRect cells)
{
    cells &= wholeView();
    for (int c = cells.left(); c <= cells.right(); ++c)
        for (int r = cells.top(); r <= cells.bottom(); ++r)
            view_.drawPicture(cellPixel(c, r), TSmileyPalette::eraserPicture(), false);
    record(cells, Blank);
}

void GridDrawer::blank(const std::vector<QPoint> &cells)
{
    for (const QPoint cell : cells) {
        view_.drawPicture(cellPixel(cell.x(), cell.y()), TSmileyPalette::eraserPicture(), false);
        shownAt(cell.x(), cell.y()) = Blank;
    }
    lastDrawsValid_ = false;
    emit needsDrawing();
}

void GridDrawer::cleared(QRect cells)
{
    record(cells, Clear);
}

void GridDrawer::pictureChanged(SmileyIndex slot)
{
    pictures_.stale(slot);
    std::replace(shown_.begin(), shown_.end(), slot, Unknown);
    lastDrawsValid_ = false;
    emit needsDrawing();
}

void GridDrawer::itemsChanged()
{
    for (SmileyIndex &shown : shown_)
        if (isRunValue(shown))
            shown = Unknown;
    lastDrawsValid_ = false;
    emit needsDrawing();
}

void GridDrawer::record(QRect cells, SmileyIndex state)
{
    cells &= wholeView();
    for (int c = cells.left(); c <= cells.right(); ++c)
        for (int r = cells.top(); r <= cells.bottom(); ++r)
            shownAt(c, r) = state;
    lastDrawsValid_ = false;
    emit needsDrawing();
}
