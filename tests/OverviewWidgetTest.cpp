// The overview without a window: each cell a 2 x 2 square of its smiley's mean colour,
// the view's rectangle on it, only changed cells repainted, and a click asking for the
// view centred on the cell clicked.
#include "view/OverviewWidget.h"

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QPaintEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

constexpr QRgb White = 0xffffffff;
constexpr QRgb Red = 0xffff0000;

// Counts its paints and gathers the areas they covered.
class CountedOverview : public OverviewWidget {
public:
    using OverviewWidget::OverviewWidget;
    int paints = 0;
    QRegion painted;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        ++paints;
        painted += event->region();
        OverviewWidget::paintEvent(event);
    }
};

// A two-colour picture all of one colour: its key colour is white, so every pixel shows.
QImage solid(QRgb colour)
{
    QImage image(16, 16, QImage::Format_Mono);
    image.setColorTable({colour, qRgb(0, 0, 0)});
    image.fill(0);
    return image;
}

struct Overview {
    TProjectGrid grid;
    TSmileyPalette palette;
    CountedOverview widget{grid, palette};

    // The colour of grid cell (x, y) as shown, after checking its square is one colour.
    QRgb shown(int x, int y)
    {
        const QImage image = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRgb colour = image.pixel(2 * x, 2 * y);
        for (const QPoint p : {QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)})
            EXPECT_EQ(image.pixel(2 * x + p.x(), 2 * y + p.y()), colour) << x << "," << y;
        return colour;
    }
    // Waits for a paint (a busy machine may be slow to deliver it).
    bool painted()
    {
        return QTest::qWaitFor([this] { return widget.paints > 0; }, 5000);
    }
    // Shown on screen and every paint that asks for done.
    void showSettled()
    {
        widget.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
        ASSERT_TRUE(painted());
        QTest::qWait(50);
        widget.paints = 0;
        widget.painted = QRegion();
    }
};

void press(QWidget &widget, QEvent::Type type, QPoint pixel, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pixel, widget.mapToGlobal(pixel), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

} // namespace

TEST(OverviewWidget, EachCellShowsItsSmileysMeanColour)
{
    Overview o;
    // Half blue, half the key colour (the bottom-left pixel's), which shows as white.
    QImage halfKey(16, 16, QImage::Format_RGB32);
    halfKey.fill(qRgb(0, 0, 255));
    for (int y = 8; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            halfKey.setPixel(x, y, qRgb(0, 255, 0));
    o.palette.SetPicture(1, solid(qRgb(200, 10, 30)));
    o.palette.SetPicture(2, halfKey);
    o.palette.SetPicture(3, QImage()); // draws nothing
    TProjectGrid::Cells cells = o.grid.cells();
    cells[cellIndex(60, 70)] = 1;
    cells[cellIndex(61, 70)] = 2;
    cells[cellIndex(62, 70)] = 3;
    cells[cellIndex(63, 70)] = 42; // a value from a file that names no smiley
    o.grid.replaceCells(cells);

    EXPECT_EQ(o.shown(60, 70), qRgb(200, 10, 30));
    EXPECT_EQ(o.shown(61, 70), qRgb(128, 128, 255));
    EXPECT_EQ(o.shown(62, 70), White);
    EXPECT_EQ(o.shown(63, 70), White);
    EXPECT_EQ(o.shown(64, 70), White) << "an empty cell";
    o.palette.SetPicture(4, solid(qRgb(255, 0, 0)).convertToFormat(QImage::Format_RGB32));
    o.grid.fill({65, 70, 1, 1}, 4);
    EXPECT_EQ(o.shown(65, 70), White) << "a picture all of its key colour draws nothing";
    EXPECT_EQ(o.widget.grab().size(), QSize(200, 200));
}

TEST(OverviewWidget, BuiltInSmileysShowTheirPicturesMean)
{
    // Against a plain mean over the built-in picture drawn on white.
    Overview o;
    const int slot = 5;
    const SmileyPicture &picture = o.palette.Picture(slot);
    const QImage image = picture.corner().convertToFormat(QImage::Format_RGB32);
    long sum[3] = {0, 0, 0};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            QRgb p = image.pixel(x, y);
            if ((p & 0xffffff) == (picture.keyColour() & 0xffffff))
                p = White;
            sum[0] += qRed(p), sum[1] += qGreen(p), sum[2] += qBlue(p);
        }
    const long n = long(image.width()) * image.height();
    o.grid.fill({70, 80, 1, 1}, slot);
    const QRgb shown = o.shown(70, 80);
    EXPECT_NEAR(qRed(shown), double(sum[0]) / n, 0.51);
    EXPECT_NEAR(qGreen(shown), double(sum[1]) / n, 0.51);
    EXPECT_NEAR(qBlue(shown), double(sum[2]) / n, 0.51);
    EXPECT_NE(shown, White);
}

TEST(OverviewWidget, AChangeRepaintsOnlyItsCells)
{
    Overview o;
    o.palette.SetPicture(0, solid(qRgb(0, 0, 255)));
    o.grid.fill({98, 98, 2, 2}, 0);
    o.showSettled();

    o.grid.fill({40, 50, 3, 2}, 0);
    ASSERT_TRUE(o.painted());
    EXPECT_EQ(o.widget.painted, QRegion(80, 100, 6, 4));
    EXPECT_EQ(o.shown(42, 51), qRgb(0, 0, 255));
    EXPECT_EQ(o.shown(43, 51), White);

    // An erase past the grid's edge repaints the cells within it; one that changes
    // nothing repaints nothing.
    o.widget.paints = 0;
    o.widget.painted = QRegion();
    o.grid.fill({98, 98, 5, 5}, EmptyCell);
    o.grid.fill({41, 50, 1, 1}, EmptyCell);
    o.grid.fill({0, 0, 10, 10}, EmptyCell);
    ASSERT_TRUE(o.painted());
    EXPECT_EQ(o.widget.painted, QRegion(196, 196, 4, 4) + QRegion(82, 100, 2, 2));
    EXPECT_EQ(o.shown(41, 50), White);
    EXPECT_EQ(o.shown(40, 50), qRgb(0, 0, 255));
}

TEST(OverviewWidget, ANewPictureRecoloursItsCells)
{
    Overview o;
    o.grid.fill({10, 60, 2, 1}, 7);
    o.grid.fill({12, 60, 1, 1}, 8);
    const QRgb other = o.shown(12, 60);
    o.showSettled();
    o.palette.SetPicture(7, solid(qRgb(0, 128, 0)));
    ASSERT_TRUE(o.painted());
    EXPECT_EQ(o.shown(10, 60), qRgb(0, 128, 0));
    EXPECT_EQ(o.shown(11, 60), qRgb(0, 128, 0));
    EXPECT_EQ(o.shown(12, 60), other);
}

TEST(OverviewWidget, TheViewsRectangleIsOutlinedWhereTheViewIs)
{
    Overview o;
    o.widget.setViewOrigin({30, 40});
    QImage image = o.widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The outline's corners are the view's corner pixels: 25 cells of 2 pixels.
    for (const QPoint p : {QPoint(60, 80), QPoint(109, 80), QPoint(60, 129), QPoint(109, 129), QPoint(85, 80)})
        EXPECT_EQ(image.pixel(p), Red) << p.x() << "," << p.y();
    for (const QPoint p : {QPoint(61, 81), QPoint(110, 80), QPoint(59, 80), QPoint(60, 130), QPoint(0, 0)})
        EXPECT_EQ(image.pixel(p), White) << p.x() << "," << p.y();

    // At the far end most of the view lies beyond the drawing: only its corner shows.
    o.widget.setViewOrigin({MaxOrigin, MaxOrigin});
    image = o.widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(image.pixel(198, 198), Red);
    EXPECT_EQ(image.pixel(199, 198), Red);
    EXPECT_EQ(image.pixel(198, 199), Red);
    EXPECT_EQ(image.pixel(199, 199), White) << "inside the view";
    EXPECT_EQ(image.pixel(60, 80), White) << "the old rectangle is gone";
}

TEST(OverviewWidget, MovingTheViewRepaintsBothRectanglesOnly)
{
    Overview o;
    o.widget.setViewOrigin({10, 10});
    o.showSettled();
    o.widget.setViewOrigin({50, 20});
    ASSERT_TRUE(o.painted());
    EXPECT_EQ(o.widget.painted, QRegion(20, 20, 50, 50) + QRegion(100, 40, 50, 50));
}

TEST(OverviewWidget, AClickAsksForTheViewCentredOnTheCell)
{
    struct Case {
        QPoint pixel;
        int column, row;
    };
    const Case cases[] = {
        {{101, 100}, 38, 38},  // cell (50, 50)
        {{0, 0}, 0, 0},        // the corner: nothing left of 0
        {{24, 199}, 0, 87},    // cell (12, 99)
        {{26, 190}, 1, 83},    // cell (13, 95)
        {{199, 199}, 87, 87},  // the last cell
    };
    Overview o;
    QSignalSpy spy(&o.widget, &OverviewWidget::originRequested);
    for (const Case &c : cases) {
        spy.clear();
        press(o.widget, QEvent::MouseButtonPress, c.pixel, Qt::LeftButton);
        press(o.widget, QEvent::MouseButtonRelease, c.pixel, Qt::NoButton);
        ASSERT_EQ(spy.size(), 1) << c.pixel.x() << "," << c.pixel.y();
        const auto origin = spy.at(0).at(0).value<ViewOrigin>();
        EXPECT_EQ(origin.column, c.column) << c.pixel.x() << "," << c.pixel.y();
        EXPECT_EQ(origin.row, c.row) << c.pixel.x() << "," << c.pixel.y();
    }
}

TEST(OverviewWidget, ADragFollowsThePointerOncePerNewOrigin)
{
    Overview o;
    QSignalSpy spy(&o.widget, &OverviewWidget::originRequested);
    press(o.widget, QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton);
    press(o.widget, QEvent::MouseMove, {101, 101}, Qt::LeftButton);  // the same cell
    press(o.widget, QEvent::MouseMove, {120, 100}, Qt::LeftButton);  // cell (60, 50)
    press(o.widget, QEvent::MouseMove, {-30, 400}, Qt::LeftButton); // dragged out past the corner
    press(o.widget, QEvent::MouseButtonRelease, {-30, 400}, Qt::NoButton);
    press(o.widget, QEvent::MouseMove, {150, 150}, Qt::NoButton);    // no button: nothing
    QList<std::pair<int, int>> origins;
    for (const QList<QVariant> &args : spy) {
        const auto origin = args.at(0).value<ViewOrigin>();
        origins << std::pair(origin.column, origin.row);
    }
    EXPECT_EQ(origins, (QList<std::pair<int, int>>{{38, 38}, {48, 38}, {0, 87}}));
}

TEST(OverviewWidget, NothingRunsWhileNothingChanges)
{
    Overview o;
    o.showSettled();
    EXPECT_TRUE(o.widget.findChildren<QTimer *>().isEmpty());
    QTest::qWait(200);
    EXPECT_EQ(o.widget.paints, 0);
    // One change, one paint, then quiet again.
    o.grid.fill({5, 5, 1, 1}, 2);
    ASSERT_TRUE(o.painted());
    QTest::qWait(200);
    EXPECT_EQ(o.widget.paints, 1);
}
