// Scanline flood fill over the 100 x 100 cells: each row run is found once and its
// neighbours above and below are queued by runs, not by single cells.
#include "tools/FloodFill.h"

#include <array>

std::vector<QPoint> floodRegion(const TProjectGrid &grid, QPoint start)
{
    std::vector<QPoint> region;
    if (!inGrid(start))
        return region;
    const TProjectGrid::Cells &cells = grid.cells();
    const SmileyIndex target = grid.Cell(start);
    std::array<bool, GridCells> taken{};
    std::vector<QPoint> seeds{start};
    region.reserve(GridCells);
    const auto matches = [&](int x, int y) { return !taken[size_t(cellIndex(x, y))] && cells[size_t(cellIndex(x, y))] == target; };
    while (!seeds.empty()) {
        const QPoint seed = seeds.back();
        seeds.pop_back();
        if (!matches(seed.x(), seed.y()))
            continue;
        int left = seed.x(), right = seed.x();
        while (left > 0 && matches(left - 1, seed.y()))
            --left;
        while (right < GridSize - 1 && matches(right + 1, seed.y()))
            ++right;
        for (int x = left; x <= right; ++x) {
            taken[size_t(cellIndex(x, seed.y()))] = true;
            region.push_back({x, seed.y()});
        }
        // One seed per run of matching cells in the rows above and below.
        for (const int y : {seed.y() - 1, seed.y() + 1}) {
            if (y < 0 || y >= GridSize)
                continue;
            bool inRun = false;
            for (int x = left; x <= right; ++x) {
                const bool m = matches(x, y);
                if (m && !inRun)
                    seeds.push_back({x, y});
                inRun = m;
            }
        }
    }
    return region;
}
