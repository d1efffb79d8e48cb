// The canvas without the main window: only the cells a change touches are repainted,
// the pointer maps to grid cells at any zoom and scroll, the wheel zooms about the
// pointer and scrolls, the middle button pans, a drag outside scrolls, the cells show
// their pictures or mean colours, nothing runs while idle, and its window's status bar,
// shortcuts and settings.
#include "edit/DrawingEditor.h"
#include "view/CanvasView.h"
#include "view/CanvasWindow.h"
#include "view/OverviewWidget.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPaintEvent>
#include <QScrollBar>
#include <QSettings>
#include <QStatusBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

// Colours as the viewport shows them in RGB32 grabs.
constexpr QRgb White = 0xffffffff;
constexpr QRgb Blue = 0xff0000ff;
constexpr QRgb Green = 0xff00ff00;

// Gathers what the viewport paints.
struct PaintLog : QObject {
    int paints = 0;
    QRegion painted;
    void reset()
    {
        paints = 0;
        painted = QRegion();
    }
    // Returns false, so every paint still reaches the viewport; the log only watches.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            // Regions add up, so a change painted over several events is compared as their union.
            painted += static_cast<QPaintEvent *>(event)->region();
        }
        return false;
    }
};

// Left half the key colour (the bottom-left pixel's), right half blue: shown, the left
// half is white.
QImage halfKey()
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Blue);
    // Columns 0 to 7 include the bottom-left pixel (0, 15), which makes green the key colour.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
            image.setPixel(x, y, Green);
    return image;
}

struct ShownCanvas : testing::Test {
    DrawingEditor editor;
    TSmileyPalette palette;
    // Declared after editor and palette, so those are built first, since members are constructed
    // in the order they are declared.
    CanvasView view{editor.unrecordedGrid(), palette};
    PaintLog log;

    // Shown 600 x 400 at a zoom, scrolled, every paint so far done; without a frame the
    // viewport is the whole view.
    void show(int percent, QPoint scrolled = {}, QFrame::Shape frame = QFrame::NoFrame)
    {
        view.setFrameShape(frame);
        view.resize(600, 400);
        view.setZoomPercent(percent);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        view.horizontalScrollBar()->setValue(scrolled.x());
        view.verticalScrollBar()->setValue(scrolled.y());
        // The filter goes in only now, so the first showing's paints are not logged; settle then
        // drops any that are still queued.
        view.viewport()->installEventFilter(&log);
        settle();
    }
    void settle()
    {
        // 30 ms and pending events let queued repaints land before the log is cleared.
        QTest::qWait(30);
        QApplication::processEvents();
        log.reset();
    }
    // The region painted once a change's paint arrived (none within a moment: empty).
    QRegion paintedAfter(const std::function<void()> &change)
    {
        log.reset();
        change();
        (void)QTest::qWaitFor([&] { return log.paints > 0; }, 300);
        // The wait above for a first paint, up to 300 ms, ignores its result, as no paint is
        // itself an answer. The events run here then gather further paints of the same change.
        QApplication::processEvents();
        return log.painted;
    }
    // The viewport pixels of these grid cells: the region a repaint of just those cells covers.
    QRegion cells(QRect gridCells) const { return QRegion(view.viewportRectOf(gridCells)); }
    QImage shown() { return view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

void wheel(QWidget *viewport, QPoint pixel, QPoint angle, Qt::KeyboardModifiers modifiers)
{
    // No pixel delta, and an angle in eighths of a degree, where 120 is one wheel notch.
    QWheelEvent event(pixel, viewport->mapToGlobal(pixel), QPoint(), angle, Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    // Sent directly, so the viewport handles it before the call returns and the checks can follow
    // at once.
    QApplication::sendEvent(viewport, &event);
}

} // namespace

TEST_F(ShownCanvas, AChangeRepaintsOnlyTheCellsWhoseLookChanged)
{
    ASSERT_NO_FATAL_FAILURE(show(100));
    // Exactly the cell's region must be painted: any larger or smaller region fails the
    // comparison.
    EXPECT_EQ(paintedAfter([&] { editor.paint({{3, 2}}, 5); }), cells({3, 2, 1, 1})) << "a stamp";
    EXPECT_EQ(paintedAfter([&] { editor.paint({{3, 2}}, EmptyCell); }), cells({3, 2, 1, 1})) << "emptied";
    EXPECT_EQ(paintedAfter([&] { editor.undo(); }), cells({3, 2, 1, 1})) << "an undo";
    EXPECT_EQ(paintedAfter([&] { view.markCells({{5, 5}, {6, 5}}); }), cells({5, 5, 2, 1}));
    // Marking (6, 5) alone unmarks (5, 5); (6, 5), marked both times, does not change its look and
    // is not repainted.
    EXPECT_EQ(paintedAfter([&] { view.markCells({{6, 5}}); }), cells({5, 5, 1, 1})) << "only the unmarked one";
    // A 4 x 3 selection from (10, 10) has one inner row, cells (11, 11) and (12, 11), which the
    // outline does not touch.
    EXPECT_EQ(paintedAfter([&] { view.setSelection({10, 10, 4, 3}); }),
              cells({10, 10, 4, 3}).subtracted(cells({11, 11, 2, 1})))
        << "the outline's cells, not the inside";
    EXPECT_EQ(paintedAfter([&] { view.setViewFrame({0, 0, 2, 2}); }), cells({0, 0, 2, 2}));
    // A row mark spans all 100 columns, but only the part inside the viewport is painted.
    EXPECT_EQ(paintedAfter([&] { view.markRow(7); }), cells({0, 7, 100, 1}) & view.viewport()->rect());

    // Scrolled away from cell (3, 2), a change of it repaints nothing.
    view.horizontalScrollBar()->setValue(800);
    settle();
    // At 100 % cells are 17 pixels apart, so 800 pixels of scroll put column 47 at the left edge.
    // Column 3 is then out of view and column 50 within it.
    EXPECT_TRUE(paintedAfter([&] { editor.paint({{3, 2}}, 6); }).isEmpty());
    EXPECT_EQ(paintedAfter([&] { editor.paint({{50, 2}}, 6); }), cells({50, 2, 1, 1}));
}

TEST_F(ShownCanvas, MouseEventsMapToGridCellsAtEachZoomAndScroll)
{
    QSignalSpy pressed(&view, &CanvasView::mousePressed);
    QSignalSpy moved(&view, &CanvasView::pointerMoved);
    QSignalSpy released(&view, &CanvasView::mouseReleased);
    struct Case {
        int percent;
        QPoint scrolled, press, pressCell, hover, hoverCell;
    };
    // Worked at 300 %: the press (10, 10) scrolled by (1000, 500) is pixel (1010, 510), and 1010 /
    // 49 = 20, 510 / 49 = 10. The hover (250, 380) gives 1250 / 49 = 25 and 880 / 49 = 17.
    const Case cases[] = {
        // 17-pixel pitch: pixel 16 is cell 0's line.
        {100, {0, 0}, {16, 40}, {0, 2}, {17, 33}, {1, 1}},
        // 49-pixel pitch from (1000, 500) on.
        {300, {1000, 500}, {10, 10}, {20, 10}, {250, 380}, {25, 17}},
        // The 400-pixel drawing centred in 600 x 400: it starts at x = 100. A press past
        // its edge names the edge cell, a move past it a cell outside.
        {25, {0, 0}, {99, 5}, {0, 1}, {502, 399}, {100, 99}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.percent);
        ASSERT_NO_FATAL_FAILURE(show(c.percent, c.scrolled));
        ASSERT_EQ(view.zoomPercent(), c.percent);
        pressed.clear();
        moved.clear();
        released.clear();
        QWidget *viewport = view.viewport();
        // Right button with Shift, so the button and the modifiers carried by the signal are
        // checked as well as the cell.
        QTest::mousePress(viewport, Qt::RightButton, Qt::ShiftModifier, c.press);
        ASSERT_EQ(pressed.count(), 1);
        EXPECT_EQ(pressed.at(0).at(0).value<Qt::MouseButton>(), Qt::RightButton);
        EXPECT_EQ(pressed.at(0).at(1).toPoint(), c.pressCell);
        EXPECT_EQ(pressed.at(0).at(2).value<Qt::KeyboardModifiers>(), Qt::ShiftModifier);
        QTest::mouseRelease(viewport, Qt::RightButton, {}, c.press);
        ASSERT_EQ(released.count(), 1);
        EXPECT_EQ(released.at(0).at(1).toPoint(), c.pressCell);
        QTest::mouseMove(viewport, c.hover);
        ASSERT_EQ(moved.count(), 1);
        EXPECT_EQ(moved.at(0).at(0).toPoint(), c.hoverCell);
        // One pixel to the right stays in the same cell in each case, for example 18 / 17 = 1 at
        // 100 %, so no second pointerMoved may come.
        QTest::mouseMove(viewport, c.hover + QPoint(1, 0));
        EXPECT_EQ(moved.count(), 1) << "the same cell is not reported again";
    }
}

TEST_F(ShownCanvas, CtrlWheelZoomsAboutThePointerAndTheWheelScrolls)
{
    ASSERT_NO_FATAL_FAILURE(show(100, {500, 400}));
    QSignalSpy zoomed(&view, &CanvasView::zoomChanged);
    const QPoint pointer(213, 171);
    const QPoint cell = view.cellAt(pointer);
    // Where in the cell the pointer is, as a fraction: it stays within a pixel.
    const auto within = [&] {
        // The pointer's place in content cells: at a pitch of 17, a pointer 40 pixels past the
        // origin is at 2.35, 0.35 into cell 2.
        const QPointF inCell = QPointF(pointer - view.contentOrigin()) / view.cellGeometry().pitch();
        return inCell - QPointF(cell);
    };
    const QPointF before = within();
    // Two notches up to 300 %, one more at 300 % where there is no step above, then down to 50 %.
    // A notch goes up whenever the target is at or above the current zoom.
    for (const int percent : {200, 300, 300, 200, 100, 50}) {
        SCOPED_TRACE(percent);
        wheel(view.viewport(), pointer, {0, percent >= view.zoomPercent() ? 120 : -120}, Qt::ControlModifier);
        EXPECT_EQ(view.zoomPercent(), percent);
        EXPECT_EQ(view.cellAt(pointer), cell) << "the cell under the pointer stays";
        // A tolerance of one pixel, as a fraction of the new pitch, because scrolling moves in
        // whole pixels.
        EXPECT_NEAR(within().x(), before.x(), 1.0 / view.cellGeometry().pitch());
        EXPECT_NEAR(within().y(), before.y(), 1.0 / view.cellGeometry().pitch());
    }
    // Six notches give five changes, because the third, already at 300 %, changes nothing.
    EXPECT_EQ(zoomed.count(), 5) << "once a step, and not at the last step";
    // A zoom by the wheel leaves the fitted mode.
    EXPECT_FALSE(view.fitsWindow());

    // 50 %: a 9-pixel pitch; a notch moves three cells.
    const int h = view.horizontalScrollBar()->value(), v = view.verticalScrollBar()->value();
    // A notch down scrolls down by three cells of 9 pixels, 27 in all, and leaves the horizontal
    // position alone.
    wheel(view.viewport(), pointer, {0, -120}, Qt::NoModifier);
    EXPECT_EQ(view.verticalScrollBar()->value(), v + 27);
    EXPECT_EQ(view.horizontalScrollBar()->value(), h);
    // Shift turns the notch sideways: a notch up scrolls left by 27, and the vertical position
    // keeps its earlier move.
    wheel(view.viewport(), pointer, {0, 120}, Qt::ShiftModifier);
    EXPECT_EQ(view.horizontalScrollBar()->value(), h - 27) << "Shift scrolls sideways";
    EXPECT_EQ(view.verticalScrollBar()->value(), v + 27);
}

// From the fitted zoom, whichever way the window is longer, the cell under the pointer
// stays under it: the drawing, smaller than the window along an axis, moves within it.
TEST_F(ShownCanvas, CtrlWheelFromTheFittedZoomKeepsTheCellUnderThePointer)
{
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // Tall, wide and square windows, so the drawing is centred along one axis, the other, or
    // neither.
    for (const QSize size : {QSize(650, 1000), QSize(1000, 650), QSize(690, 690)}) {
        SCOPED_TRACE(size.width());
        view.resize(size);
        view.fitToWindow();
        QApplication::processEvents();
        // Below 8 pixels a cell has no line, so 100 cells of 6 pixels take 600 pixels, which fit
        // the short side of each size, while 7-pixel cells would need 700.
        ASSERT_EQ(view.zoomPercent(), 38); // 6-pixel cells
        for (const QPoint cell : {QPoint(47, 35), QPoint(10, 80)}) {
            // Refits for each cell, because the previous cell's notches left the view at 100 %.
            view.fitToWindow();
            QApplication::processEvents();
            const QPoint pointer = view.viewportRectOf(QRect(cell, QSize(1, 1))).center();
            for (const int percent : {50, 100}) {
                wheel(view.viewport(), pointer, {0, 120}, Qt::ControlModifier);
                QApplication::processEvents(); // the scroll bars come
                ASSERT_EQ(view.zoomPercent(), percent);
                EXPECT_EQ(view.cellAt(pointer), cell) << percent;
            }
        }
    }
}

TEST_F(ShownCanvas, AMiddleDragPansWithoutTellingTheTools)
{
    ASSERT_NO_FATAL_FAILURE(show(200, {600, 700}));
    QSignalSpy pressed(&view, &CanvasView::mousePressed);
    QSignalSpy moved(&view, &CanvasView::pointerMoved);
    QWidget *viewport = view.viewport();
    QTest::mousePress(viewport, Qt::MiddleButton, {}, {300, 200});
    // Moving the pointer by (-50, -30) from the press scrolls by (+50, +30), from (600, 700) to
    // (650, 730), so the drawing follows the pointer.
    QTest::mouseMove(viewport, {250, 170});
    EXPECT_EQ(view.horizontalScrollBar()->value(), 650);
    EXPECT_EQ(view.verticalScrollBar()->value(), 730);
    // The offset is taken from the press, not from the last move: (+20, +60) from (300, 200) gives
    // (580, 640).
    QTest::mouseMove(viewport, {320, 260});
    EXPECT_EQ(view.horizontalScrollBar()->value(), 580);
    EXPECT_EQ(view.verticalScrollBar()->value(), 640);
    QTest::mouseRelease(viewport, Qt::MiddleButton, {}, {320, 260});
    // Neither signal fired, so the tools never learn of the pan.
    EXPECT_EQ(pressed.count(), 0);
    EXPECT_EQ(moved.count(), 0);
}

TEST_F(ShownCanvas, ADragLeavingTheViewportScrollsItUntilItEnds)
{
    ASSERT_NO_FATAL_FAILURE(show(100));
    QSignalSpy moved(&view, &CanvasView::pointerMoved);
    QSignalSpy released(&view, &CanvasView::mouseReleased);
    QWidget *viewport = view.viewport();
    const int right = viewport->width();
    QTest::mousePress(viewport, Qt::LeftButton, {}, {100, 100});
    // Five pixels inside the right edge is still inside the viewport, so nothing scrolls.
    QTest::mouseMove(viewport, {right - 5, 100});
    EXPECT_FALSE(view.autoScrolling()) << "inside, nothing scrolls";
    // Right of and above the viewport: the view scrolls right, while scrolling up is blocked at
    // the top.
    QTest::mouseMove(viewport, {right + 40, -30});
    EXPECT_TRUE(view.autoScrolling());
    // Waits until the view has scrolled at least three 17-pixel cells.
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.horizontalScrollBar()->value() >= 3 * 17; }, 3000));
    EXPECT_EQ(view.verticalScrollBar()->value(), 0) << "already at the top";
    const QPoint last = moved.last().at(0).toPoint();
    EXPECT_EQ(last, view.cellAt({right + 40, 0})) << "the cell under the pointer, clamped into the grid";
    EXPECT_EQ(last.y(), 0);

    QTest::mouseMove(viewport, {right - 5, 100});
    EXPECT_FALSE(view.autoScrolling()) << "back inside";
    // Left of the viewport, with the horizontal position past 0, so there is room to scroll back.
    QTest::mouseMove(viewport, {-10, 100});
    EXPECT_TRUE(view.autoScrolling());
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, {-10, 100});
    EXPECT_FALSE(view.autoScrolling()) << "the drag ended";
    EXPECT_FALSE(view.dragging());
    ASSERT_EQ(released.count(), 1);
    // The release names the cell under the pointer. With no vertical scroll its row is 100 / 17 =
    // 5.
    EXPECT_EQ(released.at(0).at(1).toPoint().y(), 100 / 17);
    const int h = view.horizontalScrollBar()->value();
    // After 100 ms the position must not have moved, since the release stopped the auto-scroll.
    QTest::qWait(100);
    EXPECT_EQ(view.horizontalScrollBar()->value(), h);
}

TEST_F(ShownCanvas, ACellShowsItsPictureAt100AndLargerAndItsMeanColourWhenSmall)
{
    // Picture 1 shows white on its left half and blue on its right.
    palette.SetPicture(1, halfKey());
    QImage large(32, 32, QImage::Format_RGB32); // red, its key colour black
    large.fill(qRgb(255, 0, 0));
    large.setPixel(0, 31, qRgb(0, 0, 0));
    palette.SetPicture(2, large);
    editor.paint({{4, 3}}, 1);
    editor.paint({{6, 3}}, 2);
    for (const int percent : {100, 200, 300}) {
        SCOPED_TRACE(percent);
        ASSERT_NO_FATAL_FAILURE(show(percent));
        // At scale 1, 2 and 3 the cell side is 16, 32 and 48, so the 16-pixel picture fills the
        // cell at each zoom.
        const int scale = percent / 100;
        const QImage image = shown();
        const QPoint at = view.viewportRectOf({4, 3, 1, 1}).topLeft();
        // The key-coloured left half shows white, and the right half shows blue.
        for (int y = 0; y < 16 * scale; ++y)
            for (int x = 0; x < 16 * scale; ++x)
                ASSERT_EQ(image.pixel(at + QPoint(x, y)), x < 8 * scale ? White : Blue) << x << "," << y;
        // Pixel 16 * scale along the row is just past the picture, on the cell's line, grey (192,
        // 192, 192).
        EXPECT_EQ(image.pixel(at + QPoint(16 * scale, 3)), qRgb(192, 192, 192)) << "the line";
        const QRect next = view.viewportRectOf({7, 3, 1, 1});
        // The 32 x 32 picture sits in cell (6, 3). At every zoom the top-left of cell (7, 3) must
        // keep the white of an empty cell.
        EXPECT_EQ(image.pixel(next.topLeft()), White) << "a larger picture stays in its cell";
        // Inside cell (6, 3) the large picture's red shows. Its black bottom-left pixel made black
        // the key, so red is not turned white.
        EXPECT_EQ(image.pixel(view.viewportRectOf({6, 3, 1, 1}).topLeft() + QPoint(1, 1)), qRgb(255, 0, 0));
    }

    ASSERT_NO_FATAL_FAILURE(show(25));
    const QImage image = shown();
    const QRect cell = view.viewportRectOf({4, 3, 1, 1});
    // Averaged as shown, half white from the key and half blue give 127.5 and 127.5, rounded to
    // 128, and 255.
    const QRgb mean = meanColourOf(palette.Picture(1));
    EXPECT_EQ(mean, qRgb(128, 128, 255));
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            EXPECT_EQ(image.pixel(x, y), mean) << "no line below 8 pixels";
    // At 25 % a cell is 4 pixels, so 4 pixels right is the next cell, (5, 3), which is empty.
    EXPECT_EQ(image.pixel(cell.topLeft() + QPoint(4, 0)), White) << "the empty cell beside it";
}

// On screen the drawing is written straight into the window's pixels; a grab paints it
// through an image of its own. Both show the same, whole or after a one-cell repaint.
TEST_F(ShownCanvas, TheScreenShowsWhatAGrabShowsAtEveryZoom)
{
    palette.SetPicture(1, halfKey());
    // Every third cell gets a value from 0 to SmileyCount + 1, so values past the smileys are
    // drawn too.
    for (int i = 0; i < GridCells; i += 3)
        editor.unrecordedGrid().fill({cellAt(i), QSize(1, 1)}, (i / 3) % (SmileyCount + 2));
    view.setSelection({20, 20, 5, 4});
    view.markCells({{21, 21}, {30, 30}});
    view.markRow(22);
    view.setViewFrame({18, 18, 25, 25});
    // Reads the window's pixels on screen where the viewport lies within the view; the frame moves
    // that place off (0, 0).
    const auto onScreen = [&] {
        const QPoint at = view.viewport()->mapTo(&view, QPoint(0, 0));
        return view.screen()
            ->grabWindow(view.winId(), at.x(), at.y(), view.viewport()->width(), view.viewport()->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    // The steps' sides, and fitted ones between them (with a picture or a mean colour).
    for (const int side : {4, 8, 16, 32, 48, 3, 7, 12, 20}) {
        SCOPED_TRACE(side);
        // With a Box frame the viewport is offset inside the view, so drawing to the screen at the
        // wrong offset shows as a mismatch.
        ASSERT_NO_FATAL_FAILURE(show(100, {}, QFrame::Box));
        ASSERT_NE(view.viewport()->pos(), QPoint(0, 0)) << "the viewport lies inside the frame";
        // Takes a cell side directly, so the fitted sides between the steps (3, 7, 12, 20) are
        // tested as well.
        view.zoomAbout(side, {0, 0});
        view.horizontalScrollBar()->setValue(300);
        view.verticalScrollBar()->setValue(350);
        // The selection's dashes move meanwhile: the screen is compared once it has
        // caught up with the dashes' last step.
        const auto caughtUp = [&] {
            settle();
            return onScreen() == shown();
        };
        ASSERT_TRUE(QTest::qWaitFor(caughtUp, 2000));
        // Only the cell under viewport pixel (200, 150) is repainted, so a partial repaint on
        // screen must match a full grab.
        editor.paint({view.cellAt({200, 150})}, 1);
        ASSERT_TRUE(QTest::qWaitFor(caughtUp, 2000)) << "after a one-cell repaint";
    }
}

TEST_F(ShownCanvas, NothingRunsOrPaintsWhileIdle)
{
    // Every seventh cell gets a value, so the view has pictures it could keep redrawing.
    for (int i = 0; i < GridCells; i += 7)
        editor.unrecordedGrid().fill({cellAt(i), QSize(1, 1)}, i % SmileyCount);
    ASSERT_NO_FATAL_FAILURE(show(100, {300, 300}));
    const auto idleFor100ms = [&] {
        log.reset();
        QTest::qWait(100);
        return log.paints;
    };
    const auto timersRunning = [&] {
        int running = 0;
        // Counts the view's child timers that are active.
        for (const QTimer *timer : view.findChildren<QTimer *>())
            running += timer->isActive();
        return running;
    };
    ASSERT_FALSE(view.findChildren<QTimer *>().isEmpty()) << "the auto-scroll's timer is counted";
    EXPECT_EQ(idleFor100ms(), 0);
    EXPECT_EQ(timersRunning(), 0);
    editor.paint({{30, 30}}, 3);
    // A change must be painted within 2 s. After that, no paint and no running timer may follow.
    EXPECT_TRUE(QTest::qWaitFor([&] { return log.paints > 0; }, 2000));
    EXPECT_EQ(idleFor100ms(), 0);
    EXPECT_EQ(timersRunning(), 0);
}

TEST(CanvasWindow, ShowsZoomAndCellTakesItsShortcutsAndKeepsItsPlaceAndZoom)
{
    TProjectGrid grid;
    TSmileyPalette palette;
    // Removing the canvas group first means the window starts with no remembered size or zoom.
    QSettings().remove(QStringLiteral("canvas"));
    QAction undo(QStringLiteral("undo"));
    undo.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    QSignalSpy undone(&undo, &QAction::triggered);
    {
        CanvasWindow window(grid, palette);
        // Added to the canvas window, undo's Ctrl+Z must fire from the canvas view.
        window.addActions({&undo});
        EXPECT_EQ(window.objectName(), "frmCanvas");
        EXPECT_EQ(window.windowTitle(), "Холст");
        auto *zoom = window.findChild<QLabel *>(QStringLiteral("lblZoom"));
        auto *cell = window.findChild<QLabel *>(QStringLiteral("lblCanvasCell"));
        ASSERT_TRUE(zoom && cell);
        CanvasView &view = window.view();
        EXPECT_EQ(view.objectName(), "Canvas");
        window.resize(900, 700);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        EXPECT_TRUE(view.fitsWindow());
        EXPECT_EQ(zoom->text(), QStringLiteral("%1 %").arg(view.zoomPercent()));

        // Ctrl+= steps up as Ctrl++ does. From the fitted zoom, below 50 % in this window, it
        // reaches 50 %.
        QTest::keyClick(view.viewport(), Qt::Key_Equal, Qt::ControlModifier);
        EXPECT_EQ(zoom->text(), "50 %");
        QTest::keyClick(view.viewport(), Qt::Key_Plus, Qt::ControlModifier);
        EXPECT_EQ(zoom->text(), "100 %");
        QTest::keyClick(view.viewport(), Qt::Key_Minus, Qt::ControlModifier);
        EXPECT_EQ(zoom->text(), "50 %");
        QTest::keyClick(view.viewport(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(undone.count(), 1) << "an added action's shortcut works in the canvas window";

        const QPoint origin = view.contentOrigin(); // 50 %: 9 pixels a cell
        // 3 and 8 pixels into cell (12, 40) at 9 pixels a cell: 111 / 9 = 12 and 368 / 9 = 40.
        QTest::mouseMove(view.viewport(), origin + QPoint(12 * 9 + 3, 40 * 9 + 8));
        EXPECT_EQ(cell->text(), "12, 40");
        QTest::keyClick(view.viewport(), Qt::Key_Minus, Qt::ControlModifier);
        ASSERT_EQ(zoom->text(), "25 %");
        QApplication::processEvents(); // the scroll bars go, and the viewport grows
        const QPoint centred = view.contentOrigin(); // the 400-pixel drawing in the middle
        ASSERT_GT(centred.x(), 0);
        // At 25 % cells are 4 pixels with no line, so x = 396 is column 99 and y = 5 is row 1.
        QTest::mouseMove(view.viewport(), centred + QPoint(99 * 4, 5));
        EXPECT_EQ(cell->text(), "99, 1");
        // x = 400 is past column 99, the last, so the field is emptied.
        QTest::mouseMove(view.viewport(), centred + QPoint(100 * 4, 5));
        EXPECT_EQ(cell->text(), "") << "past the drawing's edge";
        QTest::mouseMove(view.viewport(), centred + QPoint(0, 5));
        EXPECT_EQ(cell->text(), "0, 1");
        // One pixel left of the drawing on row 1, so the pointer is outside again.
        QTest::mouseMove(view.viewport(), centred - QPoint(1, -5));
        EXPECT_EQ(cell->text(), "");
        QTest::mouseMove(view.viewport(), centred + QPoint(0, 5));
        ASSERT_EQ(cell->text(), "0, 1");
        QSignalSpy left(&view, &CanvasView::pointerLeft);
        // Moving onto the status bar leaves the viewport, which emits pointerLeft once and clears
        // the cell field.
        QTest::mouseMove(window.statusBar(), {5, 5});
        EXPECT_EQ(left.count(), 1);
        EXPECT_EQ(cell->text(), "") << "the pointer left the canvas";
        window.resize(700, 650);
        // Saves 700 x 650 at 25 %. The Ctrl+0 fit after it is never saved, so it must not come
        // back.
        window.saveSettings();
        QTest::keyClick(view.viewport(), Qt::Key_0, Qt::ControlModifier);
        EXPECT_TRUE(view.fitsWindow());
    }
    // A new window over the same grid restores the saved size and zoom.
    CanvasWindow again(grid, palette);
    again.restoreSettings();
    EXPECT_EQ(again.size(), QSize(700, 650));
    EXPECT_EQ(again.view().zoomPercent(), 25);
    EXPECT_FALSE(again.view().fitsWindow());
    // A stored zoom of 0 restores as the fitted zoom.
    QSettings().setValue(QStringLiteral("canvas/zoom"), 0);
    again.restoreSettings();
    EXPECT_TRUE(again.view().fitsWindow());
}
