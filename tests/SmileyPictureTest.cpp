// What the program keeps of a picture: the parts that can be seen, opaque colours, and
// the transparent colour taken from the whole picture.
#include "model/SmileyPicture.h"

#include <gtest/gtest.h>

#include <QList>

namespace {

// Every pixel tells where it is.
QImage positions(QSize size)
{
    // RGB32 keeps every pixel opaque, and each colour encodes its pixel's place, so a copy taken
    // from the wrong spot compares unequal: (300, 0) becomes qRgb(49, 0, 1), since 300 % 251 = 49
    // and 300 / 251 = 1.
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, qRgb(x % 251, y % 241, (x / 251 + 7 * (y / 241)) % 256));
    return picture;
}

} // namespace

TEST(SmileyPicture, KeepsTheCornerThatReachesTheGridAndTheMiddleABoxShows)
{
    // The expected values centre a 20 x 20 box: a 2200 x 30 picture gives (2200 - 20) / 2 = 1090
    // across and (30 - 20) / 2 = 5 down, and a 3-high middle sits (20 - 3) / 2 = 8 rows down in
    // the box, while the corner stops at 2108 either way.
    const struct {
        QSize size;
        QSize corner;
        QRect middle; // of the original
        QPoint at;    // in the 20 x 20 box
    } cases[] = {
        {{16, 16}, {16, 16}, {0, 0, 16, 16}, {2, 2}},
        {{15, 15}, {15, 15}, {0, 0, 15, 15}, {2, 2}},
        {{21, 21}, {21, 21}, {1, 1, 20, 20}, {0, 0}},
        {{2200, 30}, {2108, 30}, {1090, 5, 20, 20}, {0, 0}},
        {{30, 2200}, {30, 2108}, {5, 1090, 20, 20}, {0, 0}},
        {{5000, 3}, {2108, 3}, {2490, 0, 20, 3}, {0, 8}}, // the middle lies beyond the corner
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.size.width());
        const QImage original = positions(c.size);
        const SmileyPicture picture(original);
        EXPECT_EQ(picture.size(), c.size);
        EXPECT_EQ(picture.corner(), original.copy(QRect(QPoint(0, 0), c.corner)));
        EXPECT_EQ(picture.middle(), original.copy(c.middle));
        EXPECT_EQ(picture.middleAt(), c.at);
        // For these 32-bit pictures the key is the pixel at the bottom-left.
        EXPECT_EQ(picture.keyColour(), original.pixel(0, c.size.height() - 1));
    }
    // A null image gives a null picture, and a default picture has no middle.
    EXPECT_TRUE(SmileyPicture(QImage()).isNull());
    EXPECT_TRUE(SmileyPicture().middle().isNull());
}

TEST(SmileyPicture, TheKeyColourIsWhiteForTwoColoursElseTheBottomLeftColourWithoutAlpha)
{
    QImage blackAndWhite(8, 8, QImage::Format_Mono);
    blackAndWhite.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    blackAndWhite.fill(0); // black at the bottom-left too
    // The copy keeps the pixels but swaps the table, so no white appears anywhere, yet the
    // expected key is still white.
    QImage redAndBlue = blackAndWhite.copy();
    redAndBlue.setColorTable({qRgb(255, 0, 0), qRgb(0, 0, 255)});
    QImage alpha(8, 8, QImage::Format_ARGB32);
    alpha.fill(qRgba(10, 20, 30, 0));
    // Index 5 points past the one-entry table, and the expected key is then black.
    QImage beyondTable(8, 8, QImage::Format_Indexed8);
    beyondTable.setColorTable({qRgb(1, 2, 3)});
    beyondTable.fill(5);
    QImage plain(8, 8, QImage::Format_RGB888);
    plain.fill(QColor(40, 50, 60));

    const struct {
        const char *name;
        QImage picture;
        QRgb key;
    } cases[] = {
        {"two colours, black at the bottom-left", blackAndWhite, qRgb(255, 255, 255)},
        {"two colours, neither white", redAndBlue, qRgb(255, 255, 255)},
        {"alpha 0 at the bottom-left", alpha, qRgb(10, 20, 30)},
        {"index beyond the colour table", beyondTable, qRgb(0, 0, 0)},
        {"24-bit", plain, qRgb(40, 50, 60)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keyColourOf(c.picture), c.key);
        const SmileyPicture picture(c.picture);
        EXPECT_EQ(picture.keyColour(), c.key);
        // Kept opaque, colour channels only.
        const QImage kept = picture.corner().convertToFormat(QImage::Format_ARGB32);
        // OR-ing 0xff000000 sets alpha to 255, so the alpha case's qRgba(10, 20, 30, 0) must come
        // back as opaque qRgb(10, 20, 30).
        EXPECT_EQ(kept.pixel(3, 3), c.picture.pixel(3, 3) | 0xff000000);
        EXPECT_EQ(qAlpha(kept.pixel(7, 7)), 255);
    }
}
