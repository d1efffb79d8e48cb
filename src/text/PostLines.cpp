// The exported rows' smileys, without the gaps the text cannot hold.
#include "text/PostLines.h"

#include "text/SmileSource.h"

std::vector<std::vector<int>> postLines(const TProjectGrid &grid, const PostCodes &codes)
{
    std::vector<std::vector<int>> lines;
    const int rows = postRowCount(grid, codes);
    for (int y = 0; y < rows; ++y) {
        std::vector<int> &line = lines.emplace_back();
        forEachPiece(grid, codes, y, 0, GridSize - 1, [&](int, SmileyIndex v) { line.push_back(v); });
    }
    return lines;
}
