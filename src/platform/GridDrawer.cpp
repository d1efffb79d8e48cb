// The tick's drawing of the grid view, with its record of what each view cell shows.
#include "platform/GridDrawer.h"

#include "platform/CellGrid.h"

void MaskedPictures::update(const TSmileyPalette &palette)
{
    bool changed = false;
    for (SmileyIndex i = 0; i < SmileyCount; ++i) {
        Entry &entry = entries_[i];
        if (entry.ready && entry.generation == palette.pictureGeneration(i))
            continue;
        entry.masked = CellGrid::maskedPicture(palette.Picture(i));
        entry.generation = palette.pictureGeneration(i);
        entry.ready = true;
        changed = true;
    }
    if (!changed)
        return;
    spills_ = false;
    for (const Entry &entry : entries_)
        spills_ = spills_ || entry.masked.width() > CellPixels || entry.masked.height() > CellPixels;
}

void GridDrawer::draw(const TProjectGrid &grid, const TSmileyPalette &palette, ViewOrigin origin)
{
    pictures_.update(palette);
    if (pictures_.spillsOverCells())
        drawWhenListChanged(grid, origin);
    else
        drawChangedCells(grid, origin);
}

// Every picture stays inside its own cell, so cells outside the view never reach the
// surface and each view cell can be judged on its own.
void GridDrawer::drawChangedCells(const TProjectGrid &grid, ViewOrigin origin)
{
    lastDrawsValid_ = false;
    for (int c = 0; c < ViewCells && c + origin.column < GridSize; ++c) {
        for (int r = 0; r < ViewCells && r + origin.row < GridSize; ++r) {
            const SmileyIndex v = grid.Cell(c + origin.column, r + origin.row);
            if (!isSmiley(v))
                continue;
            const Shown now{v, pictures_.generation(v)};
            Shown &was = shownAt(c, r);
            if (was == now)
                continue;
            view_.drawPicture(cellPixel(c, r), pictures_.picture(v), true);
            was = now;
        }
    }
}

// A picture larger than a cell covers parts of its neighbours, whose own drawing may
// come before or after it; only redrawing the whole list in order is certain.
void GridDrawer::drawWhenListChanged(const TProjectGrid &grid, ViewOrigin origin)
{
    const QRect surface(0, 0, ViewPixels, ViewPixels);
    std::vector<Draw> draws;
    drawEveryCell(grid, origin, [&](QPoint pixel, SmileyIndex v) {
        if (surface.intersects(QRect(pixel, pictures_.picture(v).size())))
            draws.push_back({pixel, {v, pictures_.generation(v)}});
    });
    if (lastDrawsValid_ && draws == lastDraws_)
        return;
    for (const Draw &d : draws)
        view_.drawPicture(d.pixel, pictures_.picture(d.picture.slot), true);
    lastDraws_ = std::move(draws);
    lastDrawsValid_ = true;
    // Overlapping pictures leave no cell whose last drawing is its own alone.
    shown_.fill(Shown{});
}

void GridDrawer::blank(QRect cells)
{
    cells &= wholeView();
    for (int c = cells.left(); c <= cells.right(); ++c)
        for (int r = cells.top(); r <= cells.bottom(); ++r)
            view_.drawPicture(cellPixel(c, r), TSmileyPalette::eraserPicture(), false);
    forget(cells);
}

void GridDrawer::forget(QRect cells)
{
    cells &= wholeView();
    for (int c = cells.left(); c <= cells.right(); ++c)
        for (int r = cells.top(); r <= cells.bottom(); ++r)
            shownAt(c, r) = Shown{};
    lastDrawsValid_ = false;
}
