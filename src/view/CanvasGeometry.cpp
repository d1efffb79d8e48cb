// The canvas's pixel geometry: zoom steps, the fitted zoom and the cells under pixels.
#include "view/CanvasGeometry.h"

#include <algorithm>

// Clamping keeps the side at least 1 even for atZoom of a tiny percent (5 % gives 16 x 5 / 100 =
// 0), so pitch and floorDiv never divide by zero.
CanvasGeometry::CanvasGeometry(int side) : side_(std::clamp(side, 1, MaxCanvasCellSide)) {}

CanvasGeometry CanvasGeometry::atZoom(int percent) { return CanvasGeometry(cellSideOfZoom(percent)); }

CanvasGeometry CanvasGeometry::fitting(QSize viewport)
{
    const int room = std::min(viewport.width(), viewport.height());
    // The content is square, so checking its width against the smaller viewport dimension covers
    // both directions. With room 800, side 8 has pitch 9 and needs 900, which is too wide; side 7
    // has no line and needs 700, which fits.
    for (int side = MaxCanvasCellSide; side > 1; --side)
        if (CanvasGeometry(side).contentSize().width() <= room)
            return CanvasGeometry(side);
    return CanvasGeometry(1);
}

QRect CanvasGeometry::cellsUnder(QRect pixels) const
{
    if (pixels.isEmpty())
        return {};
    // The two corner cells span the touched cells inclusively, and the intersection with the grid
    // drops negative cells and cells from 100 on.
    return QRect(cellAt(pixels.topLeft()), cellAt(pixels.bottomRight())) & QRect(0, 0, GridSize, GridSize);
}

int CanvasGeometry::stepAbove(int side)
{
    // The steps ascend, so the first larger side is the next step up.
    for (const int percent : CanvasZoomSteps)
        if (cellSideOfZoom(percent) > side)
            return cellSideOfZoom(percent);
    return side;
}

int CanvasGeometry::stepBelow(int side)
{
    for (auto step = CanvasZoomSteps.rbegin(); step != CanvasZoomSteps.rend(); ++step)
        if (cellSideOfZoom(*step) < side)
            return cellSideOfZoom(*step);
    return side;
}
