// The cell grid control driven by real mouse, key and wheel events: its selection,
// its painting, and its canvas, which the control's own repaints clear cell by cell.
#include "platform/CellGrid.h"
#include "support/CellSets.h"
#include "support/Printing.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace {

// Pixel point in the middle of cell (c, r). Each cell is 16 pixels followed by a one-pixel grid
// line, so +8 stays off the lines. The pixel tests take CellPitch as 17, so cell (4, 7) gives (76,
// 127).
QPoint centre(int c, int r) { return {c * CellPitch + 8, r * CellPitch + 8}; }
// Inclusive cell rectangle spanning a and b in either order, so cells({5, 4}, {2, 3}) equals
// cells({2, 3}, {5, 4}), and a single point gives a 1 x 1 rectangle.
QRect cells(QPoint a, QPoint b)
{
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}
// Selection's edges are inclusive, as QRect's two-point constructor takes them, so the result
// compares directly with cells().
QRect asRect(const Selection &s) { return QRect(QPoint(s.Left, s.Top), QPoint(s.Right, s.Bottom)); }

// Union of two cell sets; a is taken by value, extended and returned.
Cells join(Cells a, const Cells &b)
{
    a.insert(b.begin(), b.end());
    return a;
}

// The grid in an active window beside a line edit, so a test can give the grid the
// keyboard focus or take it away.
struct Harness {
    QWidget window;
    QLineEdit *other = new QLineEdit(&window);
    CellGrid *grid = new CellGrid(&window);
    // Button of every mouseReleased signal, in the order they came.
    QList<Qt::MouseButton> releases;
    // Every rectangle reported by canvasCleared, in cells, as block() expands them later.
    QList<QRect> cleared;
    // Where giveFocus puts the keyboard focus: on the grid when true, on the line edit when false.
    bool focused;

    explicit Harness(bool focused = true) : focused(focused)
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(other);
        layout->addWidget(grid);
        window.show();
        window.activateWindow();
        // Key events and focus changes need an active window; a window that never becomes active
        // fails this check.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        giveFocus();
        // The signals are connected after the window is shown and focused, so neither of those
        // steps lands in the records.
        QObject::connect(grid, &CellGrid::mouseReleased, [this](Qt::MouseButton b) { releases << b; });
        QObject::connect(grid, &CellGrid::canvasCleared, [this](QRect r) { cleared << r; });
    }
    // The grid reports its focus loss while the window is destroyed.
    ~Harness() { grid->disconnect(); }

    void giveFocus() { (focused ? static_cast<QWidget *>(grid) : other)->setFocus(); }

    // Focus end and pointer end placed by a click and a Shift+click (which also focus the
    // grid); the focus goes back where the test wants it and the record starts afresh.
    void select(QPoint pointerEnd, QPoint focusEnd)
    {
        // The plain click puts both ends on focusEnd; the Shift+click then moves only the pointer
        // end, so the focus end stays where the test asked.
        QTest::mouseClick(grid, Qt::LeftButton, {}, centre(focusEnd.x(), focusEnd.y()));
        QTest::mouseClick(grid, Qt::LeftButton, Qt::ShiftModifier, centre(pointerEnd.x(), pointerEnd.y()));
        giveFocus();
        releases.clear();
        cleared.clear();
    }

    QRect selection() const { return asRect(grid->selection()); }
    // grab() renders the widget afresh, so each call sees the current selection, focus and canvas.
    QColor pixel(int x, int y) const { return grid->grab().toImage().pixelColor(x, y); }
    QColor highlight() const { return grid->palette().color(QPalette::Active, QPalette::Highlight); }

    // Sends one wheel event at cell (3, 3) straight to the grid. The angle is in eighths of a
    // degree, so 120 is one standard notch, and a positive value, which the cases below show
    // moving up, turns the wheel away from the user.
    void wheel(int angle)
    {
        const QPointF at = centre(3, 3);
        // With no pixel delta and no scroll phase, the grid has only the angle delta to go on.
        QWheelEvent event(at, grid->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid, &event);
    }
};

QImage filled(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A 16 x 16 picture: background colour (also its bottom-left pixel) with a centre block.
QImage smiley(QColor background, QColor face)
{
    QImage image = filled(QSize(CellPixels, CellPixels), background);
    // The face covers pixels 4 to 11 both ways, so (8, 8) is face and every edge pixel, (0, 15)
    // among them, is background.
    for (int y = 4; y < 12; ++y)
        for (int x = 4; x < 12; ++x)
            image.setPixelColor(x, y, face);
    return image;
}

} // namespace

// --- Selection by mouse ---

// Press at the first point, move through the others, release at the last.
std::function<void(CellGrid *)> drag(QList<QPoint> path)
{
    // The path is captured by copy, so the gesture stays valid after drag() returns.
    return [=](CellGrid *grid) {
        QTest::mousePress(grid, Qt::LeftButton, {}, path.first());
        for (const QPoint &p : path.mid(1))
            QTest::mouseMove(grid, p);
        QTest::mouseRelease(grid, Qt::LeftButton, {}, path.last());
    };
}

struct MouseCase {
    const char *name;
    std::function<void(CellGrid *)> gesture;
    QRect selection;
    QList<Qt::MouseButton> releases;
};

TEST(CellGridMouse, GesturesLeaveTheSelectionAndReportEveryRelease)
{
    using namespace QTest;
    const auto left = Qt::LeftButton;
    // Pixel (33, 50) is 1 * 17 + 16 across and 2 * 17 + 16 down, the grid lines after column 1 and
    // row 2, so that click must select cell (1, 2).
    const MouseCase cases[] = {
        {"click", [=](CellGrid *g) { mouseClick(g, left, {}, centre(4, 7)); }, cells({4, 7}, {4, 7}), {left}},
        {"click on a grid line belongs to the cell before it",
         [=](CellGrid *g) { mouseClick(g, left, {}, QPoint(33, 50)); }, cells({1, 2}, {1, 2}), {left}},
        {"drag", drag({centre(2, 3), centre(3, 3), centre(5, 4)}), cells({2, 3}, {5, 4}), {left}},
        {"drag back past the pressed cell", drag({centre(5, 5), centre(8, 8), centre(3, 2)}),
         cells({3, 2}, {5, 5}), {left}},
        {"shift click extends from the focus end",
         [=](CellGrid *g) {
             mouseClick(g, left, {}, centre(6, 5));
             mouseClick(g, left, Qt::ShiftModifier, centre(2, 2));
         },
         cells({2, 2}, {6, 5}), {left, left}},
        {"right click keeps the selection",
         [=](CellGrid *g) {
             mouseClick(g, left, {}, centre(3, 3));
             mouseClick(g, Qt::RightButton, {}, centre(10, 10));
         },
         cells({3, 3}, {3, 3}), {left, Qt::RightButton}},
        {"middle click keeps the selection",
         [=](CellGrid *g) {
             mouseClick(g, left, {}, centre(3, 3));
             mouseClick(g, Qt::MiddleButton, {}, centre(10, 10));
         },
         cells({3, 3}, {3, 3}), {left, Qt::MiddleButton}},
        {"right drag moves nothing",
         [=](CellGrid *g) {
             // A right press, move and release leave the left click's cell selected, and the right
             // release is still reported.
             mouseClick(g, left, {}, centre(3, 3));
             mousePress(g, Qt::RightButton, {}, centre(10, 10));
             mouseMove(g, centre(12, 12));
             mouseRelease(g, Qt::RightButton, {}, centre(12, 12));
         },
         cells({3, 3}, {3, 3}), {left, Qt::RightButton}},
        {"double click as QTest sends it: press, release, double click, release",
         [=](CellGrid *g) {
             // Four events with two releases; the double click must leave the single cell
             // selected.
             mousePress(g, left, {}, centre(7, 1));
             mouseRelease(g, left, {}, centre(7, 1));
             mouseDClick(g, left, {}, centre(7, 1));
             mouseRelease(g, left, {}, centre(7, 1));
         },
         cells({7, 1}, {7, 1}), {left, left}},
        {"double click as a platform sends it: a second press before the double click",
         [=](CellGrid *g) {
             // A platform sends a press for the second click as well; the extra press must not
             // change the outcome.
             mousePress(g, left, {}, centre(7, 1));
             mouseRelease(g, left, {}, centre(7, 1));
             mousePress(g, left, {}, centre(7, 1));
             mouseDClick(g, left, {}, centre(7, 1));
             mouseRelease(g, left, {}, centre(7, 1));
         },
         cells({7, 1}, {7, 1}), {left, left}},
    };
    for (const MouseCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh window for each case, so no selection or record carries over.
        Harness h;
        c.gesture(h.grid);
        EXPECT_EQ(h.selection(), c.selection);
        EXPECT_EQ(h.releases, c.releases);
    }
}

TEST(CellGridMouse, TheSelectionIsFinalWhenTheReleaseIsReported)
{
    Harness h;
    QList<QRect> seen;
    // The slot reads the selection at the moment the release is reported.
    QObject::connect(h.grid, &CellGrid::mouseReleased, [&] { seen << h.selection(); });
    QTest::mousePress(h.grid, Qt::LeftButton, {}, centre(1, 1));
    QTest::mouseMove(h.grid, centre(2, 2));
    // The release lands on a cell no move event reported.
    QTest::mouseRelease(h.grid, Qt::LeftButton, {}, centre(4, 3));
    // Cell (4, 3) came only with the release, yet it is in the rectangle, so the grid takes the
    // release position before emitting mouseReleased.
    EXPECT_EQ(seen, QList<QRect>{cells({1, 1}, {4, 3})});
}

// --- Selection by keyboard and wheel ---

struct NavigationCase {
    const char *name;
    QPoint pointerEnd, focusEnd;
    std::function<void(Harness &)> act;
    QPoint pointerEndAfter, focusEndAfter;
};

TEST(CellGridKeys, KeysAndWheelMoveOrExtendWithoutARelease)
{
    // Returns an action that clicks key k with modifiers m on the grid.
    const auto key = [](Qt::Key k, Qt::KeyboardModifiers m = {}) {
        return [=](Harness &h) { QTest::keyClick(h.grid, k, m); };
    };
    const auto shift = Qt::ShiftModifier;
    // In "shift down extends from the pointer end", the pointer end (2, 2) stays put while the
    // focus end moves from (4, 4) to (4, 5), giving the rectangle (2, 2) to (4, 5). Without Shift,
    // both ends move to the new cell and the rectangle collapses onto it. Row 24 and column 24 are
    // the last the keys reach.
    const NavigationCase cases[] = {
        {"right", {3, 3}, {3, 3}, key(Qt::Key_Right), {4, 3}, {4, 3}},
        {"left stops at column 0", {0, 5}, {0, 5}, key(Qt::Key_Left), {0, 5}, {0, 5}},
        {"up stops at row 0", {6, 0}, {6, 0}, key(Qt::Key_Up), {6, 0}, {6, 0}},
        {"down stops at row 24", {6, 24}, {6, 24}, key(Qt::Key_Down), {6, 24}, {6, 24}},
        {"down collapses a rectangle below its focus end", {2, 2}, {4, 4}, key(Qt::Key_Down), {4, 5}, {4, 5}},
        {"shift down extends from the pointer end", {2, 2}, {4, 4}, key(Qt::Key_Down, shift), {2, 2}, {4, 5}},
        {"shift left across the pointer end", {2, 2}, {2, 4}, key(Qt::Key_Left, shift), {2, 2}, {1, 4}},
        {"page down goes to the last row", {3, 3}, {3, 3}, key(Qt::Key_PageDown), {3, 24}, {3, 24}},
        {"page up goes to the first row", {3, 20}, {3, 20}, key(Qt::Key_PageUp), {3, 0}, {3, 0}},
        {"shift page down", {3, 3}, {3, 3}, key(Qt::Key_PageDown, shift), {3, 3}, {3, 24}},
        {"home", {7, 9}, {7, 9}, key(Qt::Key_Home), {0, 9}, {0, 9}},
        {"end", {7, 9}, {7, 9}, key(Qt::Key_End), {24, 9}, {24, 9}},
        {"shift end", {7, 9}, {7, 9}, key(Qt::Key_End, shift), {7, 9}, {24, 9}},
        {"wheel down one notch", {5, 5}, {5, 5}, [](Harness &h) { h.wheel(-120); }, {5, 6}, {5, 6}},
        {"wheel up one notch", {5, 5}, {5, 5}, [](Harness &h) { h.wheel(120); }, {5, 4}, {5, 4}},
        {"wheel up stops at row 0", {5, 0}, {5, 0}, [](Harness &h) { h.wheel(120); }, {5, 0}, {5, 0}},
        {"wheel collapses a rectangle", {2, 2}, {4, 4}, [](Harness &h) { h.wheel(-120); }, {4, 5}, {4, 5}},
        {"two half notches make one step", {5, 5}, {5, 5},
         [](Harness &h) { h.wheel(-60); h.wheel(-60); }, {5, 6}, {5, 6}},
    };
    for (const NavigationCase &c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        // The asserts check that the setup put both ends where the case expects before the action
        // runs.
        h.select(c.pointerEnd, c.focusEnd);
        ASSERT_EQ(h.grid->pointerCell(), c.pointerEnd);
        ASSERT_EQ(h.grid->focusCell(), c.focusEnd);
        c.act(h);
        EXPECT_EQ(h.grid->pointerCell(), c.pointerEndAfter);
        EXPECT_EQ(h.grid->focusCell(), c.focusEndAfter);
        // Neither keys nor the wheel report a mouse release.
        EXPECT_TRUE(h.releases.isEmpty());
    }
}

// --- Dragging out of the grid ---

// Every pointerEnd the grid passes through, in order.
struct PointerTrail {
    QList<QPoint> ends;
    QMetaObject::Connection connection;
    explicit PointerTrail(CellGrid *grid)
    {
        // The trail starts with the pointer end at construction.
        ends << grid->pointerCell();
        // The trail relies on the grid clearing the canvas whenever the pointer end changes the
        // selection; one move can report several clears, so repeats of the last end are skipped.
        connection = QObject::connect(grid, &CellGrid::canvasCleared, [this, grid] {
            if (ends.last() != grid->pointerCell())
                ends << grid->pointerCell();
        });
    }
    // The trail is destroyed before the harness's grid, whose later signals would otherwise reach
    // a slot holding a dangling this.
    ~PointerTrail() { QObject::disconnect(connection); }
};

TEST(CellGridAutoExtend, OneCellPer60MsTowardThePointerUpToTheEdge)
{
    Harness h;
    QTest::mousePress(h.grid, Qt::LeftButton, {}, centre(20, 10));
    PointerTrail trail(h.grid);
    QElapsedTimer clock;
    clock.start();
    // ViewPixels + 30 lies right of the grid, on the centre line of row 12.
    const QPoint outsideRight(ViewPixels + 30, centre(0, 12).y());
    QTest::mouseMove(h.grid, outsideRight);
    // The row follows the pointer at once; the column waits for the timer.
    EXPECT_EQ(h.grid->pointerCell(), QPoint(20, 12));

    // QTRY_VERIFY polls for up to five seconds until the first timer step arrives.
    QTRY_VERIFY(h.grid->pointerCell().x() > 20);
    // At 60 ms per step, a timer that fires up to 5 % early takes 57 ms per step, so after 130 ms
    // at most 2 steps can have passed.
    const qint64 elapsed = clock.elapsed();
    const int steps = h.grid->pointerCell().x() - 20;
    EXPECT_GE(steps, 1);
    EXPECT_LE(steps, elapsed / 57); // a coarse timer may fire up to 5 % early

    // Column 24 is the last. The further 130 ms, over two timer periods, would let a timer that
    // runs past the edge show it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return h.grid->pointerCell().x() == 24; }, 2000));
    QTest::qWait(130);
    QTest::mouseRelease(h.grid, Qt::LeftButton, {}, outsideRight);
    // First the row changes to 12, then the column advances one cell per step from 21 to 24.
    const QList<QPoint> expected{{20, 10}, {20, 12}, {21, 12}, {22, 12}, {23, 12}, {24, 12}};
    EXPECT_EQ(trail.ends, expected) << "one cell at a time, never beyond the last";
    EXPECT_EQ(h.selection(), cells({20, 10}, {24, 12}));
    EXPECT_EQ(h.releases, QList<Qt::MouseButton>{Qt::LeftButton});
}

TEST(CellGridAutoExtend, DiagonalThenBackInsideStopsTheTimer)
{
    Harness h;
    QTest::mousePress(h.grid, Qt::LeftButton, {}, centre(3, 2));
    PointerTrail trail(h.grid);
    QTest::mouseMove(h.grid, QPoint(-40, -40));
    // Outside both edges, column and row each step once per tick: (3, 2), (2, 1), (1, 0); then the
    // row stays at 0 while the column reaches 0.
    EXPECT_TRUE(QTest::qWaitFor([&] { return h.grid->pointerCell() == QPoint(0, 0); }, 2000));
    QTest::qWait(130);
    EXPECT_EQ(trail.ends, (QList<QPoint>{{3, 2}, {2, 1}, {1, 0}, {0, 0}}));

    // Back inside, the pointer end jumps straight to the cell under the pointer, without waiting
    // for a timer step.
    QTest::mouseMove(h.grid, centre(6, 5));
    EXPECT_EQ(h.grid->pointerCell(), QPoint(6, 5));
    // 150 ms is more than two timer periods, so a timer still running would have moved the end.
    QTest::qWait(150);
    EXPECT_EQ(h.grid->pointerCell(), QPoint(6, 5)) << "back inside, the timer stopped";

    // After the release, a pointer outside the grid moves nothing.
    QTest::mouseMove(h.grid, QPoint(-40, -40));
    QTest::mouseRelease(h.grid, Qt::LeftButton, {}, QPoint(-40, -40));
    const QRect released = h.selection();
    QTest::qWait(150);
    EXPECT_EQ(h.selection(), released);
    // Only the one left release is reported for the whole test.
    EXPECT_EQ(h.releases.size(), 1);
}

// --- Painting ---

TEST(CellGridPainting, CellsSelectionLinesAndFocusRectangle)
{
    const QColor silver(192, 192, 192);
    // Harness(false) puts the focus in the line edit, so no focus rectangle is drawn at first.
    Harness h(false);
    // Pointer end (4, 4) and focus end (3, 3) select the 2 x 2 block from (3, 3) to (4, 4).
    h.select({4, 4}, {3, 3});
    EXPECT_EQ(h.pixel(5, 5), QColor(Qt::white)) << "an unselected cell";
    EXPECT_EQ(h.pixel(3 * 17 + 8, 3 * 17 + 8), h.highlight()) << "a selected cell";
    // 4 * 17 + 15 = 83 is the last pixel of cell (4, 4) before its grid line at 84.
    EXPECT_EQ(h.pixel(4 * 17 + 15, 4 * 17 + 15), h.highlight()) << "the far corner of the selection";
    EXPECT_EQ(h.pixel(16, 5), silver) << "a vertical line";
    EXPECT_EQ(h.pixel(5, 16), silver) << "a horizontal line";
    EXPECT_EQ(h.pixel(3 * 17 + 16, 3 * 17 + 5), silver) << "a line inside the selection";
    // 24 * 17 + 16 = 424 is the grid line after the last cell, the bottom-right pixel.
    EXPECT_EQ(h.pixel(424, 424), silver) << "the last pixel is the line after cell (24, 24)";
    EXPECT_EQ(h.pixel(3 * 17, 3 * 17), h.highlight()) << "no focus rectangle without focus";

    h.grid->setFocus();
    const QColor fill = h.highlight();
    // Each dot of the focus rectangle inverts every channel of the highlight it sits on.
    const QColor inverse(255 - fill.red(), 255 - fill.green(), 255 - fill.blue());
    // The dotted rectangle starts at the focus end's top-left pixel, which showed plain highlight
    // before the grid had focus.
    const QPoint corner = QPoint(3, 3) * CellPitch;
    EXPECT_EQ(h.pixel(corner.x(), corner.y()), inverse) << "a dot of the focus rectangle";
    EXPECT_EQ(h.pixel(corner.x() + 1, corner.y()), fill) << "the gap between two dots";
    EXPECT_EQ(h.pixel(corner.x() + 8, corner.y() + 8), fill) << "inside the focus rectangle";
    EXPECT_EQ(h.pixel(4 * 17, 4 * 17), fill) << "only the focus end has one";
}

struct CanvasCase {
    const char *name;
    bool transparent;
    bool selected;
    QColor corner; // what shows where the picture has its background colour
};

TEST(CellGridCanvas, MaskedPicturesShowTheCellBehindTheirBackground)
{
    const QColor green(0, 160, 0), red(200, 0, 0);
    Harness probe(false);
    // This window serves only to read the highlight colour the cases expect.
    const QColor highlight = probe.highlight();
    const CanvasCase cases[] = {
        {"masked over a plain cell", true, false, Qt::white},
        {"masked over a selected cell", true, true, highlight},
        {"opaque over a plain cell", false, false, green},
        {"opaque over a selected cell", false, true, green},
    };
    const QImage picture = smiley(green, red);
    for (const CanvasCase &c : cases) {
        SCOPED_TRACE(c.name);
        Harness h(false);
        // Selected cases select only cell (5, 5), where the picture goes; the other cases select
        // (0, 0), leaving (5, 5) plain.
        h.select(c.selected ? QPoint(5, 5) : QPoint(0, 0), c.selected ? QPoint(5, 5) : QPoint(0, 0));
        const QImage shown = c.transparent ? maskedPicture(picture) : picture;
        h.grid->drawPicture(QPoint(5, 5) * CellPitch, shown, c.transparent);
        // (85, 100) is the bottom-left pixel of cell (5, 5), where the picture has its background
        // colour; the centre shows the red face in every case.
        EXPECT_EQ(h.pixel(5 * 17, 5 * 17 + 15), c.corner);
        EXPECT_EQ(h.pixel(5 * 17 + 8, 5 * 17 + 8), red);
    }
}

TEST(CellGridCanvas, MaskedPictureKeysOnTheBottomLeftColour)
{
    QImage picture = smiley(Qt::white, Qt::black);
    // maskedPicture takes its key colour from pixel (0, 15), so after this change the black face
    // becomes transparent and the white edges stay opaque.
    picture.setPixelColor(0, 15, Qt::black); // now black is the background
    const QImage masked = maskedPicture(picture);
    EXPECT_EQ(masked.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(qAlpha(masked.pixel(8, 8)), 0);
    EXPECT_EQ(qAlpha(masked.pixel(0, 15)), 0);
    EXPECT_EQ(masked.pixel(0, 0), qRgb(255, 255, 255));
    // A null picture gives a null result.
    EXPECT_TRUE(maskedPicture(QImage()).isNull());
}

TEST(CellGridCanvas, DrawingIsClippedToTheSurface)
{
    Harness h(false);
    const QImage red = filled(QSize(16, 16), Qt::red);
    // A 16 x 16 picture at (-8, 417) covers columns -8 to 7 and rows 417 to 432; only columns 0 to
    // 7 and rows 417 to 424 land on the canvas.
    h.grid->drawPicture(QPoint(-8, 417), red, false);
    const QImage &canvas = h.grid->canvas();
    EXPECT_EQ(canvas.pixel(0, 424), qRgb(255, 0, 0));
    EXPECT_EQ(canvas.pixel(7, 417), qRgb(255, 0, 0));
    // Canvas pixels nothing was drawn on have alpha 0, which marks where the picture stopped.
    EXPECT_EQ(qAlpha(canvas.pixel(8, 424)), 0);
    EXPECT_EQ(qAlpha(canvas.pixel(0, 416)), 0);
    // Other source formats take the general path with the same result.
    h.grid->drawPicture(QPoint(420, -3), red.convertToFormat(QImage::Format_RGB888), false);
    // At (420, -3), only columns 420 to 424 and rows 0 to 12 land on the canvas.
    EXPECT_EQ(canvas.pixel(424, 0), qRgb(255, 0, 0));
    EXPECT_EQ(canvas.pixel(420, 12), qRgb(255, 0, 0));
    EXPECT_EQ(qAlpha(canvas.pixel(419, 0)), 0);
    EXPECT_EQ(qAlpha(canvas.pixel(420, 13)), 0);
}

// Every channel within one step of the other image's (rounding differs).
bool closeTo(const QImage &a, const QImage &b)
{
    // Loops over a's size, so b must be at least as large.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > 1 || std::abs(qGreen(p) - qGreen(q)) > 1
                || std::abs(qBlue(p) - qBlue(q)) > 1 || std::abs(qAlpha(p) - qAlpha(q)) > 1)
                return false;
        }
    return true;
}

TEST(CellGridCanvas, DrawsAsQPainterWouldForEveryFormatAndAlpha)
{
    // A canvas with opaque, half-covered and empty parts to draw over.
    QImage backdrop(ViewPixels, ViewPixels, QImage::Format_ARGB32_Premultiplied);
    // The backdrop's top-left 60 x 60 pixels are opaque where x is below 30 and half transparent
    // from 30 on; the rest stays transparent.
    backdrop.fill(Qt::transparent);
    for (int x = 0; x < 60; ++x)
        for (int y = 0; y < 60; ++y)
            backdrop.setPixelColor(x, y, QColor(4 * x, 4 * y, 100, x < 30 ? 255 : 128));

    // Alpha (x * 40 + y) % 256 runs through the whole 0..255 range across the picture.
    QImage graded(40, 40, QImage::Format_ARGB32);
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 40; ++y)
            graded.setPixelColor(x, y, QColor(6 * x, 200, 6 * y, (x * 40 + y) % 256));
    const struct {
        const char *name;
        QImage picture;
        bool transparent;
    } cases[] = {
        {"premultiplied, blended", graded.convertToFormat(QImage::Format_ARGB32_Premultiplied), true},
        {"premultiplied, copied", graded.convertToFormat(QImage::Format_ARGB32_Premultiplied), false},
        {"RGB32, copied", graded.convertToFormat(QImage::Format_RGB32), false},
        {"ARGB32, blended", graded, true},
        {"RGB888, copied", graded.convertToFormat(QImage::Format_RGB888), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // This grid is never shown, so drawing on its canvas is checked without a window.
        CellGrid grid;
        // The backdrop is copied in first, and the picture at (25, 25) reaches to 64, so it
        // crosses opaque, half-covered and empty canvas.
        grid.drawPicture({0, 0}, backdrop, false);
        grid.drawPicture({25, 25}, c.picture, c.transparent);

        QImage expected = backdrop;
        QPainter painter(&expected);
        // An opaque draw is a copy, which CompositionMode_Source matches; a transparent draw
        // matches QPainter's default source-over blend.
        if (!c.transparent)
            painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPoint(25, 25), c.picture);
        painter.end();
        EXPECT_TRUE(closeTo(grid.canvas(), expected));
    }
}

// Records the regions Qt asks the grid to paint.
struct PaintSpy : QObject {
    QList<QRegion> regions;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            regions << static_cast<QPaintEvent *>(event)->region();
        // Returning false lets the paint event go on to the grid.
        return false;
    }
};

TEST(CellGridCanvas, OnlyTheDrawnAreaIsRepaintedAndANoOpDrawRepaintsNothing)
{
    Harness h(false);
    PaintSpy spy;
    h.grid->installEventFilter(&spy);
    const QImage red = filled(QSize(16, 16), Qt::red);
    // Whatever showing the window left to paint comes before this draw's paint.
    h.grid->drawPicture(QPoint(200, 200), red, false);
    // Waits for a paint that covers this draw, so the records that follow start after every paint
    // still pending.
    QTRY_VERIFY(!spy.regions.isEmpty() && spy.regions.last().contains(QRect(200, 200, 16, 16)));
    spy.regions.clear();

    // (500, 10) lies right of the canvas, (-16, 10) covers only columns -16 to -1, and a null
    // picture has nothing to draw; none of these may ask for a paint.
    h.grid->drawPicture(QPoint(500, 10), red, false);
    h.grid->drawPicture(QPoint(-16, 10), red, false);
    h.grid->drawPicture(QPoint(10, 10), QImage(), false);
    h.grid->drawPicture(QPoint(100, 100), red, false);
    QTRY_VERIFY(!spy.regions.isEmpty());
    EXPECT_EQ(spy.regions, QList<QRegion>{QRegion(100, 100, 16, 16)}) << "the no-op draws asked for nothing";

    // Draws before one paint share it, within their bounding rectangle.
    spy.regions.clear();
    h.grid->drawPicture(QPoint(0, 0), red, false);
    h.grid->drawPicture(QPoint(50, 30), red, false);
    QTRY_VERIFY(!spy.regions.isEmpty());
    ASSERT_EQ(spy.regions.size(), 1);
    EXPECT_TRUE(spy.regions[0].contains(QRect(0, 0, 16, 16)));
    EXPECT_TRUE(spy.regions[0].contains(QRect(50, 30, 16, 16)));
    // The bounding rectangle runs from (0, 0) to the far corner of the second draw, 50 + 16 by 30
    // + 16, so 66 x 46.
    EXPECT_EQ(spy.regions[0].boundingRect(), QRect(0, 0, 66, 46));
}

// --- The control's own repaints clear the canvas ---

struct ClearCase {
    const char *name;
    bool focused;
    QPoint pointerEnd, focusEnd;
    std::function<void(Harness &)> act;
    // Cells whose canvas pixels must be cleared, and must be reported cleared, after the action.
    Cells cleared;
};

TEST(CellGridCanvas, TheControlsOwnRepaintsClearExactlyTheCellsWhoseLookChanged)
{
    const auto key = [](Qt::Key k, Qt::KeyboardModifiers m = {}) {
        return [=](Harness &h) { QTest::keyClick(h.grid, k, m); };
    };
    const auto select = [](QPoint cell) { return [=](Harness &h) { h.grid->selectCell(cell); }; };
    // The drag from (2, 2) to (4, 3) grows the selection to six cells but clears only five, since
    // (2, 2) was already selected and its look did not change. In the focused Shift+Right case,
    // column 5 gains the selection in rows 2 to 4, and (4, 4) loses the focus rectangle to (5, 4).
    const ClearCase cases[] = {
        {"one cell to another", false, {2, 2}, {2, 2}, select({5, 6}), {{2, 2}, {5, 6}}},
        {"the same cell again", false, {2, 2}, {2, 2}, select({2, 2}), {}},
        {"drag grows the rectangle", true, {2, 2}, {2, 2},
         [](Harness &h) {
             QTest::mousePress(h.grid, Qt::LeftButton, {}, centre(2, 2));
             QTest::mouseMove(h.grid, centre(4, 3));
         },
         {{3, 2}, {4, 2}, {2, 3}, {3, 3}, {4, 3}}},
        {"shift up shrinks it, unfocused", false, {2, 2}, {5, 5}, key(Qt::Key_Up, Qt::ShiftModifier),
         block(cells({2, 5}, {5, 5}))},
        {"shift right, focused: the old focus end loses its focus rectangle", true, {2, 2}, {4, 4},
         key(Qt::Key_Right, Qt::ShiftModifier), join(block(cells({5, 2}, {5, 4})), {{4, 4}})},
        {"right click", true, {2, 2}, {4, 4},
         [](Harness &h) { QTest::mouseClick(h.grid, Qt::RightButton, {}, centre(9, 9)); }, {}},
        {"focus out", true, {2, 2}, {4, 4}, [](Harness &h) { h.other->setFocus(); }, {{4, 4}}},
        {"focus in", false, {2, 2}, {4, 4}, [](Harness &h) { h.grid->setFocus(); }, {{4, 4}}},
        {"exposure repaints without clearing", false, {2, 2}, {4, 4},
         [](Harness &h) {
             h.grid->hide();
             h.grid->show();
             h.grid->repaint();
         },
         {}},
        {"repaint all", false, {2, 2}, {4, 4}, [](Harness &h) { h.grid->repaintAll(); },
         block(cells({0, 0}, {24, 24}))},
    };
    // An opaque red canvas over every cell, so a pixel of value 0, transparent black, can only
    // come from a clear after this draw.
    const QImage red = filled(QSize(ViewPixels, ViewPixels), Qt::red);
    for (const ClearCase &c : cases) {
        SCOPED_TRACE(c.name);
        Harness h(c.focused);
        h.select(c.pointerEnd, c.focusEnd);
        h.grid->drawPicture({0, 0}, red, false);
        c.act(h);

        Cells reported;
        for (const QRect &r : h.cleared)
            for (const auto &cell : block(r))
                EXPECT_TRUE(reported.insert(cell).second) << "reported twice";
        EXPECT_EQ(reported, c.cleared);

        const QImage &canvas = h.grid->canvas();
        for (int col = 0; col < ViewCells; ++col) {
            for (int row = 0; row < ViewCells; ++row) {
                const bool expectClear = c.cleared.count({col, row}) > 0;
                // A listed cell must have every pixel of its area cleared; any other cell must
                // have none cleared.
                const QRect area = CellGrid::cellArea(QRect(col, row, 1, 1));
                int clearPixels = 0;
                for (int y = area.top(); y <= area.bottom(); ++y)
                    for (int x = area.left(); x <= area.right(); ++x)
                        clearPixels += canvas.pixel(x, y) == 0;
                EXPECT_EQ(clearPixels, expectClear ? area.width() * area.height() : 0)
                    << "cell " << col << ", " << row;
            }
        }
    }
}

TEST(CellGridCanvas, ExposureShowsTheCanvasAgain)
{
    Harness h(false);
    // The picture is drawn opaque at the top-left pixel of cell (10, 10).
    h.grid->drawPicture(QPoint(10, 10) * CellPitch, smiley(Qt::green, Qt::red), false);
    h.grid->hide();
    h.grid->show();
    // Hiding and showing the grid repaints it, and the canvas is shown over the cells again: red
    // face at the centre, green background at the cell's top-left pixel.
    QTRY_COMPARE(h.pixel(10 * 17 + 8, 10 * 17 + 8), QColor(Qt::red));
    EXPECT_EQ(h.pixel(10 * 17, 10 * 17), QColor(Qt::green));
}
