// A block of grid cells on its way through the clipboard: copied from the drawing, read
// from pasted text, and written back at another place.
#pragma once

#include "model/ProjectGrid.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// Rows from the top, each a run of cells from the block's left edge. Rows may differ in
// length: a row writes only the cells it has, and the grid keeps what lies right of them
// (a line of pasted text ends where its text ends). A copied block's rows all have its
// full width. A copied block keeps the values as the grid held them; a block read from
// the clipboard holds only 0..16 and items.
struct CellBlock {
    std::vector<std::vector<SmileyIndex>> rows;

    int height() const { return int(rows.size()); }
    // The longest row's length.
    int width() const;

    friend bool operator==(const CellBlock &a, const CellBlock &b) { return a.rows == b.rows; }
    friend bool operator!=(const CellBlock &a, const CellBlock &b) { return !(a == b); }
};

// The clipboard type of a block's byte form.
inline constexpr char CellBlockMimeType[] = "application/x-pelmora-cells";
// The most rows a block holds, and the most cells in a row: nothing beyond can land.
inline constexpr int MaxBlockSize = GridSize;

// The exact values of the grid cells in cells (grid columns and rows; the part beyond the
// grid is left out, so the block is empty when cells misses the grid).
CellBlock copyCells(const TProjectGrid &grid, QRect cells);

// The grid cells block writes with its top-left cell on grid cell topLeft, as the
// storage index and value of each, row by row; cells that land beyond the grid are left
// out. Every index occurs at most once.
std::vector<CellValue> cellsAt(const CellBlock &block, QPoint topLeft);

// The byte form: 32-bit little-endian integers, the number of rows, then each row as its
// length followed by its values; items beyond the sixteen as 17 + their entry in the
// item table that follows (text/ItemTable.h), named by setNames. Empty unless block has
// 1..100 rows of 0..100 cells, not all empty (a copy of cells that miss the grid has
// nothing to put on the clipboard).
QByteArray encodeCellBlock(const CellBlock &block, const std::function<QString(const QString &)> &setNames = {});

// What the clipboard's byte form held: a block, or the text saying why nothing can be
// pasted from it.
struct CellBlockRead {
    std::optional<CellBlock> block;
    QString error; // empty when block holds the block
};

// The block of a byte form, refused unless bytes are exactly one: 1..100 rows, each
// 0..100 cells long, at least one cell in all, every value 0..16 (a smiley or the empty
// cell) or an item of the table after them, no byte missing or left over. Refused bytes give an error to show: the value
// out of range and where it is, or that the block is damaged.
CellBlockRead readCellBlock(QByteArrayView bytes);
// The block alone, nothing when readCellBlock refuses the bytes.
std::optional<CellBlock> decodeCellBlock(QByteArrayView bytes);
