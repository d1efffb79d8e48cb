// The exported rows' smileys, without the gaps the text cannot hold.
#include "text/PostLines.h"

std::vector<std::vector<int>> postLines(const TProjectGrid &grid, const TSmileyPalette &palette)
{
    std::vector<std::vector<int>> lines;
    for (int y = 0; y < GridSize && grid.Cell(0, y) != EmptyCell; ++y) {
        std::vector<int> &line = lines.emplace_back();
        for (int x = 0; x < GridSize; ++x)
            if (writesSmiley(grid.Cell(x, y), palette))
                line.push_back(grid.Cell(x, y));
    }
    return lines;
}
