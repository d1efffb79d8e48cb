// Building the smile source in one buffer sized before it is filled.
#include "text/SmileSource.h"

#include <array>
#include <cstring>

namespace {

constexpr char LineBreak[] = {'\r', '\n'};

// Rows from the top down to, not including, the first whose leftmost cell is empty.
int exportedRows(const TProjectGrid &grid)
{
    int rows = 0;
    while (rows < GridSize && grid.Cell(0, rows) != EmptyCell)
        ++rows;
    return rows;
}

// The codes as raw spans, so the copying loop touches no Qt container.
struct CodeSpan {
    const char *data;
    qsizetype size;
};

std::array<CodeSpan, SmileyCount> codeSpans(const TSmileyPalette &palette)
{
    std::array<CodeSpan, SmileyCount> spans{};
    for (int i = 0; i < SmileyCount; ++i)
        spans[i] = {palette.Code(i).constData(), palette.Code(i).size()};
    return spans;
}

// The bytes the rows of cells take: their codes and a line break each.
qsizetype textSize(const TProjectGrid &grid, QRect cells, const std::array<CodeSpan, SmileyCount> &codes)
{
    qsizetype size = qsizetype(cells.height()) * qsizetype(sizeof LineBreak);
    for (int y = cells.top(); y < cells.top() + cells.height(); ++y) {
        const SmileyIndex *row = grid.cells().data() + y * GridSize;
        for (int x = cells.left(); x < cells.left() + cells.width(); ++x)
            if (isSmiley(row[x]))
                size += codes[row[x]].size;
    }
    return size;
}

char *append(char *out, const char *bytes, qsizetype size)
{
    std::memcpy(out, bytes, size_t(size));
    return out + size;
}

// Every row of cells (which lies inside the grid; a height of 0 writes nothing), in one
// buffer sized before it is filled.
QByteArray writeRows(const TProjectGrid &grid, const TSmileyPalette &palette, QRect cells)
{
    const auto codes = codeSpans(palette);
    QByteArray text(textSize(grid, cells, codes), Qt::Uninitialized);
    char *out = text.data();
    for (int y = cells.top(); y < cells.top() + cells.height(); ++y) {
        const SmileyIndex *row = grid.cells().data() + y * GridSize;
        for (int x = cells.left(); x < cells.left() + cells.width(); ++x)
            if (isSmiley(row[x]))
                out = append(out, codes[row[x]].data, codes[row[x]].size);
        out = append(out, LineBreak, sizeof LineBreak);
    }
    Q_ASSERT(out == text.constData() + text.size());
    return text;
}

} // namespace

QByteArray BuildSmileSource(const TProjectGrid &grid, const TSmileyPalette &palette)
{
    return writeRows(grid, palette, QRect(0, 0, GridSize, exportedRows(grid)));
}

QByteArray BuildSmileSource(const TProjectGrid &grid, const TSmileyPalette &palette, QRect cells)
{
    const QRect inside = cells.intersected(QRect(0, 0, GridSize, GridSize));
    return inside.isEmpty() ? QByteArray() : writeRows(grid, palette, inside);
}
