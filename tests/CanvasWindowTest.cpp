// The canvas window in the real program, with real mouse and key events: opened by
// Ctrl+K and fitted by Ctrl+0, the tools drawing far past the main view's 25 x 25 as the
// same gestures do in grid cells through the editor, one Ctrl+Z a gesture, and the
// window open again, in its place and zoom, at the next start.
#include "support/ConfFolder.h"
#include "support/WindowInFolder.h"
#include "tools/CellShapes.h"
#include "view/CanvasView.h"
#include "view/CanvasWindow.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTimer>
#include <QScreen>
#include <QTest>

#include <cstdlib>

namespace {

struct CanvasInTheWindow : WindowInFolder {
    CanvasWindow *canvas = nullptr;
    QRect openedAt; // where the canvas stood when it opened

    void open()
    {
        press(Qt::Key_K);
        canvas = h.window.findChild<CanvasWindow *>(QStringLiteral("frmCanvas"));
        ASSERT_NE(canvas, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(canvas));
        openedAt = canvas->frameGeometry();
        canvas->resize(900, 700);
        canvas->activateWindow();
        QTest::qWait(20);
    }
    QWidget *viewport() const { return canvas->view().viewport(); }
    QPoint at(QPoint cell) const { return canvas->view().viewportRectOf(QRect(cell, QSize(1, 1))).center(); }
    void key(int key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(&canvas->view(), Qt::Key(key), modifiers); }
    // Press on the first cell, move over the others, release on the last.
    void gesture(const std::vector<QPoint> &cells, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(viewport(), button, {}, at(cells.front()));
        for (const QPoint cell : cells)
            QTest::mouseMove(viewport(), at(cell));
        QTest::mouseRelease(viewport(), button, {}, at(cells.back()));
    }
    // The grid cells that differ from before.
    static std::vector<QPoint> changed(const TProjectGrid::Cells &before, const TProjectGrid &grid)
    {
        std::vector<QPoint> cells;
        for (int i = 0; i < GridCells; ++i)
            if (before[size_t(i)] != grid.cells()[size_t(i)])
                cells.push_back(cellAt(i));
        return cells;
    }
};

} // namespace

TEST_F(CanvasInTheWindow, CtrlKOpensItCtrl0FitsItAndItsGesturesAreTheToolsInGridCells)
{
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_TRUE(h.ui().actCanvas->isChecked());
    EXPECT_EQ(canvas->windowTitle(), QStringLiteral("Холст"));
    const QRect screen = canvas->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(openedAt)) << "opened on the screen: " << openedAt.x() << ", " << openedAt.y() << " "
                                           << openedAt.width() << " x " << openedAt.height() << " on " << screen.width() << " x " << screen.height();
    key(Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_FALSE(canvas->view().fitsWindow());
    key(Qt::Key_0, Qt::ControlModifier);
    EXPECT_TRUE(canvas->view().fitsWindow());
    EXPECT_EQ(canvas->view().cellAt(at({99, 99})), QPoint(99, 99)) << "the whole drawing in the window";

    // A rectangle of 60 x 40 cells, far beyond the main view's 25 x 25: one step.
    h.pick(3);
    const TProjectGrid::Cells empty = h.grid().cells();
    gesture({{10, 20}, {40, 40}, {69, 59}});
    std::vector<QPoint> rect;
    for (int y = 20; y <= 59; ++y)
        for (int x = 10; x <= 69; ++x)
            rect.push_back({x, y});
    EXPECT_EQ(changed(empty, h.grid()), rect);
    EXPECT_EQ(h.grid().Cell(69, 59), 3);

    // A brush stroke of 80 cells across, with the right button: it empties, one step.
    key(Qt::Key_B);
    const TProjectGrid::Cells stamped = h.grid().cells();
    gesture({{5, 30}, {50, 30}, {84, 30}}, Qt::RightButton);
    std::vector<QPoint> line;
    for (int x = 10; x <= 69; ++x)
        line.push_back({x, 30});
    EXPECT_EQ(changed(stamped, h.grid()), line) << "only the stamped cells of the row change";

    // The same stroke as a gesture in grid cells through the editor gives the same cells.
    DrawingEditor editor;
    editor.unrecordedGrid().replaceCells(stamped);
    TSmileyPalette palette;
    DrawingSelection selection;
    ToolDriver driver(ToolContext{editor, palette, selection, {}});
    driver.choose(toolIndex(ToolId::Brush));
    for (const auto &[cell, step] : {std::pair{QPoint(5, 30), 0}, {QPoint(50, 30), 1}, {QPoint(84, 30), 2}}) {
        ToolInput in;
        in.cell = cell;
        in.button = Qt::RightButton;
        in.view = wholeGrid();
        if (step == 0)
            driver.press(in);
        driver.move(in);
        if (step == 2)
            driver.release(in);
    }
    EXPECT_EQ(editor.grid().cells(), h.grid().cells());

    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(h.grid().cells(), stamped) << "Ctrl+Z in the canvas takes the stroke back";
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(h.grid().cells(), empty) << "and then the rectangle";
}

TEST_F(CanvasInTheWindow, TheSelectionAndTheMainViewAreShownAndTheMainViewSeesTheCanvasChanges)
{
    ASSERT_NO_FATAL_FAILURE(open());
    key(Qt::Key_S);
    gesture({{30, 30}, {45, 50}});
    EXPECT_EQ(h.ui().StringGrid->outline(), QRect(30, 30, 16, 21)) << "one selection, shown in both views";
    h.ui().sbHor->setValue(20);
    h.ui().sbVer->setValue(25);
    // A stamp in the main view reaches the canvas's drawing and the other way round.
    key(Qt::Key_R);
    h.pick(5);
    gesture({{0, 0}, {0, 0}});
    EXPECT_EQ(h.grid().Cell(0, 0), 5);
    h.tick();
    EXPECT_EQ(h.grid().Cell(20, 25), EmptyCell);
    h.click({0, 0});
    EXPECT_EQ(h.grid().Cell(20, 25), 5);
}

TEST_F(CanvasInTheWindow, OpenAtCloseItOpensAgainWithItsZoom)
{
    ASSERT_NO_FATAL_FAILURE(open());
    key(Qt::Key_Plus, Qt::ControlModifier);
    const int zoom = canvas->view().zoomPercent();
    EXPECT_FALSE(canvas->view().fitsWindow());
    h.window.close();
    EXPECT_TRUE(QSettings().value(QStringLiteral("canvas/shown")).toBool());
    EXPECT_EQ(QSettings().value(QStringLiteral("canvas/zoom")).toInt(), zoom);

    WindowHarness next;
    QTest::qWait(50);
    auto *again = next.window.findChild<CanvasWindow *>(QStringLiteral("frmCanvas"));
    ASSERT_NE(again, nullptr) << "opened at the start";
    EXPECT_TRUE(QTest::qWaitFor([&] { return again->isVisible(); }, 2000));
    EXPECT_EQ(again->view().zoomPercent(), zoom);
    EXPECT_TRUE(next.ui().actCanvas->isChecked());
}

namespace {

// Counts the paints an object receives and the region they cover.
struct Paints : QObject {
    int count = 0;
    QRegion region;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++count;
            region += static_cast<QPaintEvent *>(event)->region();
        }
        return false;
    }
};

} // namespace

// With the canvas open, nothing runs while nothing changes: no paint of the canvas or of
// the grid, no timer; a stamp in the main view repaints only its cell on the canvas.
TEST_F(CanvasInTheWindow, IdleWithTheCanvasOpenNothingWakesAndAStampRepaintsItsCell)
{
    // Every row starts with a smiley, so no stamp marks the row where the text stops.
    h.grid().fill({0, 0, 1, GridSize}, 1);
    ASSERT_NO_FATAL_FAILURE(open());
    h.holdTimer(false);
    Paints canvasPaints, gridPaints;
    viewport()->installEventFilter(&canvasPaints);
    h.ui().StringGrid->installEventFilter(&gridPaints);
    QTest::qWait(150);
    const auto activeTimers = [&] {
        int active = 0;
        for (QWidget *root : {static_cast<QWidget *>(&h.window), static_cast<QWidget *>(canvas)})
            for (const QTimer *timer : root->findChildren<QTimer *>())
                active += timer->isActive();
        return active;
    };
    canvasPaints.count = gridPaints.count = 0;
    canvasPaints.region = QRegion();
    QTest::qWait(150);
    EXPECT_EQ(canvasPaints.count, 0);
    EXPECT_EQ(gridPaints.count, 0);
    EXPECT_EQ(activeTimers(), 0);

    canvasPaints.region = QRegion();
    h.stamp(2, {7, 9});
    ASSERT_TRUE(QTest::qWaitFor([&] { return canvasPaints.count > 0; }, 2000));
    QTest::qWait(50);
    const QRect cell = canvas->view().viewportRectOf(QRect(7, 9, 1, 1));
    EXPECT_TRUE(canvasPaints.region.boundingRect().intersects(cell));
    EXPECT_LE(canvasPaints.region.boundingRect().width(), 3 * cell.width()) << "only around the stamped cell";
    QTest::qWait(100);
    EXPECT_EQ(activeTimers(), 0);
}

// On the canvas a shape shows while it is dragged as the smiley its release writes,
// paler; the right button's shows the cells it empties.
TEST_F(CanvasInTheWindow, AShapeIsPreviewedAsItsSmileyPalerAndTheRightButtonsAsEmptiedCells)
{
    ASSERT_NO_FATAL_FAILURE(open());
    while (canvas->view().zoomPercent() < 100)
        key(Qt::Key_Plus, Qt::ControlModifier);
    canvas->view().horizontalScrollBar()->setValue(0);
    canvas->view().verticalScrollBar()->setValue(0);
    const auto shown = [&](QPoint cell) {
        QApplication::processEvents();
        const QRect pixels = canvas->view().cellGeometry().cellRect(cell).translated(canvas->view().contentOrigin());
        return viewport()->grab(pixels).toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QPoint from(2, 2), middle(4, 2), to(6, 2);
    h.pick(5);
    key(Qt::Key_L);
    QTest::mousePress(viewport(), Qt::LeftButton, {}, at(from));
    QTest::mouseMove(viewport(), at(to));
    const QImage preview = shown(middle);
    QTest::mouseRelease(viewport(), Qt::LeftButton, {}, at(to));
    ASSERT_EQ(h.grid().Cell(middle.x(), middle.y()), 5);
    const QImage written = shown(middle);
    ASSERT_EQ(preview.size(), written.size());
    int unlike = 0, pale = 0;
    for (int y = 0; y < written.height(); ++y)
        for (int x = 0; x < written.width(); ++x) {
            const QColor w = written.pixelColor(x, y), p = preview.pixelColor(x, y);
            for (const auto &[after, before] : {std::pair{w.red(), p.red()}, {w.green(), p.green()}, {w.blue(), p.blue()}})
                unlike += std::abs(before - (after + (255 - after) * 45 / 100)) > 2;
            pale += w != p;
        }
    EXPECT_EQ(unlike, 0) << "each pixel the written smiley's, paler";
    EXPECT_GT(pale, 20) << "paler, not the same";

    QTest::mousePress(viewport(), Qt::RightButton, {}, at(from));
    QTest::mouseMove(viewport(), at(to));
    const QImage emptied = shown(middle);
    QTest::mouseRelease(viewport(), Qt::RightButton, {}, at(to));
    EXPECT_EQ(h.grid().Cell(middle.x(), middle.y()), EmptyCell);
    EXPECT_EQ(emptied, shown(middle)) << "shown emptied while dragged, as the release leaves it";
}

namespace {

// A modal box of the program's, as any question or error box is, open for a moment.
void openModalBoxFor(QWidget *parent)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Pelmora"), QStringLiteral("…"), QMessageBox::Ok, parent);
    QTimer::singleShot(100, &box, &QMessageBox::accept);
    box.exec();
}

} // namespace

// A drag on the canvas ends when its window loses the pointer: a modal box opening while
// the button is held (its release then goes to the box), the canvas hidden by Ctrl+K.
// The click after it is a click of its own, and nothing goes on behind the box.
TEST_F(CanvasInTheWindow, ADragEndsWhenAModalBoxOpensOrTheCanvasHidesAndTheNextClickIsItsOwn)
{
    ASSERT_NO_FATAL_FAILURE(open());
    h.pick(3);
    const TProjectGrid::Cells empty = h.grid().cells();
    QTest::mousePress(viewport(), Qt::LeftButton, {}, at({10, 10}));
    QTest::mouseMove(viewport(), at({12, 12}));
    ASSERT_TRUE(canvas->view().dragging());
    openModalBoxFor(&h.window);
    EXPECT_FALSE(canvas->view().dragging());
    canvas->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(canvas));
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, at({80, 90}));
    EXPECT_EQ(changed(empty, h.grid()), std::vector<QPoint>{QPoint(80, 90)}) << "one cell, not the rectangle from (10, 10)";

    // A brush stroke dragged past the edge at 300 %, scrolling, and the canvas hidden:
    // what it painted stays, one step, and nothing more is painted.
    key(Qt::Key_B);
    while (canvas->view().zoomPercent() < 300)
        key(Qt::Key_Plus, Qt::ControlModifier);
    const QPoint start = canvas->view().cellAt(QPoint(20, 20));
    const qsizetype steps = h.in.history().stack().count();
    QTest::mousePress(viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseMove(viewport(), QPoint(viewport()->width() + 30, 20));
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.grid().Cell(start.x() + 20, start.y()) == 3; }, 3000)) << "scrolling and painting";
    press(Qt::Key_K);
    EXPECT_FALSE(canvas->isVisible());
    EXPECT_FALSE(canvas->view().autoScrolling());
    const TProjectGrid::Cells painted = h.grid().cells();
    QTest::qWait(200);
    EXPECT_EQ(h.grid().cells(), painted) << "the hidden canvas paints no more";
    EXPECT_EQ(h.in.history().stack().count(), steps + 1) << "the stroke so far is one step";
    EXPECT_EQ(h.grid().Cell(start.x(), start.y()), 3);
}

// Settings that put the side windows far larger than the screen, or off it: each opens
// at the start within the screen and no larger than it.
TEST(SideWindowsAtStart, AbsurdRememberedPlacesOpenWithinTheScreen)
{
    QSettings().clear();
    const auto kept = [](QRect geometry) {
        QWidget window(nullptr, Qt::Window);
        window.setGeometry(geometry);
        return window.saveGeometry();
    };
    const std::pair<const char *, QRect> places[] = {
        {"canvas", {0, 0, 100000, 100000}},
        {"overview", {-5000, 40000, 300, 300}},
        {"post", {20000, 100, 100000, 100000}},
    };
    for (const auto &[key, geometry] : places) {
        QSettings().setValue(QLatin1String(key) + QStringLiteral("/geometry"), kept(geometry));
        QSettings().setValue(QLatin1String(key) + QStringLiteral("/shown"), true);
    }
    const ConfFolder folder;
    WindowHarness h;
    for (const char *name : {"frmCanvas", "frmOverview", "frmPost"}) {
        SCOPED_TRACE(name);
        QWidget *window = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return (window = h.window.findChild<QWidget *>(QLatin1String(name))) && window->isVisible(); }, 2000));
        const QRect screen = window->screen()->availableGeometry();
        EXPECT_TRUE(screen.contains(window->geometry()))
            << window->x() << ", " << window->y() << " " << window->width() << " x " << window->height();
    }
}
