// Counting smileys per row: a stamp recounts its rows, a code change only multiplies.
#include "text/TextLength.h"

namespace {
constexpr int LineBreak = 2; // CR LF
}

TextLength::TextLength(const TProjectGrid &grid, const TSmileyPalette &palette) : grid_(grid), palette_(palette)
{
    everythingChanged();
}

void TextLength::rowsChanged(int y0, int y1)
{
    for (int y = y0; y <= y1; ++y)
        countRow(y);
    sum();
}

void TextLength::codeChanged(int i)
{
    codeLengths_[i] = int(palette_.Code(i).size());
    for (int y = 0; y < GridSize; ++y)
        measureRow(y);
    sum();
}

void TextLength::everythingChanged()
{
    for (int i = 0; i < SmileyCount; ++i)
        codeLengths_[i] = int(palette_.Code(i).size());
    rowsChanged(0, GridSize - 1);
}

void TextLength::countRow(int y)
{
    auto &counts = counts_[y];
    counts.fill(0);
    const SmileyIndex *row = grid_.cells().data() + y * GridSize;
    for (int x = 0; x < GridSize; ++x)
        if (isSmiley(row[x]))
            ++counts[row[x]];
    measureRow(y);
}

void TextLength::measureRow(int y)
{
    qint64 length = LineBreak;
    for (int i = 0; i < SmileyCount; ++i)
        length += qint64(counts_[y][i]) * codeLengths_[i];
    lines_[y] = length;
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
