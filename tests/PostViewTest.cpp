// The post window: its layout is the export's lines, parts are marked where they begin,
// it follows changes once per pass of the event loop, and a grab shows the pictures in order.
#include "view/PostWindow.h"
#include "support/LetterPalette.h"
#include "support/PlacedCells.h"
#include "text/PostLines.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include <random>

namespace {

// Slot i drawn in a colour of its own, its bottom-left pixel the key colour left out.
QRgb slotColour(int i) { return QColor::fromHsv(i * 22, 255, 200).rgb(); }
QImage solidPicture(int i)
{
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(QColor::fromRgb(slotColour(i)));
    picture.setPixelColor(0, 15, Qt::magenta);
    return picture;
}

constexpr int S = PostView::SlotSide;
constexpr int M = PostView::MarkHeight;

} // namespace

TEST(PostView, FollowsTheExportsLinesThroughChanges)
{
    TProjectGrid grid;
    TSmileyPalette palette = letterPalette();
    PostWindow window(grid, palette);
    EXPECT_EQ(window.objectName(), "frmPost");
    EXPECT_EQ(window.windowTitle(), "Сообщение");
    const PostView &view = *window.view();
    std::mt19937 random(3);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    for (int step = 0; step < 30; ++step) {
        // Several changes, then one pass of the event loop: the view has followed them all.
        for (int i = 0; i < 5; ++i)
            grid.fill(QRect(pick(0, 2) == 0 ? 0 : pick(0, 99), pick(0, 40), pick(1, 30), pick(1, 4)), pick(0, 17));
        if (step % 10 == 9)
            palette.SetCode(pick(0, 15), step % 20 == 9 ? QByteArray() : QByteArray("x"));
        QApplication::processEvents();
        ASSERT_EQ(view.lines(), postLines(grid, palette)) << step;
        ASSERT_EQ(view.rows().size(), view.lines().size()); // no limit: one row per line
    }
}

TEST(PostView, MarksWherePartsBegin)
{
    TProjectGrid grid = drawing({{0, 0, 0}, {1, 0, 1}, {0, 1, 0}, {1, 1, 1}, {0, 2, 0}, {1, 2, 1}});
    TSmileyPalette palette = letterPalette();
    PostView view(grid, palette);
    // "AB\r\n" three times within 8 characters: two lines, then the third in part 2.
    view.setLimit(8);
    view.follow();
    const std::vector<PostView::Row> rows{{0, 0, 2, 0}, {1, 0, 2, S}, {2, 0, 2, 2 * S + M}};
    const std::vector<PostView::Mark> marks{{2, 2 * S}};
    EXPECT_EQ(view.rows(), rows);
    EXPECT_EQ(view.marks(), marks);
    EXPECT_EQ(view.postSize().height(), 3 * S + M);

    // A line longer than the limit is cut between codes, "ABC", "DE", then its CR LF alone.
    grid = drawing({{0, 0, 0}, {1, 0, 1}, {2, 0, 2}, {3, 0, 3}, {4, 0, 4}});
    view.setLimit(3);
    view.follow();
    const std::vector<PostView::Row> cut{{0, 0, 3, 0}, {0, 3, 5, S + M}, {0, 5, 5, 2 * S + 2 * M}};
    const std::vector<PostView::Mark> cutMarks{{2, S}, {3, 2 * S + M}};
    EXPECT_EQ(view.rows(), cut);
    EXPECT_EQ(view.marks(), cutMarks);

    view.setLimit(0);
    view.follow();
    EXPECT_TRUE(view.marks().empty());
}

TEST(PostView, GrabShowsThePicturesInOrderWithoutGaps)
{
    // Row 0: 3, a gap, 5, an out-of-range value, 7. Row 1: 9 alone. Row 2 ends the text.
    TProjectGrid grid = drawing({{0, 0, 3}, {2, 0, 5}, {3, 0, 40}, {6, 0, 7}, {0, 1, 9}, {5, 3, 1}});
    TSmileyPalette palette;
    for (int i = 0; i < SmileyCount; ++i)
        palette.SetPicture(i, solidPicture(i));
    PostWindow window(grid, palette);
    window.show();
    QApplication::processEvents();
    const QImage shot = window.view()->widget()->grab().toImage();
    const int expected[2][3] = {{3, 5, 7}, {9, -1, -1}};
    for (int line = 0; line < 2; ++line)
        for (int slot = 0; slot < 3; ++slot) {
            const QRgb seen = shot.pixel(slot * S + 8, line * S + 8);
            if (expected[line][slot] < 0)
                EXPECT_EQ(seen, window.view()->palette().color(QPalette::Base).rgb()) << line << ", " << slot;
            else
                EXPECT_EQ(seen, slotColour(expected[line][slot])) << line << ", " << slot;
        }
    // The key colour is left out: the background shows through.
    EXPECT_EQ(shot.pixel(0, 15), window.view()->palette().color(QPalette::Base).rgb());
    // Nothing of row 3, which the text leaves out.
    EXPECT_EQ(window.view()->postSize().height(), 2 * S);
    // A picture replaced shows at the next pass.
    palette.SetPicture(5, solidPicture(12));
    QApplication::processEvents();
    EXPECT_EQ(window.view()->widget()->grab().toImage().pixel(S + 8, 8), slotColour(12));
    // So does a new background, through the key colour's pixels too.
    QPalette colours = window.view()->palette();
    colours.setColor(QPalette::Base, Qt::yellow);
    window.view()->setPalette(colours);
    EXPECT_EQ(window.view()->widget()->grab().toImage().pixel(0, 15), qRgb(255, 255, 0));
}
