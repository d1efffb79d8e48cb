// The tick's drawing of the grid view, with its record of what each view cell shows.
#include "platform/GridDrawer.h"

#include "platform/CellGrid.h"

#include <QPainter>

#include <algorithm>

namespace {

QImage drawnOverBlank(const QImage &masked)
{
    if (masked.isNull())
        return {};
    QImage drawn = TSmileyPalette::eraserPicture().copy(QRect(QPoint(0, 0), masked.size()));
    drawn = drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter(&drawn).drawImage(0, 0, masked);
    return drawn;
}

} // namespace

void MaskedPictures::update(const TSmileyPalette &palette)
{
    bool changed = false;
    for (SmileyIndex i = 0; i < SmileyCount; ++i) {
        Entry &entry = entries_[i];
        if (entry.ready && entry.generation == palette.pictureGeneration(i))
            continue;
        entry.masked = CellGrid::maskedPicture(palette.Picture(i));
        entry.overBlank = drawnOverBlank(entry.masked);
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
// surface, each view cell can be judged on its own, and the order of drawing is free:
// row by row follows the grid's storage.
void GridDrawer::drawChangedCells(const TProjectGrid &grid, ViewOrigin origin)
{
    lastDrawsValid_ = false;
    std::array<Shown, SmileyCount> pictureOf;
    for (SmileyIndex v = 0; v < SmileyCount; ++v)
        pictureOf[v] = {v, pictures_.generation(v)};
    const int columns = std::min(ViewCells, GridSize - origin.column);
    const int rows = std::min(ViewCells, GridSize - origin.row);
    for (int r = 0; r < rows; ++r) {
        const SmileyIndex *cells = &grid.cells()[(r + origin.row) * GridSize + origin.column];
        for (int c = 0; c < columns; ++c)
            if (isSmiley(cells[c]) && !(shownAt(c, r) == pictureOf[cells[c]]))
                drawCell(c, r, pictureOf[cells[c]]);
    }
}

// Onto a clear or blank cell the picture is copied whole, already combined with what
// is there, which is cheaper than masking it pixel by pixel.
void GridDrawer::drawCell(int c, int r, Shown now)
{
    Shown &was = shownAt(c, r);
    const QPoint pixel = cellPixel(c, r);
    if (was.slot == Clear)
        view_.drawPicture(pixel, pictures_.picture(now.slot), false);
    else if (was.slot == Blank)
        view_.drawPicture(pixel, pictures_.overBlank(now.slot), false);
    else
        view_.drawPicture(pixel, pictures_.picture(now.slot), true);
    was = now;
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
    record(cells, Blank);
}

void GridDrawer::cleared(QRect cells)
{
    record(cells, Clear);
}

void GridDrawer::record(QRect cells, SmileyIndex state)
{
    cells &= wholeView();
    for (int c = cells.left(); c <= cells.right(); ++c)
        for (int r = cells.top(); r <= cells.bottom(); ++r)
            shownAt(c, r) = Shown{state, 0};
    lastDrawsValid_ = false;
}
