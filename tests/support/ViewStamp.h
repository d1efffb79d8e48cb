// Stamping a rectangle of view cells under a view origin straight into a grid, without
// a history: how tests set a drawing up in the terms of the screen.
#pragma once

#include "model/ProjectGrid.h"
#include "view/ViewCells.h"

inline void stampView(TProjectGrid &grid, const Selection &selection, ViewOrigin origin, SmileyIndex value)
{
    grid.fill(gridCellsUnder(selection, origin), value);
}
