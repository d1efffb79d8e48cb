// The warnings about where the text loses the drawing: a table of drawings, the same
// answers kept up to date through changes, and codes that empty out.
#include "text/ExportWarnings.h"
#include "storage/ProjectFile.h"
#include "support/LetterPalette.h"
#include "support/PlacedCells.h"
#include "text/SmileParts.h"
#include "text/SmileSource.h"

#include <gtest/gtest.h>

#include <random>

namespace {

struct WarningCase {
    const char *name;
    TProjectGrid grid;
    int stopRow;
    int sliding;
    QString text;
};

} // namespace

TEST(ExportWarnings, SaysWhereTheTextLosesTheDrawing)
{
    const WarningCase cases[] = {
        {"entirely empty drawing", TProjectGrid(), 0, 0, ""},
        {"empty (0, 0), smileys elsewhere", drawing({{3, 0, 1}, {0, 4, 2}}), 0, 0,
         "Текст пуст: первая клетка строки 1 пуста"},
        {"stops at row 3 with smileys below", drawing({{0, 0, 1}, {0, 1, 1}, {0, 2, 1}, {5, 9, 4}}), 3, 0,
         "Текст обрывается на строке 4: её первая клетка пуста"},
        {"stop row's own smileys are lost", drawing({{0, 0, 1}, {7, 1, 4}}), 1, 0,
         "Текст обрывается на строке 2: её первая клетка пуста"},
        {"nothing below the stop row", drawing({{0, 0, 1}, {1, 0, 2}, {0, 1, 3}}), 2, 0, ""},
        {"out-of-range values below are no loss", drawing({{0, 0, 1}, {4, 5, 17}, {9, 9, -3}}), 1, 0, ""},
        {"every row written", [] {
             TProjectGrid grid;
             grid.fill({0, 0, 1, GridSize}, 2);
             return grid;
         }(),
         -1, 0, ""},
        {"gaps inside rows", drawing({{0, 0, 1}, {2, 0, 1}, {0, 1, 1}, {1, 1, 1}, {0, 2, 1}, {1, 2, 17}, {9, 2, 3}}),
         3, 2, "строк со сдвигом: 2"},
        {"a gap at a row's end slides nothing", drawing({{0, 0, 1}, {1, 0, 1}, {50, 0, 16}}), 1, 0, ""},
        {"both at once", drawing({{0, 0, 1}, {5, 0, 2}, {1, 2, 3}}), 1, 1,
         "Текст обрывается на строке 2: её первая клетка пуста; строк со сдвигом: 1"},
        {"a value outside 0..16 in column 0 neither stops nor slides alone", drawing({{0, 0, 99}, {0, 1, 2}}), 2, 0, ""},
        {"but writes nothing before a smiley", drawing({{0, 0, 99}, {1, 0, 2}}), 1, 1, "строк со сдвигом: 1"},
    };
    const TSmileyPalette palette = letterPalette();
    for (const WarningCase &c : cases) {
        SCOPED_TRACE(c.name);
        const ExportWarnings warnings(c.grid, palette);
        EXPECT_EQ(warnings.stopRow(), c.stopRow);
        EXPECT_EQ(warnings.slidingRows(), c.sliding);
        EXPECT_EQ(warnings.text(), c.text);
        EXPECT_EQ(warnings.cutsDrawing(), c.text.startsWith(QStringLiteral("Текст")));
    }
}

// A smiley whose code is empty shows in the editor and not in the post: a gap like any other.
TEST(ExportWarnings, EmptyCodeIsAGapAndFollowsCodeChanges)
{
    TSmileyPalette palette = letterPalette();
    const TProjectGrid grid = drawing({{0, 0, 1}, {1, 0, 2}, {2, 0, 3}, {0, 1, 2}, {1, 1, 1}});
    ExportWarnings warnings(grid, palette);
    palette.addListener(&warnings);
    EXPECT_EQ(warnings.slidingRows(), 0);
    palette.SetCode(2, {});
    EXPECT_EQ(warnings.slidingRows(), 2); // row 0's smiley 3 and row 1's smiley 1 follow a silent smiley
    palette.SetCode(2, "C");
    EXPECT_EQ(warnings.text(), QString());
}

// After any series of changes the kept answers are those of a fresh look.
TEST(ExportWarnings, ChangesKeepItEqualToAFreshLook)
{
    const TSmileyPalette palette = letterPalette();
    TProjectGrid grid;
    ExportWarnings warnings(grid, palette);
    grid.addListener(&warnings);
    std::mt19937 random(7);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    for (int step = 0; step < 400; ++step) {
        const QRect cells(pick(0, 3) == 0 ? 0 : pick(0, 99), pick(0, 99), pick(1, 30), pick(1, 8));
        grid.fill(cells, pick(0, 2) == 0 ? EmptyCell : pick(0, SmileyCount - 1));
        const ExportWarnings fresh(grid, palette);
        ASSERT_EQ(warnings.stopRow(), fresh.stopRow()) << step;
        ASSERT_EQ(warnings.slidingRows(), fresh.slidingRows()) << step;
        ASSERT_EQ(warnings.text(), fresh.text()) << step;
    }
    grid.ClearGrid();
    EXPECT_EQ(warnings.text(), QString());
}

// The drawing the README's and the help's pictures show: its text holds every smiley of
// it, and at Discord's limit it comes in the two parts the pictures show.
TEST(ExampleDrawing, ExportsAsItShowsInTwoPartsAtDiscordsLimit)
{
    TProjectGrid grid;
    grid.replaceCells(ProjectFile::loadProject(QStringLiteral(PELMORA_SOURCE_DIR "/examples/smile.pmp")));
    const TSmileyPalette palette; // the built-in codes
    ExportWarnings warnings(grid, palette);
    warnings.everythingChanged();
    EXPECT_EQ(warnings.text(), QString());
    EXPECT_FALSE(warnings.cutsDrawing());
    EXPECT_GT(warnings.stopRow(), 10) << "a drawing of a few rows at least";
    EXPECT_EQ(smileSourceParts(grid, palette, 2000).size(), 2);
    EXPECT_EQ(smileSourceParts(grid, palette, 2000).join(), BuildSmileSource(grid, palette));
}
