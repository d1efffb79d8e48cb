// Per row: whether it holds a smiley and whether it slides; summed from the stop row.
#include "text/ExportWarnings.h"

#include <QStringList>

ExportWarnings::ExportWarnings(const TProjectGrid &grid, const TSmileyPalette &palette)
    : grid_(grid), codes_(palette)
{
    // The tables start zeroed; measuring every cell once fills them before any report arrives.
    everythingChanged();
}

ExportWarnings::ExportWarnings(const TProjectGrid &grid, const TSmileyPalette &palette, const SetLibrary &library)
    : grid_(grid), codes_(palette, library)
{
    everythingChanged();
}

namespace {

using RowBits = std::array<std::uint64_t, 2>;

// Columns 0..99 in the two words.
constexpr RowBits AllColumns{~std::uint64_t(0), (std::uint64_t(1) << (GridSize - 64)) - 1};

void setBit(RowBits &bits, int x, bool on)
{
    // Column x lives in word x >> 6 at bit x & 63, so column 70 is word 1, bit 6.
    std::uint64_t &word = bits[size_t(x >> 6)];
    const std::uint64_t bit = std::uint64_t(1) << (x & 63);
    word = (word & ~bit) | (on ? bit : 0);
}

int lowestBit(const RowBits &bits)
{
    if (bits[0])
        return __builtin_ctzll(bits[0]);
    return bits[1] ? 64 + __builtin_ctzll(bits[1]) : -1;
}

int highestBit(const RowBits &bits)
{
    // Word 1 counts from 64: bit 35 of word 1 has 28 leading zeros, which gives 127 - 28 = 99.
    if (bits[1])
        return 127 - __builtin_clzll(bits[1]);
    return bits[0] ? 63 - __builtin_clzll(bits[0]) : -1;
}

// A cell writing nothing lies before the last cell writing a smiley.
bool slides(const RowBits &writing)
{
    // Writing columns 0, 1 and 3 give a first gap at 2, before 3, so the row slides; a fully
    // written row has no gap and an empty one no highest bit, and neither slides.
    const int firstGap = lowestBit({~writing[0] & AllColumns[0], ~writing[1] & AllColumns[1]});
    return firstGap >= 0 && firstGap < highestBit(writing);
}

} // namespace

void ExportWarnings::cellsChanged(const CellsChange &change)
{
    // A change wholly outside the grid changes nothing.
    const QRect cells = change.bounds & wholeGrid();
    if (cells.isEmpty())
        return;
    measureCells(cells.top(), cells.bottom(), cells.left(), cells.right());
    sum();
}

void ExportWarnings::codeChanged(int i)
{
    // Only a flip between an empty and a non-empty code changes what cells write; a change from
    // one non-empty code to another is ignored, as is a slot out of range.
    if (i < 0 || i >= SmileyCount || writes_[i] == !codes_.palette().Code(i).isEmpty())
        return;
    everythingChanged();
}

void ExportWarnings::everythingChanged()
{
    // codes_ is refreshed first because writes_ and the fill test read it.
    codes_.refresh();
    for (int i = 0; i < SmileyCount; ++i)
        writes_[i] = codes_.writes(i);
    measureCells(0, GridSize - 1, 0, GridSize - 1);
    sum();
}

void ExportWarnings::measureCells(int y0, int y1, int x0, int x1)
{
    for (int y = y0; y <= y1; ++y) {
        const SmileyIndex *row = grid_.cells().data() + y * GridSize;
        RowBits &writing = writing_[size_t(y)];
        RowBits &smileys = smileys_[size_t(y)];
        for (int x = x0; x <= x1; ++x) {
            const SmileyIndex v = row[x];
            // Built-in smileys use the cached writes_; an empty cell writes only under a fill; any
            // other value counts as a smiley only if it is an item.
            if (isSmiley(v)) {
                setBit(smileys, x, true);
                setBit(writing, x, writes_[size_t(v)]);
            } else if (v == EmptyCell) {
                setBit(smileys, x, false);
                setBit(writing, x, codes_.hasFill());
            } else {
                setBit(smileys, x, CellItems::isItem(v));
                setBit(writing, x, codes_.writes(v));
            }
        }
        // slides reads the row's whole bits, so columns outside x0..x1 keep their earlier state
        // and still count.
        slides_[size_t(y)] = slides(writing);
    }
}

void ExportWarnings::sum()
{
    int stop = 0;
    while (stop < GridSize && (codes_.hasFill() || grid_.Cell(0, stop) != EmptyCell))
        ++stop;
    sliding_ = 0;
    for (int y = 0; y < stop; ++y)
        sliding_ += slides_[y];
    cuts_ = false;
    for (int y = stop; y < GridSize && !cuts_; ++y)
        cuts_ = (smileys_[size_t(y)][0] | smileys_[size_t(y)][1]) != 0;
    stopRow_ = stop < GridSize ? stop : -1;
}

QString ExportWarnings::text() const
{
    QStringList parts;
    // Rows are shown counted from 1: a stop row of 4 reads "строке 5".
    if (cuts_ && stopRow_ == 0)
        parts << QStringLiteral("Текст пуст: первая клетка строки 1 пуста");
    else if (cuts_)
        parts << QStringLiteral("Текст обрывается на строке %1: её первая клетка пуста").arg(stopRow_ + 1);
    if (sliding_ > 0)
        parts << QStringLiteral("строк со сдвигом: %1").arg(sliding_);
    return parts.join(QStringLiteral("; "));
}
