// The post as a forum shows it, as data: per exported line, the smileys it shows from
// left to right.
#pragma once

#include "model/ProjectGrid.h"
#include "model/SmileyPalette.h"

#include <vector>

// Whether a cell holding value shows a smiley in the post: it holds 0..15 and that
// slot's code is not empty (an empty code writes nothing the forum could show).
inline bool writesSmiley(SmileyIndex value, const TSmileyPalette &palette)
{
    return isSmiley(value) && !palette.Code(value).isEmpty();
}

// One entry per line of BuildSmileSource(grid, palette) (the rows down to, not
// including, the first whose leftmost cell is empty), each the slots of the row's cells
// that write a smiley, left to right: the line's text is their codes one after another.
std::vector<std::vector<int>> postLines(const TProjectGrid &grid, const TSmileyPalette &palette);
