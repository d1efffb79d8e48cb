// Copying a selection: its smile source and its exact cells, the cells placed elsewhere
// and clipped at the grid's edges, and the byte form of a block against broken bytes.
#include "text/CellBlock.h"
#include "support/LetterPalette.h"

#include "text/SmileSource.h"
#include "support/Printing.h"

#include <gtest/gtest.h>

#include <QtEndian>

#include <climits>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace {

using Rows = std::vector<std::vector<SmileyIndex>>;

// Cell (x, y) holds (x + y) % 17, so every copied value tells where it came from; the
// given cells hold other values.
TProjectGrid patterned(std::initializer_list<CellValue> others = {})
{
    // Cells are filled row by row: index i is column i % GridSize and row i / GridSize. With
    // GridSize 100, as the index expectations below assume, index 2010 is cell (10, 20) and holds
    // 30 % 17 = 13.
    TProjectGrid::Cells cells;
    for (int i = 0; i < GridCells; ++i)
        cells[i] = (i % GridSize + i / GridSize) % 17;
    // The given cells are written after the pattern, so they override it, and a later entry for
    // the same index overrides an earlier one.
    for (const CellValue &cell : others)
        cells[cell.index] = cell.value;
    TProjectGrid grid;
    grid.replaceCells(cells);
    return grid;
}

// Builds the bytes a block is expected to encode to: each value as a 4-byte little-endian word, in
// the order given.
QByteArray words(std::initializer_list<std::int32_t> values)
{
    QByteArray bytes;
    for (const std::int32_t value : values) {
        char word[4];
        // qToLittleEndian fixes the byte order, so the expected bytes are the same on any host.
        qToLittleEndian(value, word);
        bytes.append(word, 4);
    }
    return bytes;
}

} // namespace

TEST(SelectionSource, WritesEveryRowOfTheRectangle)
{
    // Values read off the pattern: in "rows starting empty", cell (15, 0) holds 15, written 'P';
    // (16, 0) holds 16, the empty cell, which adds nothing; (17, 0) holds 0, written 'A'. Every
    // row ends in CR LF, while rows wholly outside the grid add no line at all.
    const struct {
        const char *name;
        TProjectGrid grid;
        QRect cells;
        QByteArray expected;
    } cases[] = {
        {"one cell", patterned(), QRect(2, 3, 1, 1), "F\r\n"},
        {"rows starting empty are written too", patterned(), QRect(15, 0, 3, 3), "PA\r\nAB\r\nABC\r\n"},
        {"empty and out-of-range values add nothing",
         patterned({{5 * GridSize + 5, -1}, {5 * GridSize + 6, INT32_MAX}, {6 * GridSize + 5, EmptyCell}}),
         QRect(5, 5, 2, 2), "\r\nM\r\n"},
        {"a row of nothing but empty cells", TProjectGrid(), QRect(0, 0, 100, 2), "\r\n\r\n"},
        {"beyond the grid left out", patterned(), QRect(98, 98, 5, 5), "JK\r\nKL\r\n"},
        {"left of and above the grid too", patterned(), QRect(-3, -3, 4, 5), "A\r\nB\r\n"},
        {"missing the grid", patterned(), QRect(100, 0, 5, 5), ""},
        {"an empty rectangle", patterned(), QRect(5, 5, 0, 3), ""},
    };
    // In these expectations the palette writes value v as the letter v places after 'A', for
    // example (2, 3) holding 5 as 'F'.
    const TSmileyPalette palette = letterPalette();
    for (const auto &c : cases)
        EXPECT_EQ(BuildSmileSource(c.grid, palette, c.cells), c.expected) << c.name;
}

TEST(SelectionSource, OfTheExportedRowsIsTheExport)
{
    // The pattern puts 16 at the start of rows 16 and 33, since 16 % 17 and 33 % 17 are both 16;
    // those cells get a smiley instead.
    const TProjectGrid grid = patterned({{16 * GridSize, 1}, {33 * GridSize, 1}, {50 * GridSize, EmptyCell}});
    const TSmileyPalette palette = letterPalette();
    const QByteArray text = BuildSmileSource(grid, palette);
    // The whole export holds 50 rows, so selecting the first 50 full rows must give the same
    // bytes.
    ASSERT_EQ(text.count("\r\n"), 50);
    EXPECT_EQ(BuildSmileSource(grid, palette, QRect(0, 0, GridSize, 50)), text);
}

TEST(CopyCells, KeepsExactValuesOfTheCellsInsideTheGrid)
{
    // Two cells carry values no smiley has, to show that the copy keeps them unchanged, unlike the
    // text, which writes nothing for them.
    const TProjectGrid grid = patterned({{1 * GridSize + 2, INT32_MIN}, {2 * GridSize + 3, 1000}});
    // Clipping keeps only the part inside the grid: QRect(98, 97, 4, 10) keeps columns 98 and 99
    // of rows 97 to 99, so its first value is (98 + 97) % 17 = 8.
    const struct {
        const char *name;
        QRect cells;
        Rows expected;
    } cases[] = {
        {"inside, with values outside 0..16", QRect(2, 1, 2, 2), {{INT32_MIN, 4}, {4, 1000}}},
        {"one cell", QRect(99, 99, 1, 1), {{11}}},
        {"clipped at the bottom right", QRect(98, 97, 4, 10), {{8, 9}, {9, 10}, {10, 11}}},
        {"clipped at the top left", QRect(-1, -2, 2, 3), {{0}}},
        {"missing the grid", QRect(0, 100, 3, 3), {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(copyCells(grid, c.cells).rows, c.expected) << c.name;
}

TEST(CellsAt, PlacesRowsFromTheTopLeftAndLeavesOutWhatFallsBeyond)
{
    // Three rows of different lengths, the middle one empty, so each placement shows that an empty
    // row still takes up a row.
    const CellBlock block{{{1, 2, 3}, {}, {4}}};
    // Each value lands at index y * GridSize + x from the top left. Placed at (98, 0), the third
    // value of row 0 would fall in column 100 and is dropped, and row 2 lands at 2 * 100 + 98 =
    // 298. Cells left of or above the grid are dropped the same way.
    const struct {
        const char *name;
        QPoint topLeft;
        std::vector<std::pair<int, int>> expected; // (grid index, value)
    } cases[] = {
        {"inside", {10, 20}, {{2010, 1}, {2011, 2}, {2012, 3}, {2210, 4}}},
        {"right edge", {98, 0}, {{98, 1}, {99, 2}, {298, 4}}},
        {"bottom edge", {0, 98}, {{9800, 1}, {9801, 2}, {9802, 3}}},
        {"corner", {99, 99}, {{9999, 1}}},
        {"left of the grid", {-2, 0}, {{0, 3}}},
        {"above the grid", {0, -2}, {{0, 4}}},
        {"beyond the grid", {100, 0}, {}},
    };
    for (const auto &c : cases) {
        std::vector<std::pair<int, int>> placed;
        for (const CellValue &cell : cellsAt(block, c.topLeft))
            placed.emplace_back(cell.index, cell.value);
        EXPECT_EQ(placed, c.expected) << c.name;
    }
}

TEST(CellsAt, PastesACopyBackAsItWas)
{
    const TProjectGrid grid = patterned({{4 * GridSize + 7, -5}});
    const QRect selection(3, 2, 20, 25);
    TProjectGrid pasted;
    // Copying and then placing at the selection's own top left should restore every cell of the
    // rectangle, including the -5 at (7, 4).
    std::vector<CellValue> cells = cellsAt(copyCells(grid, selection), selection.topLeft());
    pasted.exchangeCells(cells);
    // Every cell of the fresh grid is checked, so cells outside the selection must still read
    // EmptyCell after the paste.
    for (int y = 0; y < GridSize; ++y)
        for (int x = 0; x < GridSize; ++x)
            ASSERT_EQ(pasted.Cell(x, y), selection.contains(x, y) ? grid.Cell(x, y) : EmptyCell) << x << "," << y;
}

TEST(CellBlockBytes, RoundTrip)
{
    // The last block is the whole 100 x 100 grid, the largest size the byte form holds.
    const CellBlock blocks[] = {
        {{{7}}},
        {{{0, 16, 15, 1}}},
        {{{1, 2}, {}, {3}}},
        copyCells(patterned(), QRect(0, 0, GridSize, GridSize)),
    };
    for (const CellBlock &block : blocks) {
        const auto decoded = decodeCellBlock(encodeCellBlock(block));
        ASSERT_TRUE(decoded);
        EXPECT_EQ(*decoded, block);
    }
    // The layout is the row count, then for each row its length followed by its values. Here that
    // is 2 rows, then a row of length 2 holding 1 and -2, then an empty row written as a length of
    // 0. The encoder writes -2 even though decoding refuses values outside 0..16.
    EXPECT_EQ(encodeCellBlock({{{1, -2}, {}}}), words({2, 2, 1, -2, 0}));
}

TEST(CellBlockBytes, NoneForABlockTheFormCannotHold)
{
    // A block with no rows, only empty rows, 101 rows or a row of 101 cells encodes to an empty
    // byte array.
    const CellBlock blocks[] = {
        {},
        {{{}, {}}},
        {Rows(101, {1})},
        {{{1}, std::vector<SmileyIndex>(101, 1)}},
    };
    for (const CellBlock &block : blocks)
        EXPECT_TRUE(encodeCellBlock(block).isEmpty()) << block.height() << " rows, " << block.width() << " wide";
}

TEST(CellBlockBytes, RejectsWhatIsNotExactlyABlockWithAMessage)
{
    // Two rows: the first of length 2 holding 1 and 16, the second of length 1 holding 3. Several
    // broken cases below are cut from or added to it.
    const QByteArray good = words({2, 2, 1, 16, 1, 3});
    ASSERT_TRUE(decodeCellBlock(good));
    EXPECT_TRUE(readCellBlock(good).error.isEmpty());
    // Each case breaks one rule: whole 4-byte words, a row count from 1 to 100, a row length from
    // 0 to 100, exactly as many bytes as the counts declare, and at least one cell in the block.
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"nothing", ""},
        {"part of a word", good.left(3)},
        {"no rows", words({0})},
        {"101 rows", words({101}) + words({1, 0}).repeated(101)},
        {"negative rows", words({-1, 1, 0})},
        {"a row of 101 cells", words({1, 101}) + words({0}).repeated(101)},
        {"a negative row length", words({1, -1, 0})},
        {"a huge row length", words({1, INT32_MAX})},
        {"a value cut short", good.chopped(1)},
        {"a row missing", words({2, 1, 5})},
        {"a byte left over", good + '\0'},
        {"a word left over", good + words({0})},
        {"only empty rows", words({2, 0, 0})},
    };
    for (const auto &c : cases) {
        const CellBlockRead read = readCellBlock(c.bytes);
        EXPECT_FALSE(read.block) << c.name;
        // Every structural fault gives this same message; a value outside the allowed range gets
        // its own message, as the next test shows.
        EXPECT_EQ(read.error, QStringLiteral("Клетки в буфере обмена повреждены, вставлять нечего")) << c.name;
        // decodeCellBlock must refuse the same bytes, so the two readers agree.
        EXPECT_FALSE(decodeCellBlock(c.bytes)) << c.name;
    }

    // 100 rows of 100 cells, each value 1: exactly at both limits, so it must still decode.
    const QByteArray largest = words({100}) + (words({100}) + words({1}).repeated(100)).repeated(100);
    ASSERT_TRUE(decodeCellBlock(largest));
    EXPECT_EQ(decodeCellBlock(largest)->width(), 100);
}

// A forged block may carry any 32-bit value; only a smiley (0..15) or the empty cell (16)
// may reach the drawing, and the message says which value was refused and where.
TEST(CellBlockBytes, RefusesValuesOutsideTheSmileysAndTheEmptyCell)
{
    const struct {
        std::int32_t value;
        const char *shown;
    } cases[] = {{17, "17"}, {-1, "-1"}, {INT32_MAX, "2147483647"}, {INT32_MIN, "-2147483648"}};
    for (const auto &c : cases) {
        // Two rows: one of length 1 holding 0, then one of length 3 holding 5, 16 and the case's
        // value. The refused value is therefore in row 2, column 3, counting from 1, and the 16
        // just before it passes as the empty cell.
        const CellBlockRead read = readCellBlock(words({2, 1, 0, 3, 5, 16, c.value}));
        EXPECT_FALSE(read.block) << c.value;
        EXPECT_EQ(read.error, QStringLiteral("В буфере обмена клетка со значением %1 (строка 2, столбец 3), "
                                             "а бывают только от 0 до 16: ничего не вставлено")
                                  .arg(QLatin1String(c.shown)));
        // A single-cell block holding the same value is refused by decodeCellBlock as well.
        EXPECT_FALSE(decodeCellBlock(words({1, 1, c.value})));
    }
}
