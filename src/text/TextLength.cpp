// Lengths per cell and per row: a stamp measures its cells again, then the exported rows are summed.
#include "text/TextLength.h"

namespace {
constexpr int LineBreak = 2; // CR LF
}

TextLength::TextLength(const TProjectGrid &grid, const TSmileyPalette &palette) : grid_(grid), palette_(palette)
{
    lines_.fill(LineBreak);
    everythingChanged();
}

void TextLength::rowsChanged(int y0, int y1)
{
    for (int y = y0; y <= y1; ++y)
        measureCells(y, 0, GridSize - 1);
    sum();
}

void TextLength::cellsChanged(QRect cells)
{
    for (int y = cells.top(); y <= cells.bottom(); ++y)
        measureCells(y, cells.left(), cells.right());
    sum();
}

void TextLength::codeChanged(int i)
{
    codeLengths_[i] = int(palette_.Code(i).size());
    rowsChanged(0, GridSize - 1);
}

void TextLength::everythingChanged()
{
    for (int i = 0; i < SmileyCount; ++i)
        codeLengths_[i] = int(palette_.Code(i).size());
    rowsChanged(0, GridSize - 1);
}

int TextLength::cellLength(int index) const
{
    const SmileyIndex value = grid_.cells()[size_t(index)];
    return isSmiley(value) ? codeLengths_[size_t(value)] : 0;
}

void TextLength::measureCells(int y, int x0, int x1)
{
    // The row's change summed apart from the stored line: no value in memory that a row
    // of one smiley would make every step wait for.
    int change = 0;
    for (int index = y * GridSize + x0; index <= y * GridSize + x1; ++index) {
        const int length = cellLength(index);
        change += length - cells_[size_t(index)];
        cells_[size_t(index)] = length;
    }
    lines_[y] += change;
}

void TextLength::sum()
{
    rows_ = 0;
    total_ = 0;
    while (rows_ < GridSize && grid_.Cell(0, rows_) != EmptyCell)
        total_ += lines_[rows_++];
}

int TextLength::firstRowOver(qint64 limit) const
{
    qint64 length = 0;
    for (int y = 0; y < rows_; ++y) {
        length += lines_[y];
        if (length > limit)
            return y;
    }
    return -1;
}
