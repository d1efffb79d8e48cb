// The drawing surface on its own, without a widget: what it reports as changed, which
// decides what the grid control asks Qt to repaint.
#include "platform/Canvas.h"

#include <gtest/gtest.h>

namespace {

// One opaque colour in RGB32, with no alpha.
QImage filled(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace

TEST(Canvas, TheChangedAreaGrowsOnlyWithDrawsAndClearsThatTouchTheSurface)
{
    // 425 pixels square, so a 16-pixel picture at x = 425, or at x = -16 where it ends at 0,
    // touches none of it.
    Canvas canvas(QSize(425, 425));
    const QImage red = filled(QSize(16, 16), Qt::red);
    EXPECT_TRUE(canvas.changed().isEmpty());

    // drawPicture returns whether the changed area grew. Draws that miss the surface or draw
    // nothing leave it empty.
    EXPECT_FALSE(canvas.drawPicture({425, 10}, red, false)) << "right of the surface";
    EXPECT_FALSE(canvas.drawPicture({-16, 10}, red, false)) << "left of it";
    EXPECT_FALSE(canvas.drawPicture({10, 10}, QImage(), true)) << "nothing to draw";
    EXPECT_FALSE(canvas.clear({500, 500, 17, 17}));
    EXPECT_TRUE(canvas.changed().isEmpty());

    EXPECT_TRUE(canvas.drawPicture({100, 100}, red, false));
    EXPECT_EQ(canvas.changed(), QRect(100, 100, 16, 16));
    // The masked draw falls wholly inside the rectangle already changed, so it reports false even
    // though it draws.
    EXPECT_FALSE(canvas.drawPicture({100, 100}, maskedPicture(red), true)) << "inside the area already changed";
    EXPECT_TRUE(canvas.drawPicture({0, 0}, red, false));
    // The changed area is the bounding rectangle of both draws, from (0, 0) to (116, 116), since
    // 100 + 16 = 116.
    EXPECT_EQ(canvas.changed(), QRect(0, 0, 116, 116));
    EXPECT_EQ(canvas.image().pixelColor(105, 105), QColor(Qt::red));

    // shown() empties the changed area, so the next clear starts a fresh one.
    canvas.shown();
    EXPECT_TRUE(canvas.changed().isEmpty());
    EXPECT_TRUE(canvas.clear({100, 100, 17, 17}));
    EXPECT_EQ(canvas.changed(), QRect(100, 100, 17, 17));
    // A cleared pixel reads 0, while a pixel outside the cleared rectangle keeps its red.
    EXPECT_EQ(canvas.image().pixel(105, 105), 0u);
    EXPECT_EQ(canvas.image().pixelColor(5, 5), QColor(Qt::red));
}
