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

qsizetype textSize(const TProjectGrid &grid, int rows, const std::array<CodeSpan, SmileyCount> &codes)
{
    qsizetype size = qsizetype(rows) * qsizetype(sizeof LineBreak);
    for (int i = 0; i < rows * GridSize; ++i) {
        const SmileyIndex value = grid.cells()[i];
        if (isSmiley(value))
            size += codes[value].size;
    }
    return size;
}

char *append(char *out, const char *bytes, qsizetype size)
{
    std::memcpy(out, bytes, size_t(size));
    return out + size;
}

} // namespace

QByteArray BuildSmileSource(const TProjectGrid &grid, const TSmileyPalette &palette)
{
    const auto codes = codeSpans(palette);
    const int rows = exportedRows(grid);
    QByteArray text(textSize(grid, rows, codes), Qt::Uninitialized);
    char *out = text.data();
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < GridSize; ++x) {
            const SmileyIndex value = grid.Cell(x, y);
            if (isSmiley(value))
                out = append(out, codes[value].data, codes[value].size);
        }
        out = append(out, LineBreak, sizeof LineBreak);
    }
    Q_ASSERT(out == text.constData() + text.size());
    return text;
}
