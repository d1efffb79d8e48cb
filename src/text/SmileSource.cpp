// Building the smile source in one buffer sized before it is filled.
#include "text/SmileSource.h"

#include "text/AnsiText.h"

#include <array>
#include <cstring>

namespace {

// Rows from the top down to, not including, the first whose leftmost cell is empty.
int exportedRows(const TProjectGrid &grid)
{
    int rows = 0;
    while (rows < GridSize && grid.Cell(0, rows) != EmptyCell)
        ++rows;
    return rows;
}

// The codes as raw spans, so the copying loop touches no Qt container.
template <class Char>
struct CodeSpan {
    const Char *data = nullptr;
    qsizetype size = 0;
};

// Writes rows y0..y1 of cells x0..x1 (inside the grid) through the spans codeOf gives,
// in two passes over the same pieces: the size, then the characters into text.
template <class Text, class Char, class CodeOf, class Rows>
Text writeRows(Rows &&forRows, CodeOf &&codeOf)
{
    constexpr Char LineBreak[] = {Char('\r'), Char('\n')};
    qsizetype size = 0;
    forRows([&](SmileyIndex v) { size += codeOf(v).size; }, [&] { size += 2; });
    Text text(size, Qt::Uninitialized);
    Char *out = reinterpret_cast<Char *>(text.data());
    const auto append = [&out](const Char *chars, qsizetype count) {
        std::memcpy(out, chars, size_t(count) * sizeof(Char));
        out += count;
    };
    forRows([&](SmileyIndex v) {
        const CodeSpan<Char> code = codeOf(v);
        append(code.data, code.size);
    }, [&] { append(LineBreak, 2); });
    Q_ASSERT(out == reinterpret_cast<const Char *>(text.constData()) + text.size());
    return text;
}

// Every row of cells (inside the grid), each cell holding 0..15 by its code.
QByteArray writeSixteen(const TProjectGrid &grid, const TSmileyPalette &palette, QRect cells)
{
    std::array<CodeSpan<char>, SmileyCount> codes{};
    for (int i = 0; i < SmileyCount; ++i)
        codes[size_t(i)] = {palette.Code(i).constData(), palette.Code(i).size()};
    const auto rows = [&](auto &&cell, auto &&lineEnd) {
        for (int y = cells.top(); y < cells.top() + cells.height(); ++y) {
            const SmileyIndex *row = grid.cells().data() + y * GridSize;
            for (int x = cells.left(); x < cells.left() + cells.width(); ++x)
                if (isSmiley(row[x]))
                    cell(row[x]);
            lineEnd();
        }
    };
    return writeRows<QByteArray, char>(rows, [&](SmileyIndex v) { return codes[size_t(v)]; });
}

QString writePost(const TProjectGrid &grid, const PostCodes &codes, int y0, int y1, int x0, int x1)
{
    const CodeSpan<QChar> fill{codes.fill().constData(), codes.fill().size()};
    const auto rows = [&](auto &&cell, auto &&lineEnd) {
        for (int y = y0; y <= y1; ++y) {
            forEachPiece(grid, codes, y, x0, x1, [&](int, SmileyIndex v) { cell(v); });
            lineEnd();
        }
    };
    return writeRows<QString, QChar>(rows, [&](SmileyIndex v) {
        if (v == EmptyCell)
            return fill;
        const QStringView code = codes.code(v);
        return CodeSpan<QChar>{code.data(), code.size()};
    });
}

} // namespace

QByteArray BuildSmileSource(const TProjectGrid &grid, const TSmileyPalette &palette)
{
    return writeSixteen(grid, palette, QRect(0, 0, GridSize, exportedRows(grid)));
}

QByteArray BuildSmileSource(const TProjectGrid &grid, const TSmileyPalette &palette, QRect cells)
{
    const QRect inside = cells.intersected(QRect(0, 0, GridSize, GridSize));
    return inside.isEmpty() ? QByteArray() : writeSixteen(grid, palette, inside);
}

int postRowCount(const TProjectGrid &grid, const PostCodes &codes)
{
    if (!codes.hasFill())
        return exportedRows(grid);
    for (int y = GridSize - 1; y >= 0; --y)
        for (int x = 0; x < GridSize; ++x)
            if (codes.writes(grid.Cell(x, y)))
                return y + 1;
    return 0;
}

QString buildPostText(const TProjectGrid &grid, const PostCodes &codes)
{
    return writePost(grid, codes, 0, postRowCount(grid, codes) - 1, 0, GridSize - 1);
}

QString buildPostText(const TProjectGrid &grid, const PostCodes &codes, QRect cells)
{
    const QRect inside = cells.intersected(QRect(0, 0, GridSize, GridSize));
    if (inside.isEmpty())
        return {};
    return writePost(grid, codes, inside.top(), inside.bottom(), inside.left(), inside.right());
}

QByteArray textFileBytes(const QString &post)
{
    return AnsiText::isRepresentable(post) ? AnsiText::fromUnicode(post) : post.toUtf8();
}
