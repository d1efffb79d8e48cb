// Arbitrary bytes as the clipboard's cell block: a block read from them holds only values
// 0..16 and writes them back exactly, placing it anywhere stays inside the grid, and bytes
// refused say why.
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
    const CellBlockRead read = readCellBlock(bytes);
    check(read.block.has_value() == read.error.isEmpty());
    const auto &block = read.block;
    if (!block)
        return 0;
    for (const auto &row : block->rows)
        for (const SmileyIndex value : row)
            check(value >= 0 && value <= EmptyCell);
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
