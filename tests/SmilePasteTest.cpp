// readSmileSource: a table of texts, an export read back, and random texts against a
// plain reference that compares codes with the text character by character.
#include "text/SmilePaste.h"
#include "support/LetterPalette.h"

#include "text/AnsiText.h"
#include "text/SmileSource.h"
#include "support/Printing.h"
#include "support/SampleCodes.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <random>
#include <utility>
#include <vector>

namespace {

using Rows = std::vector<std::vector<SmileyIndex>>;

// Every code empty except the slots given.
TSmileyPalette codes(std::initializer_list<std::pair<int, QByteArray>> given)
{
    // Every slot is cleared first, since a fresh palette holds the built-in codes.
    TSmileyPalette palette;
    for (int i = 0; i < SmileyCount; ++i)
        palette.SetCode(i, "");
    for (const auto &[slot, code] : given)
        palette.SetCode(slot, code);
    return palette;
}

// One reading case. rows are the slots read per line. skipped counts characters matched by no
// code. beyond counts characters past the hundredth cell of a row or the hundredth row. The smiley
// count is derived from rows in expectPaste.
struct PasteCase {
    const char *name;
    TSmileyPalette palette;
    QString text;
    Rows rows;
    int skipped = 0;
    int beyond = 0;
};

// Checks rows and both counters, and that paste.smileys equals the number of cells in the expected
// rows.
void expectPaste(const PasteCase &c)
{
    const SmilePaste paste = readSmileSource(c.text, c.palette);
    EXPECT_EQ(paste.block.rows, c.rows) << c.name;
    EXPECT_EQ(paste.skipped, c.skipped) << c.name;
    EXPECT_EQ(paste.beyond, c.beyond) << c.name;
    int cells = 0;
    for (const auto &row : c.rows)
        cells += int(row.size());
    EXPECT_EQ(paste.smileys, cells) << c.name;
}

const QString smileFace = QString(QChar(0x263A));                 // not in Windows-1251
const QString grinning = QString::fromUtf8("\xF0\x9F\x98\x80");   // a surrogate pair

} // namespace

TEST(ReadSmileSource, ReadsTheLongestCodeAtEachPlace)
{
    // Traces: ":a:ab" with only ":ab" skips ':' and 'a' (2), then reads slot 0. In "abc", "ab"
    // wins at place 0 and 'c' is skipped (1). In " :-) :-) :-)", " :-) " takes five characters,
    // ":-)" reads slot 1, the next space matches nothing and is skipped, then ":-)" again. In "hi
    // :a!", h, i, space and ! are skipped (4).
    const PasteCase cases[] = {
        {"longer code wins", codes({{0, ":a"}, {1, ":ab"}}), ":ab:a", {{1, 0}}},
        {"slot order does not matter", codes({{0, ":ab"}, {1, ":a"}}), ":a:ab", {{1, 0}}},
        {"a prefix alone is no code", codes({{0, ":ab"}}), ":a:ab", {{0}}, 2},
        {"longest at this place, even if a shorter code then fits better",
         codes({{0, "ab"}, {1, "a"}, {2, "bc"}}), "abc", {{0}}, 1},
        {"spaces inside codes", codes({{0, " :-) "}, {1, ":-)"}}), " :-) :-) :-)", {{0, 1, 1}}, 1},
        {"unknown text skipped one character at a time", codes({{0, ":a"}}), "hi :a!", {{0}}, 4},
        {"nothing matches an empty code", codes({}), "abc", {{}}, 3},
        {"same code: the lower slot", codes({{7, ":x"}, {3, ":x"}, {5, ":x"}}), ":x:x", {{3, 3}}},
        {"a Cyrillic code", codes({{2, CyrillicCode}}), QString::fromUtf8("Привет Привет"), {{2, 2}}, 1},
        {"the code page's undefined byte", codes({{0, "\x98"}}), QString(QChar(0x98)), {{0}}},
        {"codes of 255 bytes", codes({{0, QByteArray(MaxCodeLength, 'x')}, {1, "x"}}),
         QString(MaxCodeLength + 1, 'x'), {{0, 1}}},
    };
    for (const PasteCase &c : cases)
        expectPaste(c);
}

TEST(ReadSmileSource, EndsLinesAtCrLfLfOrCr)
{
    // Only CR directly followed by LF pairs into one break, so "\n\r" and "\r\r\n" are each two
    // breaks. The text is split into lines before matching, so the code "a\nb" can never match:
    // "a" reads slot 1, and the line "b" is skipped (1).
    const PasteCase cases[] = {
        {"empty text", letterPalette(), "", {}},
        {"no line break", letterPalette(), "AB", {{0, 1}}},
        {"CR LF, LF and CR", letterPalette(), "A\r\nB\nC\rD", {{0}, {1}, {2}, {3}}},
        {"a last line break starts no row", letterPalette(), "A\r\n", {{0}}},
        {"empty lines are empty rows", letterPalette(), "A\r\n\r\nB\n\nC\r\rD", {{0}, {}, {1}, {}, {2}, {}, {3}}},
        {"one line break alone", letterPalette(), "\r\n", {{}}},
        {"LF then CR is two breaks", letterPalette(), "A\n\rB", {{0}, {}, {1}}},
        {"CR CR LF is two breaks", letterPalette(), "A\r\r\nB", {{0}, {}, {1}}},
        {"a code holding a line break never matches", codes({{0, "a\nb"}, {1, "a"}}), "a\nb", {{1}, {}}, 1},
    };
    for (const PasteCase &c : cases)
        expectPaste(c);
}

TEST(ReadSmileSource, CharactersBeyondTheCodePageMatchNothing)
{
    // Traces: ":☺)" skips ':', the face and ')' (3). "a☺ba?b" skips 'a' and the face (2), then
    // reads "b" as slot 1 and "a?b" as slot 0; the face is never read as '?'. "a😀b😀" skips four:
    // each surrogate pair counts once.
    const PasteCase cases[] = {
        {"skipped, counted once", codes({{0, ":)"}}), ":)" + smileFace + ":)", {{0, 0}}, 1},
        {"a code cannot span one", codes({{0, ":)"}}), ":" + smileFace + ")", {{}}, 3},
        // The conversion writes '?' in its place; that '?' must not be read.
        {"not even a code holding '?'", codes({{0, "a?b"}, {1, "b"}}), "a" + smileFace + "b" + "a?b", {{1, 0}}, 2},
        {"a surrogate pair is one character", codes({{0, "ab"}}), "a" + grinning + "b" + grinning, {{}}, 4},
        {"a lone surrogate", codes({{0, "ab"}}), "ab" + QString(QChar(0xD800)) + "ab" + QString(QChar(0xDC00)),
         {{0, 0}}, 2},
        {"at a line end", codes({{0, "a"}}), "a" + smileFace + "\r\n" + smileFace + "a", {{0}, {0}}, 2},
    };
    for (const PasteCase &c : cases)
        expectPaste(c);
}

TEST(ReadSmileSource, KeepsAtMostOneHundredCellsAndRows)
{
    // longRow keeps 100 'A's. beyond counts the other 50 'A's plus 'x' and 'y': 52.
    const QString longRow = QString("A").repeated(150) + "xy";
    // After 99 lines of "B", "BB" is the hundredth row. Beyond it, "B😀" counts 2 (the pair is one
    // character), "B" counts 1, the empty line counts 0 and "BBB" counts 3: the 2 + 1 + 3 below.
    const QString manyLines = QString("B\r\n").repeated(99) + "BB\r\n" + "B" + grinning + "\nB\n\r\nBBB";
    const PasteCase cases[] = {
        {"a row of 150 smileys and text", letterPalette(), longRow, {std::vector<SmileyIndex>(100, 0)}, 0, 52},
        {"the 100th smiley ends the row at once", letterPalette(), QString("A").repeated(100) + "x", {Rows::value_type(100, 0)},
         0, 1},
        {"lines after the 100th", letterPalette(), manyLines, [] {
             // The expected rows: 99 rows of slot 1 ("B"), then the hundredth row {1, 1}.
             Rows rows(99, {1});
             rows.push_back({1, 1});
             return rows;
         }(),
         0, 2 + 1 + 3},
    };
    for (const PasteCase &c : cases)
        expectPaste(c);
}

namespace {

// Random codes: ':' then letters, spaces, Cyrillic and 0x98 but never ':', so an exported
// row has one way to be read; some slots empty, some sharing a code.
TSmileyPalette randomCodes(std::mt19937 &random)
{
    const QByteArray alphabet = " abz-)\xCF\xF0\xFF\x98";
    TSmileyPalette palette;
    for (int i = 0; i < SmileyCount; ++i) {
        // One kind in eight leaves the slot empty. Kind 1 copies an earlier slot's code so codes
        // are shared. Kind 2 makes a code of MaxCodeLength bytes. The rest make ':' plus 0 to 5
        // characters.
        const int kind = int(random() % 8);
        if (kind == 0) {
            palette.SetCode(i, "");
        } else if (kind == 1 && i > 0) {
            palette.SetCode(i, palette.Code(int(random() % unsigned(i))));
        } else {
            QByteArray code(":");
            const int length = kind == 2 ? MaxCodeLength - 1 : int(random() % 6);
            for (int k = 0; k < length; ++k)
                code += alphabet[int(random() % unsigned(alphabet.size()))];
            palette.SetCode(i, code);
        }
    }
    return palette;
}

// Leftmost cells mostly smileys so that many rows export; other values anywhere.
TProjectGrid randomDrawing(std::mt19937 &random)
{
    TProjectGrid::Cells cells;
    for (int i = 0; i < GridCells; ++i) {
        const int roll = int(random() % 40);
        // Rolls 0–31 give a slot (roll % SmileyCount), 32–37 EmptyCell, 38 gives -1 and 39 gives
        // 1000, values that are no slot.
        cells[i] = roll < 32 ? roll % SmileyCount : roll < 38 ? EmptyCell : roll == 38 ? -1 : 1000;
        // The first cell of each row becomes a smiley 29 times in 30, so an empty leftmost cell,
        // which ends the export, is rare.
        if (i % GridSize == 0 && random() % 30 != 0)
            cells[i] = int(random() % SmileyCount);
    }
    TProjectGrid grid;
    grid.replaceCells(cells);
    return grid;
}

// What a row can come back as: its smileys with a code, each as the lowest slot of that code.
std::vector<SmileyIndex> readableRow(const TProjectGrid &grid, const TSmileyPalette &palette, int y)
{
    std::vector<SmileyIndex> row;
    for (int x = 0; x < GridSize; ++x) {
        const SmileyIndex value = grid.Cell(x, y);
        // Values that are no slot, and slots with an empty code, export nothing and so read back
        // as nothing.
        if (!isSmiley(value) || palette.Code(value).isEmpty())
            continue;
        SmileyIndex lowest = 0;
        // Ends at the latest at value itself, which has the same code.
        while (palette.Code(lowest) != palette.Code(value))
            ++lowest;
        row.push_back(lowest);
    }
    return row;
}

} // namespace

TEST(ReadSmileSource, ReadsAnExportBackRowForRow)
{
    // Fixed seed, so any failing round can be reproduced.
    std::mt19937 random(14);
    for (int round = 0; round < 30; ++round) {
        const TSmileyPalette palette = randomCodes(random);
        const TProjectGrid grid = randomDrawing(random);
        // Export produces bytes in the code page; they are turned into Unicode text and then read
        // back.
        const SmilePaste paste = readSmileSource(AnsiText::toUnicode(BuildSmileSource(grid, palette)), palette);

        int exported = 0;
        // The export stops at the first row whose leftmost cell is EmptyCell; -1 and 1000 there do
        // not stop it.
        while (exported < GridSize && grid.Cell(0, exported) != EmptyCell)
            ++exported;
        ASSERT_EQ(paste.block.height(), exported) << round;
        int cells = 0;
        for (int y = 0; y < exported; ++y) {
            const auto expected = readableRow(grid, palette, y);
            ASSERT_EQ(paste.block.rows[size_t(y)], expected) << "round " << round << ", row " << y;
            cells += int(expected.size());
        }
        EXPECT_EQ(paste.smileys, cells);
        // Each code starts with ':' and holds no other ':', so every exported character belongs to
        // exactly one code and nothing is skipped.
        EXPECT_EQ(paste.skipped, 0);
        EXPECT_EQ(paste.beyond, 0);
    }
}

namespace {

// The rules read directly: at each place, every code in Unicode compared with the text.
SmilePaste plainRead(const QString &text, const TSmileyPalette &palette)
{
    SmilePaste paste;
    QString line;
    const auto readLine = [&] {
        auto &row = paste.block.rows.emplace_back();
        // At each place every slot is tried. The longest match wins, and the strict '>' keeps the
        // lowest slot among equal codes.
        for (qsizetype at = 0; at < line.size();) {
            int best = -1;
            qsizetype bestSize = 0;
            for (int i = 0; i < SmileyCount; ++i) {
                const QString code = AnsiText::toUnicode(palette.Code(i));
                // Codes are turned into Unicode first, so a character outside the code page cannot
                // match a code byte.
                if (!code.isEmpty() && code.size() > bestSize && QStringView(line).sliced(at).startsWith(code)) {
                    best = i;
                    bestSize = code.size();
                }
            }
            if (best >= 0) {
                row.push_back(best);
                at += bestSize;
            } else {
                // When nothing matches, one character is skipped, and a high surrogate followed by
                // a low one is skipped as one character.
                at += line[at].isHighSurrogate() && at + 1 < line.size() && line[at + 1].isLowSurrogate() ? 2 : 1;
                ++paste.skipped;
            }
        }
        paste.smileys += int(row.size());
    };
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text[at] == '\r' || text[at] == '\n') {
            readLine();
            line.clear();
            // CR immediately followed by LF is one break; any other CR or LF is a break of its
            // own.
            if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n')
                ++at;
        } else {
            line += text[at];
        }
    }
    // A last line with no break is read only if it is non-empty, so a final break adds no row and
    // empty text gives no rows.
    if (!line.isEmpty())
        readLine();
    return paste;
}

} // namespace

TEST(ReadSmileSource, AgreesWithAPlainReadingOfRandomTexts)
{
    // Few characters, short codes: prefixes, overlaps and shared codes are common.
    const QByteArray codeBytes = "ab?\xCF ";
    const QString pieces[] = {"a", "b", "?", QString::fromUtf8("П"), " ", "\r", "\n", smileFace, grinning,
                              QString(QChar(0xDC00))};
    std::mt19937 random(1251);
    TSmileyPalette palette;
    for (int round = 0; round < 2000; ++round) {
        for (int i = 0; i < SmileyCount; ++i) {
            QByteArray code;
            // 0 to 3 bytes each; zero bytes gives an empty code.
            for (int k = int(random() % 4); k > 0; --k)
                code += codeBytes[int(random() % unsigned(codeBytes.size()))];
            palette.SetCode(i, code);
        }
        QString text;
        // Up to 39 pieces, each one or two characters.
        for (int k = int(random() % 40); k > 0; --k)
            text += pieces[random() % std::size(pieces)];

        const SmilePaste expected = plainRead(text, palette);
        const SmilePaste paste = readSmileSource(text, palette);
        // beyond is not compared: at most 39 pieces cannot reach 100 cells or 100 rows.
        ASSERT_EQ(paste.block.rows, expected.block.rows) << text.toStdString();
        ASSERT_EQ(paste.skipped, expected.skipped) << text.toStdString();
        ASSERT_EQ(paste.smileys, expected.smileys);
    }
}
