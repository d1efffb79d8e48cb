// Scanline flood fill over the 100 x 100 cells: each row run is found once and its
// neighbours above and below are queued by runs, not by single cells. It works on a copy
// of the cells in which every cell taken is overwritten, so one comparison tells both
// "same value" and "not taken yet".
#include "tools/FloodFill.h"

#include <limits>

namespace {

// No cell of a drawing can hold it while it is being filled: the fill's own mark.
constexpr SmileyIndex Taken = std::numeric_limits<SmileyIndex>::min();

} // namespace

void floodRegion(const TProjectGrid &grid, QPoint start, std::vector<QPoint> &region)
{
    region.clear();
    if (!inGrid(start))
        return;
    static TProjectGrid::Cells work;
    work = grid.cells();
    const SmileyIndex target = grid.Cell(start);
    // Any value but the region's own marks a cell taken.
    const SmileyIndex mark = target == Taken ? Taken + 1 : Taken;
    std::vector<QPoint> seeds{start};
    while (!seeds.empty()) {
        const QPoint seed = seeds.back();
        seeds.pop_back();
        SmileyIndex *row = work.data() + seed.y() * GridSize;
        if (row[seed.x()] != target)
            continue;
        int left = seed.x(), right = seed.x();
        while (left > 0 && row[left - 1] == target)
            --left;
        while (right < GridSize - 1 && row[right + 1] == target)
            ++right;
        for (int x = left; x <= right; ++x) {
            row[x] = mark;
            region.push_back({x, seed.y()});
        }
        // One seed per run of matching cells in the rows above and below.
        for (const int y : {seed.y() - 1, seed.y() + 1}) {
            if (y < 0 || y >= GridSize)
                continue;
            const SmileyIndex *next = work.data() + y * GridSize;
            bool inRun = false;
            for (int x = left; x <= right; ++x) {
                const bool m = next[x] == target;
                if (m && !inRun)
                    seeds.push_back({x, y});
                inRun = m;
            }
        }
    }
}
