// Arbitrary bytes as the clipboard's cell block: a block read from them must write them
// back exactly, and placing it anywhere must stay inside the grid.
#include "text/CellBlock.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(data, qsizetype(size));
    const auto block = decodeCellBlock(bytes);
    if (!block)
        return 0;
    check(block->height() >= 1 && block->height() <= MaxBlockSize);
    check(block->width() >= 1 && block->width() <= MaxBlockSize);
    check(encodeCellBlock(*block) == bytes);

    // A place chosen by the bytes, partly beyond the grid at times.
    const QPoint topLeft(int(data[4] % 120) - 10, int(data[size - 1] % 120) - 10);
    std::vector<bool> seen(GridCells);
    for (const CellValue &cell : cellsAt(*block, topLeft)) {
        check(cell.index >= 0 && cell.index < GridCells && !seen[size_t(cell.index)]);
        seen[size_t(cell.index)] = true;
        const int x = cell.index % GridSize - topLeft.x();
        const int y = cell.index / GridSize - topLeft.y();
        check(y >= 0 && y < block->height() && x >= 0 && x < int(block->rows[size_t(y)].size()));
        check(block->rows[size_t(y)][size_t(x)] == cell.value);
    }
    return 0;
}
