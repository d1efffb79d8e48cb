// Lengths per cell and per row: a stamp measures its cells again, then the exported rows are summed.
#include "text/TextLength.h"

namespace {
constexpr int LineBreak = 2; // CR LF
}

TextLength::TextLength(const TProjectGrid &grid, const TSmileyPalette &palette) : grid_(grid), codes_(palette)
{
    lines_.fill(LineBreak);
    everythingChanged();
}

TextLength::TextLength(const TProjectGrid &grid, const TSmileyPalette &palette, const SetLibrary &library)
    : grid_(grid), codes_(palette, library)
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

void TextLength::codeChanged(int)
{
    everythingChanged();
}

void TextLength::everythingChanged()
{
    codes_.refresh();
    for (int i = 0; i < SmileyCount; ++i)
        codeLengths_[i] = int(codes_.code(i).size());
    // Measured from nothing: a fill's lines are not sums of the cells' changes.
    cells_.fill(0);
    lines_.fill(LineBreak);
    lastCode_.fill(-1);
    rowsChanged(0, GridSize - 1);
}

int TextLength::cellLength(int index) const
{
    const SmileyIndex value = grid_.cells()[size_t(index)];
    if (isSmiley(value))
        return codeLengths_[size_t(value)];
    if (value == EmptyCell)
        return int(codes_.fill().size());
    return int(codes_.code(value).size());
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
    if (codes_.hasFill())
        lineWithFill(y);
}

void TextLength::lineWithFill(int y)
{
    const SmileyIndex *row = grid_.cells().data() + y * GridSize;
    int last = GridSize - 1;
    while (last >= 0 && !codes_.writes(row[last]))
        --last;
    lastCode_[size_t(y)] = last;
    if (last < 0) {
        lines_[y] = int(codes_.fill().size()) + LineBreak;
        return;
    }
    int line = LineBreak;
    for (int x = 0; x <= last; ++x)
        line += cells_[size_t(y * GridSize + x)];
    lines_[y] = line;
}

void TextLength::sum()
{
    rows_ = 0;
    total_ = 0;
    if (codes_.hasFill()) {
        for (int y = GridSize - 1; y >= 0 && rows_ == 0; --y)
            if (lastCode_[size_t(y)] >= 0)
                rows_ = y + 1;
        for (int y = 0; y < rows_; ++y)
            total_ += lines_[y];
        return;
    }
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
