// The post as a forum shows it, as data: per exported line, the smileys it shows from
// left to right.
#pragma once

#include "model/ProjectGrid.h"
#include "model/SmileyPalette.h"
#include "text/PostCodes.h"

#include <vector>

// Whether a cell holding value shows a smiley in the post: it holds 0..15 and that
// slot's code is not empty (an empty code writes nothing the forum could show).
inline bool writesSmiley(SmileyIndex value, const TSmileyPalette &palette)
{
    return isSmiley(value) && !palette.Code(value).isEmpty();
}

// One entry per line of buildPostText(grid, codes), each the values of the row's cells
// that write something, left to right (EmptyCell for the fill): the line's text is their
// codes one after another.
std::vector<std::vector<int>> postLines(const TProjectGrid &grid, const PostCodes &codes);
