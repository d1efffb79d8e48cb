// Line lengths per row: a stamp measures its rows again, then the exported ones are summed.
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
        measureRow(y);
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

void TextLength::measureRow(int y)
{
    // A sum of looked-up lengths: no counter in memory that a row of one smiley would
    // make every step wait for.
    const SmileyIndex *row = grid_.cells().data() + y * GridSize;
    int length = LineBreak;
    for (int x = 0; x < GridSize; ++x)
        length += isSmiley(row[x]) ? codeLengths_[size_t(row[x])] : 0;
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
