// The text's length kept up to date, its cut into parts under a limit, and the status
// bar's words for both: each against the text BuildSmileSource builds.
#include "text/LengthTexts.h"
#include "support/ViewStamp.h"
#include "text/SmileParts.h"
#include "text/SmileSource.h"
#include "text/TextLength.h"

#include <gtest/gtest.h>

#include <QList>

#include <random>
#include <set>

namespace {

// Codes of every length 0..MaxCodeLength turn up, short ones most.
SmileyCode randomCode(std::mt19937 &random)
{
    // One draw in five (0 out of 0..4) allows any length up to MaxCodeLength; the other four stay
    // within 0..9.
    const int length = std::uniform_int_distribution<int>(0, 4)(random) == 0
                           ? std::uniform_int_distribution<int>(0, MaxCodeLength)(random)
                           : std::uniform_int_distribution<int>(0, 9)(random);
    return SmileyCode(length, char('a' + length % 26));
}

// A stamp of a random rectangle of the view under a random origin, sometimes the eraser,
// sometimes down the leftmost column so the exported rows change. Returns the grid
// cells it covered (empty when all fell beyond the grid).
QRect randomStamp(TProjectGrid &grid, std::mt19937 &random)
{
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    // Left and Top come first, then Right and Bottom no smaller than them, so the rectangle is
    // never inverted within the 25 x 25 view cells.
    Selection selection{pick(0, 24), pick(0, 24), 0, 0};
    selection.Right = pick(selection.Left, 24);
    selection.Bottom = pick(selection.Top, 24);
    // One origin in three (0 out of 0..2) puts column 0 under the stamp, and the leftmost column
    // decides how many rows the text has.
    const ViewOrigin origin{pick(0, 2) == 0 ? 0 : pick(0, 99), pick(0, 99)};
    stampView(grid, selection, origin, pick(0, 3) == 0 ? EmptyCell : pick(0, SmileyCount - 1));
    // Clipping to the grid leaves an empty rectangle when the whole stamp lands outside, which the
    // caller treats as no change.
    return QRect(QPoint(origin.column + selection.Left, origin.row + selection.Top),
                 QPoint(origin.column + selection.Right, origin.row + selection.Bottom))
           & QRect(0, 0, GridSize, GridSize);
}

// The row the limit is passed in, read off the built text line by line.
int firstRowOverIn(const QByteArray &text, qint64 limit)
{
    qsizetype end = 0;
    // end moves past each line break, so it is the text's length up to and including that row:
    // with "AAA\r\nAAA\r\n" and limit 5, row 0 ends at 5 (not over) and row 1 at 10, giving 1.
    for (int row = 0; (end = text.indexOf("\r\n", end)) >= 0; ++row)
        if ((end += 2) > limit)
            return row;
    return -1;
}

// A grid filled with the first rows smileys at random, empty cells among them.
TProjectGrid randomGrid(std::mt19937 &random, int rows)
{
    TProjectGrid::Cells cells;
    cells.fill(EmptyCell);
    for (int i = 0; i < rows * GridSize; ++i)
        cells[size_t(i)] = std::uniform_int_distribution<int>(0, 20)(random) % (SmileyCount + 1);
    for (int y = 0; y < rows; ++y)
        cells[size_t(y * GridSize)] = y % SmileyCount;
    TProjectGrid grid;
    grid.replaceCells(cells);
    return grid;
}

} // namespace

TEST(TextLength, FollowsTheBuiltTextThroughRandomEdits)
{
    std::mt19937 random(15);
    TProjectGrid grid;
    TSmileyPalette palette;
    TextLength length(grid, palette);
    EXPECT_EQ(length.length(), 0);
    for (int step = 0; step < 3000; ++step) {
        // what picks the edit: 0 (one in twenty) changes a code, 1 replaces the grid, and anything
        // else stamps, reported by cells when odd and by rows when even.
        const int what = std::uniform_int_distribution<int>(0, 19)(random);
        if (what == 0) {
            const int slot = std::uniform_int_distribution<int>(0, SmileyCount - 1)(random);
            palette.SetCode(slot, randomCode(random));
            length.codeChanged(slot);
        } else if (what == 1) {
            grid = randomGrid(random, std::uniform_int_distribution<int>(0, 100)(random));
            length.everythingChanged();
        } else if (const QRect stamped = randomStamp(grid, random); stamped.isEmpty()) {
            continue;
        } else if (what % 2) {
            length.cellsChanged(stamped);
        } else {
            length.rowsChanged(stamped.top(), stamped.bottom());
        }
        const QByteArray text = BuildSmileSource(grid, palette);
        // Length, row count and firstRowOver are checked against a full rebuild after every
        // reported edit; the limits take in 0, 1, a third, one short of the length, and the length
        // itself, where the answer must be -1.
        ASSERT_EQ(length.length(), text.size()) << "step " << step;
        ASSERT_EQ(length.rows(), text.count("\r\n")) << "step " << step;
        for (qint64 limit : {qint64(0), qint64(1), qint64(text.size() / 3), qint64(text.size() - 1), qint64(text.size())})
            ASSERT_EQ(length.firstRowOver(limit), firstRowOverIn(text, limit)) << "step " << step << ", limit " << limit;
    }
}

TEST(TextLength, HearsTheModelsReports)
{
    TProjectGrid grid;
    TSmileyPalette palette;
    TextLength length(grid, palette);
    // Once registered as a listener, TextLength hears of each edit from the models themselves,
    // with no direct calls below.
    grid.addListener(&length);
    palette.addListener(&length);
    stampView(grid, {0, 0, 3, 1}, {0, 0}, 2);
    EXPECT_EQ(length.length(), BuildSmileSource(grid, palette).size());
    palette.SetCode(2, "0123456789");
    // Selection {0, 0, 3, 1} covered four columns in two rows, so each row is 4 × 10 code bytes
    // plus 2 for the line break: 2 × 42 = 84.
    EXPECT_EQ(length.length(), 2 * (4 * 10 + 2));
    grid.ClearGrid();
    EXPECT_EQ(length.length(), 0);
}

TEST(SmileSourceParts, AreTheWholeTextInPartsWithinTheLimitCutAtLinesOrCodes)
{
    std::mt19937 random(3);
    for (int round = 0; round < 300; ++round) {
        TSmileyPalette palette;
        for (int i = 0; i < SmileyCount; ++i)
            palette.SetCode(i, randomCode(random));
        const TProjectGrid grid = randomGrid(random, std::uniform_int_distribution<int>(0, 30)(random));
        const QByteArray text = BuildSmileSource(grid, palette);
        // The limit is at least 1 and at most the text's size (or 2 for tiny texts), so both
        // single-byte parts and one whole part can occur.
        const qint64 limit = std::uniform_int_distribution<qint64>(1, std::max<qint64>(2, text.size()))(random);

        // Where a cut may fall: after any line; inside a line longer than the limit, after
        // any code. The longest single piece is the most a part may hold.
        std::set<qsizetype> lineEnds, codeEnds;
        qsizetype at = 0;
        // It starts at 2 because a line break is itself a piece that is not split.
        qint64 longestPiece = 2;
        // Walks the rows as the export does, stopping at the first row with an empty leftmost cell
        // and adding only the smiley cells' codes.
        for (int y = 0; y < GridSize && grid.Cell(0, y) != EmptyCell; ++y) {
            std::set<qsizetype> inLine;
            const qsizetype lineStart = at;
            for (int x = 0; x < GridSize; ++x)
                if (isSmiley(grid.Cell(x, y))) {
                    at += palette.Code(grid.Cell(x, y)).size();
                    inLine.insert(at);
                    longestPiece = std::max<qint64>(longestPiece, palette.Code(grid.Cell(x, y)).size());
                }
            at += 2;
            lineEnds.insert(at);
            // The line's length here includes its 2-byte break, and only a line longer than the
            // limit may be cut after a code: "BBBBBB\r\n" is 8 bytes, so under limit 5 a cut may
            // fall after any B.
            if (at - lineStart > limit)
                codeEnds.insert(inLine.begin(), inLine.end());
        }

        const QList<QByteArray> parts = smileSourceParts(grid, palette, limit);
        SCOPED_TRACE(testing::Message() << "round " << round << ", limit " << limit);
        EXPECT_EQ(parts.join(), text);
        qsizetype end = 0;
        for (const QByteArray &part : parts) {
            EXPECT_FALSE(part.isEmpty());
            EXPECT_LE(part.size(), std::max(limit, longestPiece));
            end += part.size();
            // The running end must land on an allowed cut, and the last part ends at the text's
            // final line end.
            EXPECT_TRUE(lineEnds.count(end) || codeEnds.count(end)) << "a cut at " << end;
        }
    }
}

TEST(SmileSourceParts, ExampleLimits)
{
    TProjectGrid grid;
    TSmileyPalette palette;
    for (int i = 0; i < SmileyCount; ++i)
        palette.SetCode(i, SmileyCode(1, char('A' + i)));
    stampView(grid, {0, 0, 2, 1}, {0, 0}, 0); // "AAA\r\n" twice
    stampView(grid, {0, 2, 5, 2}, {0, 0}, 1); // "BBBBBB\r\n"
    struct Case {
        qint64 limit;
        QList<QByteArray> parts;
    };
    // Limit 10 fits both 5-byte A lines together but not the third line; at 5 each A line fits
    // alone and the 8-byte B line is cut after its fifth code; at 4 even "AAA\r\n" is too long, so
    // its break stands alone as a part.
    const Case cases[] = {
        {1000, {"AAA\r\nAAA\r\nBBBBBB\r\n"}},
        {10, {"AAA\r\nAAA\r\n", "BBBBBB\r\n"}},
        {5, {"AAA\r\n", "AAA\r\n", "BBBBB", "B\r\n"}},
        {4, {"AAA", "\r\n", "AAA", "\r\n", "BBBB", "BB\r\n"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(smileSourceParts(grid, palette, c.limit), c.parts) << "limit " << c.limit;
    EXPECT_TRUE(smileSourceParts(TProjectGrid(), palette, 10).isEmpty());
}

TEST(LengthTexts, SayTheLengthLimitAndPart)
{
    struct Case {
        qint64 n;
        const char *length;
    };
    // Digits are grouped in threes by a space, and the word follows the Russian plural: 1 and 21
    // take знак, 2 to 4 take знака, and 0, 5, 11 and 14 take знаков.
    const Case cases[] = {
        {0, "Текст: 0 знаков"},        {1, "Текст: 1 знак"},         {2, "Текст: 2 знака"},
        {4, "Текст: 4 знака"},         {5, "Текст: 5 знаков"},       {11, "Текст: 11 знаков"},
        {14, "Текст: 14 знаков"},      {21, "Текст: 21 знак"},       {112, "Текст: 112 знаков"},
        {3812, "Текст: 3 812 знаков"}, {10000, "Текст: 10 000 знаков"}, {2550200, "Текст: 2 550 200 знаков"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LengthTexts::textLength(c.n), QString::fromUtf8(c.length)) << c.n;
    EXPECT_EQ(LengthTexts::overLimit(212), QStringLiteral("+212"));
    EXPECT_EQ(LengthTexts::overLimit(1212), QStringLiteral("+1 212"));
    EXPECT_EQ(LengthTexts::part(2, 15, 3721), QString::fromUtf8("Часть 2 из 15: 3 721 знак"));
    EXPECT_EQ(LengthTexts::allParts(15), QString::fromUtf8("Скопированы все части (15)"));
    EXPECT_EQ(LengthTexts::moved(3, 2), QString::fromUtf8("→ 3, ↓ 2"));
    EXPECT_EQ(LengthTexts::moved(-1, -12), QString::fromUtf8("← 1, ↑ 12"));
    EXPECT_EQ(LengthTexts::moved(0, 0), QString::fromUtf8("→ 0, ↓ 0"));
    EXPECT_EQ(LengthTexts::grouped(-1234), QStringLiteral("-1 234"));
}

TEST(LengthTexts, CountsTakeTheRussianPluralFormsAndKeepTheirWholeNumber)
{
    struct Case {
        qint64 n;
        const char *smileys;
        const char *characters;
    };
    // The form follows the last two digits: 101 takes the singular, but 111 and 112 take the many
    // form, as 11 and 12 do.
    const Case cases[] = {
        {0, "0 смайликов", "0 знаков"},       {1, "1 смайлик", "1 знак"},
        {2, "2 смайлика", "2 знака"},         {4, "4 смайлика", "4 знака"},
        {5, "5 смайликов", "5 знаков"},       {10, "10 смайликов", "10 знаков"},
        {11, "11 смайликов", "11 знаков"},    {12, "12 смайликов", "12 знаков"},
        {14, "14 смайликов", "14 знаков"},    {21, "21 смайлик", "21 знак"},
        {22, "22 смайлика", "22 знака"},      {25, "25 смайликов", "25 знаков"},
        {101, "101 смайлик", "101 знак"},     {111, "111 смайликов", "111 знаков"},
        {112, "112 смайликов", "112 знаков"}, {1001, "1 001 смайлик", "1 001 знак"},
        {39996, "39 996 смайликов", "39 996 знаков"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(LengthTexts::counted(c.n, LengthTexts::Smileys), QString::fromUtf8(c.smileys)) << c.n;
        EXPECT_EQ(LengthTexts::counted(c.n, LengthTexts::Characters), QString::fromUtf8(c.characters)) << c.n;
    }
    // A negative count still gets a plural form: -3 takes the 2-to-4 form.
    EXPECT_EQ(LengthTexts::counted(-3, LengthTexts::Megapixels), QString::fromUtf8("-3 мегапикселя"));
    EXPECT_EQ(LengthTexts::pasted(1), QString::fromUtf8("Вставлено: 1 смайлик"));
    // With a skipped count a second clause names the skipped characters; without one, only the
    // pasted smileys are named.
    EXPECT_EQ(LengthTexts::pasted(5, 39996), QString::fromUtf8("Вставлено: 5 смайликов, пропущено: 39 996 знаков"));
    EXPECT_EQ(LengthTexts::pasted(22, 1), QString::fromUtf8("Вставлено: 22 смайлика, пропущено: 1 знак"));
}
