// BuildSmileSource against a table of small drawings, and against changed codes.
#include "text/SmileSource.h"
#include "support/LetterPalette.h"
#include "support/PlacedCells.h"
#include "support/ViewStamp.h"
#include "support/SampleCodes.h"

#include <gtest/gtest.h>


namespace {

// A drawing and the exact bytes the letter palette should export for it.
struct ExportCase {
    const char *name;
    TProjectGrid grid;
    QByteArray expected;
};

} // namespace

TEST(BuildSmileSource, ExportsRowsUpToTheFirstEmptyLeftmostCell)
{
    // Traces: in "three rows", cell (4,2) slot 15 follows (0,2) slot 3 as "DP", with the empty
    // cells between writing nothing. In "out of range", 17 writes nothing but row 0 still gives
    // "B". Row 1 gives "C" from column 50. The INT32 extremes give two bare CRLF rows, and row 4
    // gives "J". Row 5's empty leftmost cell ends the export.
    const ExportCase cases[] = {
        {"fresh grid", TProjectGrid(), ""},
        {"empty (0, 0) hides smileys lower down", drawing({{1, 0, 3}, {0, 1, 2}, {5, 7, 4}}), ""},
        {"one smiley", drawing({{0, 0, 6}}), "G\r\n"},
        {"three rows", drawing({{0, 0, 0}, {1, 0, 1}, {0, 1, 2}, {0, 2, 3}, {4, 2, 15}}), "AB\r\nC\r\nDP\r\n"},
        {"columns 0 and 99 side by side", drawing({{0, 0, 4}, {99, 0, 5}}), "EF\r\n"},
        {"row 3 starting empty hides row 5",
         drawing({{0, 0, 0}, {0, 1, 1}, {0, 2, 2}, {1, 3, 3}, {0, 4, 4}, {0, 5, 5}}), "A\r\nB\r\nC\r\n"},
        {"out of range values add nothing and do not stop",
         drawing({{0, 0, 17}, {1, 0, 1}, {0, 1, -1}, {50, 1, 2}, {0, 2, INT32_MAX}, {0, 3, INT32_MIN}, {0, 4, 9}}),
         "B\r\nC\r\n\r\n\r\nJ\r\n"},
        {"all 100 rows", [] {
             // Four stamps of slot 7 at rows 0, 25, 50 and 75 fill the leftmost cell of all 100
             // rows, so every row writes "H".
             TProjectGrid grid;
             stampView(grid, {0, 0, 0, 24}, {0, 0}, 7);
             stampView(grid, {0, 0, 0, 24}, {0, 25}, 7);
             stampView(grid, {0, 0, 0, 24}, {0, 50}, 7);
             stampView(grid, {0, 0, 0, 24}, {0, 75}, 7);
             return grid;
         }(),
         QByteArray("H\r\n").repeated(100)},
    };
    const TSmileyPalette palette = letterPalette();
    for (const ExportCase &c : cases)
        EXPECT_EQ(BuildSmileSource(c.grid, palette), c.expected) << c.name;
}

TEST(BuildSmileSource, CopiesCodesVerbatim)
{
    TSmileyPalette palette = letterPalette();
    // Empty codes write nothing, so row 0, holding slots 0 and 1, becomes a bare CRLF.
    palette.SetCode(0, "");
    palette.SetCode(1, "");
    palette.SetCode(2, " :-) ");
    // A Cyrillic code, and the code page's undefined byte 0x98.
    palette.SetCode(3, CyrillicCode + "\x98");
    const QByteArray longCode(MaxCodeLength, '\xFF');
    palette.SetCode(4, longCode);

    const TProjectGrid grid = drawing({{0, 0, 0}, {1, 0, 1}, {0, 1, 2}, {1, 1, 3}, {2, 1, 2}, {0, 2, 4}, {99, 2, 4}});
    // Row 1 is slots 2, 3, 2; row 2 is slot 4 at columns 0 and 99, so the 255-byte code appears
    // twice.
    EXPECT_EQ(BuildSmileSource(grid, palette),
              "\r\n :-) " + CyrillicCode + "\x98 :-) \r\n" + longCode + longCode + "\r\n");
}

TEST(BuildSmileSource, UsesTheCodesAsTheyAreAtThatMoment)
{
    TSmileyPalette palette = letterPalette();
    const TProjectGrid grid = drawing({{0, 0, 5}, {1, 0, 5}});
    // The export is taken before SetCode; it reflects the codes at the moment of each call, not
    // the moment the grid was drawn.
    const QByteArray before = BuildSmileSource(grid, palette);
    palette.SetCode(5, "smile");
    EXPECT_EQ(before, "FF\r\n");
    EXPECT_EQ(BuildSmileSource(grid, palette), "smilesmile\r\n");
}

TEST(BuildSmileSource, FullGridOfLongestCodes)
{
    TSmileyPalette palette;
    for (int i = 0; i < SmileyCount; ++i)
        palette.SetCode(i, QByteArray(MaxCodeLength, char('a' + i)));
    TProjectGrid grid;
    auto raw = grid.cells();
    for (int i = 0; i < GridCells; ++i)
        raw[i] = i % SmileyCount;
    grid.replaceCells(raw);

    const QByteArray text = BuildSmileSource(grid, palette);
    // Each of the 100 lines is 100 codes of MaxCodeLength bytes plus CRLF: 100 × 255 + 2 = 25,502
    // bytes per line.
    ASSERT_EQ(text.size(), GridSize * (GridSize * MaxCodeLength + 2));
    const qsizetype lineBytes = GridSize * MaxCodeLength + 2;
    for (int y : {0, 37, 99}) {
        const QByteArray line = text.mid(y * lineBytes, lineBytes);
        EXPECT_TRUE(line.endsWith("\r\n")) << y;
        // The expected letter follows the row-major index: cell (x, y) holds (y × GridSize + x) %
        // SmileyCount.
        for (int x : {0, 1, 98, 99})
            EXPECT_EQ(line.mid(x * MaxCodeLength, MaxCodeLength),
                      QByteArray(MaxCodeLength, char('a' + (y * GridSize + x) % SmileyCount)))
                << x << "," << y;
    }
}
