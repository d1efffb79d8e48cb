// The post as data against the text: each line's smileys are the codes the export
// writes, and the parts begin where the cut text's parts begin.
#include "text/PostLines.h"
#include "support/LetterPalette.h"
#include "support/PlacedCells.h"
#include "text/SmileParts.h"
#include "text/SmileSource.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// The text the post's lines stand for: each line's codes and CR LF.
QByteArray textOf(const std::vector<std::vector<int>> &lines, const TSmileyPalette &palette)
{
    QByteArray text;
    for (const std::vector<int> &line : lines) {
        for (const int slot : line)
            text += palette.Code(slot);
        text += "\r\n";
    }
    return text;
}

std::vector<TProjectGrid> sampleDrawings()
{
    std::vector<TProjectGrid> drawings{
        TProjectGrid(),
        drawing({{3, 0, 1}, {0, 2, 2}}),
        drawing({{0, 0, 1}, {4, 0, 2}, {99, 0, 3}, {0, 1, 17}, {2, 1, 4}, {0, 2, 5}, {1, 3, 6}}),
        drawing({{0, 0, 0}, {1, 0, -7}, {2, 0, 15}, {0, 1, 16}}),
    };
    std::mt19937 random(11);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    for (int n = 0; n < 20; ++n) {
        TProjectGrid grid;
        grid.fill({0, 0, 1, pick(1, 100)}, pick(0, 15));
        for (int i = 0; i < 40; ++i)
            grid.fill(QRect(pick(0, 99), pick(0, 99), pick(1, 40), pick(1, 5)), pick(0, 17));
        drawings.push_back(grid);
    }
    return drawings;
}

} // namespace

TEST(PostLines, AreTheExportsLinesByCodes)
{
    TSmileyPalette palette = letterPalette();
    palette.SetCode(4, {}); // a smiley that writes nothing shows nothing
    for (const TProjectGrid &grid : sampleDrawings()) {
        const std::vector<std::vector<int>> lines = postLines(grid, palette);
        EXPECT_EQ(textOf(lines, palette), BuildSmileSource(grid, palette));
        for (const std::vector<int> &line : lines)
            for (const int slot : line)
                ASSERT_TRUE(slot >= 0 && slot < SmileyCount && slot != 4);
    }
    const std::vector<std::vector<int>> expected{{1, 2, 3}, {}, {5}};
    EXPECT_EQ(postLines(drawing({{0, 0, 1}, {4, 0, 2}, {99, 0, 3}, {0, 1, 17}, {2, 1, 4}, {0, 2, 5}, {1, 3, 6}}),
                        palette),
              expected);
}

// Cutting the post's lines where the parts begin gives the parts themselves.
TEST(PostLines, PartsBeginWhereTheCutTextsPartsBegin)
{
    TSmileyPalette palette;
    for (int i = 0; i < SmileyCount; ++i)
        palette.SetCode(i, QByteArray(1 + i % 5, char('a' + i)));
    palette.SetCode(7, {});
    for (const TProjectGrid &grid : sampleDrawings())
        for (const qint64 limit : {1, 3, 7, 40, 150, 1000, 100000}) {
            const std::vector<std::vector<int>> lines = postLines(grid, palette);
            const std::vector<PartStart> starts = smileSourcePartStarts(grid, palette, limit);
            const QList<QByteArray> parts = smileSourceParts(grid, palette, limit);
            ASSERT_EQ(starts.size(), size_t(parts.size())) << limit;
            // Each part's text is the codes from its start up to the next start.
            for (size_t p = 0; p < starts.size(); ++p) {
                const PartStart end = p + 1 < starts.size() ? starts[p + 1] : PartStart{int(lines.size()), 0};
                QByteArray text;
                for (PartStart at = starts[p]; at.line < end.line || (at.line == end.line && at.slot < end.slot);) {
                    const std::vector<int> &line = lines[size_t(at.line)];
                    if (at.slot < int(line.size())) {
                        text += palette.Code(line[size_t(at.slot)]);
                        ++at.slot;
                    } else {
                        text += "\r\n";
                        at = {at.line + 1, 0};
                    }
                }
                ASSERT_EQ(text, parts[qsizetype(p)]) << "limit " << limit << ", part " << p;
            }
        }
}
