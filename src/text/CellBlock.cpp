// Copying, placing and the byte form of cell blocks.
#include "text/CellBlock.h"

#include "text/ItemTable.h"

#include <QtEndian>

#include <algorithm>
#include <cstdint>

namespace {

// Every number in the byte form takes four bytes.
constexpr qsizetype WordBytes = sizeof(std::int32_t);

// The word is stored in little-endian order whatever the host is, so the byte form is the same on
// every system.
void appendWord(QByteArray &bytes, std::int32_t word)
{
    const qsizetype at = bytes.size();
    bytes.resize(at + WordBytes);
    qToLittleEndian(word, bytes.data() + at);
}

// Reads the byte form word by word, remembering whether it ran out.
class WordReader {
public:
    explicit WordReader(QByteArrayView bytes) : bytes_(bytes) {}

    // The next word, or nothing when fewer than four bytes are left.
    std::optional<std::int32_t> next()
    {
        // A short tail gives nothing rather than a partial word, so truncated input shows up as
        // damage.
        if (bytes_.size() - at_ < WordBytes)
            return std::nullopt;
        const auto word = qFromLittleEndian<std::int32_t>(bytes_.data() + at_);
        at_ += WordBytes;
        return word;
    }
    qsizetype left() const { return bytes_.size() - at_; }
    // These are the bytes after the last word read, handed whole to the item table decoder.
    QByteArrayView rest() const { return bytes_.sliced(at_); }

private:
    QByteArrayView bytes_;
    qsizetype at_ = 0;
};

bool inRange(std::int32_t value, int low, int high)
{
    return value >= low && value <= high;
}

} // namespace

// The result is 0 for a block with no rows or with only empty rows.
int CellBlock::width() const
{
    std::size_t widest = 0;
    for (const auto &row : rows)
        widest = std::max(widest, row.size());
    return int(widest);
}

// The rectangle is clipped to the grid first. For example, QRect(-2,-2,5,5) spans -2..2 and
// becomes rows 0..2 and columns 0..2, a 3x3 block. The cells are read row-major at y*GridSize+x.
CellBlock copyCells(const TProjectGrid &grid, QRect cells)
{
    const QRect inside = cells.intersected(QRect(0, 0, GridSize, GridSize));
    CellBlock block;
    if (inside.isEmpty())
        return block;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const SmileyIndex *row = grid.cells().data() + y * GridSize;
        block.rows.emplace_back(row + inside.left(), row + inside.right() + 1);
    }
    return block;
}

// Cells that fall outside the grid are dropped one by one, so a block partly past an edge still
// places what fits. A short row writes only the cells it has.
std::vector<CellValue> cellsAt(const CellBlock &block, QPoint topLeft)
{
    std::vector<CellValue> cells;
    for (int r = 0; r < block.height(); ++r) {
        const int y = topLeft.y() + r;
        if (y < 0 || y >= GridSize)
            continue;
        const auto &row = block.rows[std::size_t(r)];
        for (int c = 0; c < int(row.size()); ++c) {
            const int x = topLeft.x() + c;
            if (x >= 0 && x < GridSize)
                cells.push_back({y * GridSize + x, row[std::size_t(c)]});
        }
    }
    return cells;
}

QByteArray encodeCellBlock(const CellBlock &block, const std::function<QString(const QString &)> &setNames)
{
    if (!inRange(block.height(), 1, MaxBlockSize) || !inRange(block.width(), 1, MaxBlockSize))
        return QByteArray();
    std::vector<std::int32_t> cells;
    for (const auto &row : block.rows)
        cells.insert(cells.end(), row.begin(), row.end());
    // All values are flattened row by row before mapping. The loop below consumes out.values in
    // that same order, one per cell. Without setNames, every id gets an empty name.
    const ValuesOut out = valuesForFile(cells.data(), cells.size(), [&](const QString &id) {
        return setNames ? setNames(id) : QString();
    });
    QByteArray bytes;
    appendWord(bytes, block.height());
    auto value = out.values.begin();
    for (const auto &row : block.rows) {
        appendWord(bytes, std::int32_t(row.size()));
        for (size_t c = 0; c < row.size(); ++c)
            appendWord(bytes, *value++);
    }
    // The item table always follows the last row, and readCellBlock expects exactly that layout.
    return bytes + encodeItemTable(out.table);
}

CellBlockRead readCellBlock(QByteArrayView bytes)
{
    const auto damaged = [] {
        return CellBlockRead{std::nullopt, QStringLiteral("Клетки в буфере обмена повреждены, вставлять нечего")};
    };
    WordReader reader(bytes);
    const auto height = reader.next();
    // A missing height, or one outside 1..MaxBlockSize, is refused before any row is allocated.
    if (!height || !inRange(*height, 1, MaxBlockSize))
        return damaged();
    CellBlock block;
    block.rows.resize(std::size_t(*height));
    for (auto &row : block.rows) {
        const auto length = reader.next();
        // Checked against what is left before anything is allocated.
        if (!length || !inRange(*length, 0, MaxBlockSize) || reader.left() < *length * WordBytes)
            return damaged();
        // The length check guarantees enough bytes remain for the row; for example, a length of 3
        // needs 12 bytes left. So every next() below yields a value.
        row.resize(std::size_t(*length));
        for (SmileyIndex &value : row)
            value = *reader.next();
    }
    // A block whose rows are all empty is refused.
    if (block.width() == 0)
        return damaged();
    // After the cells only the table of items beyond the sixteen, whole.
    const ItemTableRead table = decodeItemTable(reader.rest());
    // Leftover or malformed bytes after the rows make decodeItemTable report damage, so nothing
    // extra is accepted.
    if (table.damaged)
        return damaged();
    for (std::size_t r = 0; r < block.rows.size(); ++r)
        for (std::size_t c = 0; c < block.rows[r].size(); ++c) {
            SmileyIndex &value = block.rows[r][c];
            // Values at or above FirstTableValue index the table; for example, FirstTableValue+2
            // is entry 2. An entry holding an item becomes that item's cell value. Any other value
            // must be 0..EmptyCell, or the error names the value with its row and column counted
            // from 1.
            const std::int64_t entry = std::int64_t(value) - FirstTableValue;
            if (entry >= 0 && entry < std::int64_t(table.table.size()) && table.table[size_t(entry)].item)
                value = CellItems::valueOf(*table.table[size_t(entry)].item);
            else if (!inRange(value, 0, EmptyCell))
                return {std::nullopt, QStringLiteral("В буфере обмена клетка со значением %1 (строка %2, столбец %3), "
                                                     "а бывают только от 0 до %4: ничего не вставлено")
                                          .arg(block.rows[r][c])
                                          .arg(r + 1)
                                          .arg(c + 1)
                                          .arg(EmptyCell)};
        }
    return {std::move(block), QString()};
}

std::optional<CellBlock> decodeCellBlock(QByteArrayView bytes)
{
    // The error text is dropped; callers that need it use readCellBlock.
    return readCellBlock(bytes).block;
}
