// The post with items of other sets: each writes its first code, a set's fill writes the
// empty cells, the file's code page follows the codes, lengths count UTF-16 units, and
// a paste reads a set's codes back.
#include "support/SampleSets.h"
#include "text/AnsiText.h"
#include "text/ClassicSet.h"
#include "text/ExportWarnings.h"
#include "text/PostLines.h"
#include "text/SmileParts.h"
#include "text/SmilePaste.h"
#include "text/SmileSource.h"
#include "text/TextLength.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// A library with "Классический", a pack and the emoji-like set "glyphs", current: pack.
struct Sets {
    TSmileyPalette palette;
    SetLibrary library;
    Sets(const SetFill &fill = {})
    {
        library.put(classicSet(palette));
        // The pack is the set that gets the fill; "a" has two codes, so the export writes ":a:"
        // while a paste also reads ":alpha:", and ":bb:" begins like ":b:", which the paste test
        // relies on.
        library.put(sampleSet("pack", "pack", {{"a", {":a:", ":alpha:"}}, {"b", {":b:"}}, {"long", {":bb:"}}}, fill));
        library.put(sampleSet("glyphs", "glyphs", {{"grin", {"😀"}}, {"heart", {"❤️", "❤"}}}));
        // The pack is made current, so its fill, if any, is the one the export uses.
        library.setCurrent("pack");
    }
};

SmileyIndex A() { return itemValue("pack", "a"); }
SmileyIndex B() { return itemValue("pack", "b"); }
SmileyIndex Grin() { return itemValue("glyphs", "grin"); }

// A grid of rows given as strings: '.' empty, '0'..'9' the sixteen, 'a', 'b' and 'g' the
// items, 'x' an item of a set nobody has, '?' a value no item has.
TProjectGrid drawing(std::initializer_list<const char *> rows)
{
    TProjectGrid grid;
    TProjectGrid::Cells cells;
    // Cells a row string does not reach stay empty, and rows past the list stay empty too.
    cells.fill(EmptyCell);
    int y = 0;
    for (const char *row : rows) {
        for (int x = 0; row[x]; ++x) {
            // Cells are stored row by row, so (x, y) sits at y * GridSize + x.
            SmileyIndex &cell = cells[size_t(y * GridSize + x)];
            switch (row[x]) {
            case '.': break;
            case 'a': cell = A(); break;
            case 'b': cell = B(); break;
            case 'g': cell = Grin(); break;
            case 'x': cell = itemValue("gone", "item"); break;
            case '?': cell = 12345; break;
            // A digit becomes the value it spells, so '3' gives 3.
            default: cell = row[x] - '0';
            }
        }
        ++y;
    }
    // The cells go in as one array after every row is read.
    grid.replaceCells(cells);
    return grid;
}

} // namespace

TEST(PostText, EachItemWritesItsFirstCodeUnderTheRulesOfTheSixteen)
{
    Sets sets;
    sets.palette.SetCode(0, "Love");
    const PostCodes codes(sets.palette, sets.library);
    // With no fill, row 0 writes Love, ":a:", nothing for the gap, ":b:" and 😀. Row 1's '?' and
    // 'x' write nothing. Row 2 begins empty, so it and every row after it are left out.
    EXPECT_EQ(buildPostText(drawing({"0a.bg", "a?x0", ".a", "b"}), codes),
              QStringLiteral("Love:a::b:😀\r\n:a:Love\r\n"))
        << "no fill: down to the first row whose leftmost cell is empty; a missing item writes nothing";
}

TEST(PostText, AFillWritesTheEmptyCellsUpToEachRowsLastSmiley)
{
    Sets sets(SetFill{SetFill::Text, QStringLiteral("⬜")});
    const PostCodes codes(sets.palette, sets.library);
    struct Case {
        std::initializer_list<const char *> rows;
        QString text;
    } cases[] = {
        {{".a..b...", "", "..g", "....", ""}, "⬜:a:⬜⬜:b:\r\n⬜\r\n⬜⬜😀\r\n"},
        {{"", "", "a"}, "⬜\r\n⬜\r\n:a:\r\n"},
        {{"a.?.x.b"}, ":a:⬜⬜⬜:b:\r\n"},
        {{"...", "?x"}, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(buildPostText(drawing(c.rows), codes), c.text) << qPrintable(c.text);
    // A fill item writes its first code.
    Sets byItem(SetFill{SetFill::Item, QStringLiteral("b")});
    EXPECT_EQ(buildPostText(drawing({".a"}), PostCodes(byItem.palette, byItem.library)), QStringLiteral(":b::a:\r\n"));
    // A selection's copy keeps to its rectangle.
    EXPECT_EQ(buildPostText(drawing({"....", ".a.b", "...."}), codes, QRect(1, 0, 3, 3)),
              QStringLiteral("⬜\r\n:a:⬜:b:\r\n⬜\r\n"));
}

TEST(PostText, OfTheSixteenAloneIsTheSmileSourceByteForByte)
{
    std::mt19937 random(26);
    TSmileyPalette palette;
    for (int i = 0; i < SmileyCount; ++i)
        palette.SetCode(i, QByteArray(i % 5, char(0xC0 + i)) + QByteArray::number(i)); // Cyrillic bytes too
    for (int round = 0; round < 50; ++round) {
        TProjectGrid::Cells cells;
        for (SmileyIndex &cell : cells)
            cell = std::uniform_int_distribution<int>(-2, 18)(random);
        TProjectGrid grid;
        grid.replaceCells(cells);
        const QString post = buildPostText(grid, palette);
        ASSERT_EQ(textFileBytes(post), BuildSmileSource(grid, palette)) << "round " << round;
        ASSERT_EQ(AnsiText::toUnicode(BuildSmileSource(grid, palette)), post);
    }
}

TEST(PostText, AFileIsWindows1251WhenEveryCodeFitsElseUtf8)
{
    // Every character fits Windows-1251, so each Cyrillic letter is one byte.
    EXPECT_EQ(textFileBytes(QStringLiteral("Привет:a:\r\n")), QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2:a:\r\n"));
    // 😀 has no Windows-1251 byte, so the whole text, Cyrillic included, goes out as UTF-8.
    EXPECT_EQ(textFileBytes(QStringLiteral("Привет😀\r\n")), QStringLiteral("Привет😀\r\n").toUtf8());
    EXPECT_FALSE(textFileBytes(QStringLiteral("😀")).startsWith("\xEF\xBB\xBF")) << "no byte-order mark";
}

TEST(PostText, LengthLinesAndPartsFollowTheTextInUtf16Units)
{
    std::mt19937 random(27);
    for (const SetFill &fill : {SetFill{}, SetFill{SetFill::Text, QStringLiteral("⬜")}}) {
        Sets sets(fill);
        // Without a fill the emoji set is current; with the ⬜ fill the pack is current, since only
        // the pack carries that fill.
        sets.library.setCurrent(fill.kind == SetFill::None ? QStringLiteral("glyphs") : QStringLiteral("pack"));
        // The fill of the current set; put the pack's fill on a set that is current.
        TProjectGrid grid;
        TextLength length(grid, sets.palette, sets.library);
        ExportWarnings warnings(grid, sets.palette, sets.library);
        // As listeners, length and warnings update on each fill instead of being rebuilt.
        grid.addListener(&length);
        grid.addListener(&warnings);
        // EmptyCell is listed twice so empties come up more often; the "gone" item and 777 write
        // nothing.
        const SmileyIndex values[] = {EmptyCell, EmptyCell, 1, A(), B(), Grin(), itemValue("glyphs", "heart"),
                                      itemValue("gone", "x"), 777};
        for (int step = 0; step < 400; ++step) {
            const int x = std::uniform_int_distribution<int>(0, 30)(random);
            const int y = std::uniform_int_distribution<int>(0, 30)(random);
            const QRect rect(x, y, std::uniform_int_distribution<int>(1, 8)(random), std::uniform_int_distribution<int>(1, 3)(random));
            grid.fill(rect, values[std::uniform_int_distribution<size_t>(0, std::size(values) - 1)(random)]);
            const PostCodes codes(sets.palette, sets.library);
            const QString text = buildPostText(grid, codes);
            ASSERT_EQ(length.length(), text.size()) << "step " << step;
            ASSERT_EQ(length.rows(), text.count(QStringLiteral("\r\n"))) << "step " << step;
            const std::vector<std::vector<int>> lines = postLines(grid, codes);
            ASSERT_EQ(int(lines.size()), length.rows());
            const qint64 limit = std::uniform_int_distribution<qint64>(3, 60)(random);
            // The parts joined must give the text back exactly, each within the limit except the
            // allowed case below.
            const QStringList parts = postParts(grid, codes, limit);
            ASSERT_EQ(parts.join(QString()), text) << "step " << step;
            for (const QString &part : parts) {
                ASSERT_LE(part.size(), std::max<qint64>(limit, 4)) << qPrintable(part); // "Cool" alone may pass it
            }
            if (fill.kind != SetFill::None) {
                ASSERT_EQ(warnings.stopRow(), -1) << "with a fill no row stops the text";
            }
        }
    }
}

TEST(PostText, AnEmojiCountsTheUnitsAChatCounts)
{
    Sets sets;
    sets.library.setCurrent("glyphs");
    // Row "gg" writes 😀😀 then CR LF.
    TProjectGrid grid = drawing({"gg"});
    TextLength length(grid, sets.palette, sets.library);
    EXPECT_EQ(length.length(), 2 * 2 + 2) << "😀 is two UTF-16 units";
    // 😀😀 fills the limit of 4 units exactly, so CR LF starts a second part.
    EXPECT_EQ(postParts(grid, PostCodes(sets.palette, sets.library), 4), (QStringList{"😀😀", "\r\n"}));
}

TEST(PostText, APasteReadsEveryCodeOfTheSetLongestFirstAndTheFillAsEmpty)
{
    Sets sets(SetFill{SetFill::Text, QStringLiteral("⬜")});
    const PasteCodes codes(*sets.library.set("pack"), QStringLiteral("⬜"));
    // ⬜ reads as empty, ":alpha:" and ":a:" as a, '?' is skipped, ":bb:" as long rather than ":b:"
    // plus "b:", then ":b:". The empty cell is not counted among the 5 smileys.
    const SmilePaste paste = readSmileSource(QStringLiteral("⬜:alpha::a:?:bb::b:\r\n:b:"), codes);
    const CellBlock expected{{{EmptyCell, A(), A(), itemValue("pack", "long"), B()}, {B()}}};
    EXPECT_EQ(paste.block, expected);
    EXPECT_EQ(paste.smileys, 5);
    EXPECT_EQ(paste.skipped, 1);

    const PasteCodes glyphs(*sets.library.set("glyphs"));
    const SmileyIndex heart = itemValue("glyphs", "heart");
    // Both spellings of the heart, with and without U+FE0F, read as the same item.
    EXPECT_EQ(readSmileSource(QStringLiteral("❤️❤😀"), glyphs).block, (CellBlock{{{heart, heart, Grin()}}}))
        << "with and without U+FE0F";
}

TEST(PostText, TheExportOfAPackTakesItsCodesAndTheSetsFillMakesNoStopRow)
{
    Sets sets(SetFill{SetFill::Text, QStringLiteral(".")});
    TProjectGrid grid = drawing({".a", "", "b"});
    ExportWarnings warnings(grid, sets.palette, sets.library);
    // Row 0 begins empty, but the pack's fill writes it, so there is nothing to warn about.
    EXPECT_EQ(warnings.text(), QString());
    sets.library.setCurrent(ClassicSetId); // no fill: row 1 stops the text and loses both
    // Changing the current set does not touch the grid, so the warnings are told to recompute.
    warnings.everythingChanged();
    EXPECT_EQ(warnings.text(), QStringLiteral("Текст пуст: первая клетка строки 1 пуста"));
}
