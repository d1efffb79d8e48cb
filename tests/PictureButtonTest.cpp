// The image control: where its picture sits, what shows through it, and the order of
// its click and double-click signals.
#include "platform/PictureButton.h"

#include <gtest/gtest.h>

#include <QTest>

#include <functional>

namespace {

// The parent's window colour; wherever it appears in a grab, the parent is showing through.
const QColor SkyBlue(166, 202, 240);
// Green, red and blue differ from the sky blue and from each other, so each pixel read tells which
// source drew it.
const QColor Green(0, 160, 0);
const QColor Red(200, 0, 0);
const QColor Blue(0, 0, 255);

// A 20 x 20 button on a sky-blue parent, as the palette shows it.
struct Harness {
    QWidget parent;
    // The button is created with the parent as its owner, and the parent is declared first so that
    // it exists by then.
    PictureButton *button = new PictureButton(&parent);
    QStringList signalsSeen;

    Harness()
    {
        parent.resize(60, 60);
        QPalette palette = parent.palette();
        palette.setColor(QPalette::Window, SkyBlue);
        parent.setPalette(palette);
        parent.setAutoFillBackground(true);
        // The box sits at (10, 10), which is the offset pixel() adds.
        button->setGeometry(10, 10, 20, 20);
        QObject::connect(button, &PictureButton::clicked, [this] { signalsSeen << "click"; });
        QObject::connect(button, &PictureButton::doubleClicked, [this] { signalsSeen << "double"; });
        // The grab only shows real painting once the parent is shown and exposed.
        parent.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&parent));
    }

    // A pixel of the box, as the user sees it over the parent.
    QColor pixel(QPoint inBox) { return parent.grab().toImage().pixelColor(inBox + QPoint(10, 10)); }
};

// Background colour everywhere (so also bottom-left), a red centre, a blue top-left pixel.
QImage picture(int size, QColor background = Green)
{
    // The picture is opaque. Only the centre and (0, 0) are changed, so the bottom-left pixel
    // keeps the background colour.
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(background);
    image.setPixelColor(size / 2, size / 2, Red);
    // For size 1 the centre and (0, 0) are the same pixel, and blue is set last, so it wins.
    image.setPixelColor(0, 0, Blue);
    return image;
}

} // namespace

TEST(PictureButton, CentresThePictureRoundingDown)
{
    const struct {
        int size;
        int offset;
    } cases[] = {{16, 2}, {15, 2}, {19, 0}, {20, 0}, {1, 9}, {22, -1}, {23, -2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.size);
        Harness h;
        h.button->setPicture(picture(c.size), false);
        EXPECT_EQ(h.button->pictureOffset(), QPoint(c.offset, c.offset));
        // With a negative offset the picture's top-left pixel is outside the box, so only the
        // offset is checked.
        if (c.offset >= 0) {
            EXPECT_EQ(h.pixel({c.offset, c.offset}), Blue);
            if (c.offset > 0) {
                // The pixel diagonally before the picture must show the parent.
                EXPECT_EQ(h.pixel({c.offset - 1, c.offset - 1}), SkyBlue);
            }
        }
    }
}

TEST(PictureButton, TransparentShowsTheParentThroughTheBackgroundOpaqueDoesNot)
{
    const struct {
        const char *name;
        bool transparent;
        QColor background;
    } cases[] = {{"transparent", true, SkyBlue}, {"opaque", false, Green}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.button->setPicture(picture(16), c.transparent);
        // Box pixel (2, 17) is the picture's (0, 15) at offset 2. When transparent, its green, the
        // bottom-left colour, lets the parent show through.
        EXPECT_EQ(h.pixel({2, 17}), c.background) << "the picture's bottom-left pixel";
        EXPECT_EQ(h.pixel({10, 10}), Red);
        EXPECT_EQ(h.pixel({2, 2}), Blue);
        EXPECT_EQ(h.pixel({1, 1}), SkyBlue) << "outside the picture";
        // Transparency is applied when drawing; the stored picture keeps its green.
        EXPECT_EQ(h.button->picture().pixelColor(0, 15), Green) << "the original is kept";
    }
}

TEST(PictureButton, ANullPictureDrawsNothing)
{
    Harness h;
    h.button->setPicture(picture(16), false);
    // A null picture after a real one removes the old drawing completely.
    h.button->setPicture(QImage(), false);
    for (const QPoint p : {QPoint(2, 2), QPoint(10, 10), QPoint(19, 19)})
        EXPECT_EQ(h.pixel(p), SkyBlue);
}

TEST(PictureButton, ClickAndDoubleClickSignalOrder)
{
    using namespace QTest;
    const auto left = Qt::LeftButton;
    // out lies 10 pixels beyond the button's 20-pixel width, but still inside the parent.
    const QPoint in(10, 10), out(30, 10);
    const struct {
        const char *name;
        std::function<void(QWidget *)> gesture;
        QStringList expected;
    } cases[] = {
        {"click", [=](QWidget *b) { mouseClick(b, left, {}, in); }, {"click"}},
        {"two clicks", [=](QWidget *b) { mouseClick(b, left, {}, in); mouseClick(b, left, {}, in); },
         {"click", "click"}},
        {"double click as QTest sends it",
         [=](QWidget *b) {
             mousePress(b, left, {}, in);
             mouseRelease(b, left, {}, in);
             mouseDClick(b, left, {}, in);
             // The release after the double-click event adds no second click, so a double click
             // signals once each.
             mouseRelease(b, left, {}, in);
         },
         {"click", "double"}},
        {"double click as a platform sends it, with a second press",
         [=](QWidget *b) {
             mousePress(b, left, {}, in);
             mouseRelease(b, left, {}, in);
             // A press arriving before the double-click event must not add a click either.
             mousePress(b, left, {}, in);
             mouseDClick(b, left, {}, in);
             mouseRelease(b, left, {}, in);
         },
         {"click", "double"}},
        {"released outside", [=](QWidget *b) { mousePress(b, left, {}, in); mouseRelease(b, left, {}, out); }, {}},
        {"right button", [=](QWidget *b) { mouseClick(b, Qt::RightButton, {}, in); }, {}},
        {"right double click", [=](QWidget *b) { mouseDClick(b, Qt::RightButton, {}, in); }, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        // A new harness for each case keeps the signals of earlier cases out of the list.
        c.gesture(h.button);
        EXPECT_EQ(h.signalsSeen, c.expected);
    }
}

TEST(PictureButton, HandCursorOnRequest)
{
    Harness h;
    // With no cursor set by the button, it inherits its parent's cursor.
    EXPECT_FALSE(h.button->testAttribute(Qt::WA_SetCursor));
    h.button->setHandCursor(true);
    EXPECT_EQ(h.button->cursor().shape(), Qt::PointingHandCursor);
    h.button->setHandCursor(false);
    // Turning the hand off clears the attribute again instead of setting an arrow cursor
    // explicitly.
    EXPECT_FALSE(h.button->testAttribute(Qt::WA_SetCursor));
    EXPECT_EQ(h.button->cursor().shape(), Qt::ArrowCursor);
}
