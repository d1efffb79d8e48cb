// DrawGrid's record of what each view cell shows, checked against a reference that
// draws all 10,000 cells at every tick: random sessions of stamps, erases, scrolls,
// selection moves, New, loads, undo, redo and new pictures must leave the same
// canvas, pixel for pixel, and whenever the window lets its timer rest, nothing may be
// left to draw.
#include "support/WindowHarness.h"
#include "tools/ToolList.h"
#include "support/ViewStamp.h"

#include "view/ViewCells.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <random>

namespace {

// The canvas as drawing every cell at every tick leaves it: it sees the same blanks
// and the same repaints by the control as the window's canvas, and draws the whole
// grid literally at each tick.
struct ReferenceCanvas {
    QImage image{ViewPixels, ViewPixels, QImage::Format_ARGB32_Premultiplied};

    ReferenceCanvas() { image.fill(Qt::transparent); }

    void clear(QRect cells)
    {
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(CellGrid::cellArea(cells), Qt::transparent);
    }

    void blank(QRect cells)
    {
        QPainter painter(&image);
        for (int c = cells.left(); c <= cells.right(); ++c)
            for (int r = cells.top(); r <= cells.bottom(); ++r)
                painter.drawImage(cellPixel(c, r), TSmileyPalette::eraserPicture());
    }

    // From the pictures as they were given, whole: nothing the palette left out of
    // them may show.
    void drawGrid(const TProjectGrid &grid, const std::array<QImage, SmileyCount> &originals, ViewOrigin origin)
    {
        std::array<QImage, SmileyCount> pictures;
        for (int i = 0; i < SmileyCount; ++i)
            pictures[i] = transparentBackground(originals[i]);
        QPainter painter(&image);
        for (int x = 0; x < GridSize; ++x)
            for (int y = 0; y < GridSize; ++y)
                if (isSmiley(grid.Cell(x, y)))
                    painter.drawImage(cellPixel(x - origin.column, y - origin.row), pictures[grid.Cell(x, y)]);
    }
};

struct Session {
    WindowHarness h;
    ReferenceCanvas reference;
    QMetaObject::Connection clears;
    std::mt19937 random;
    bool largePictures;
    QStringList steps; // what happened, for the failure message

    std::array<QImage, SmileyCount> originals; // every slot's picture as it was set

    Session(unsigned seed, bool largePictures) : random(seed), largePictures(largePictures)
    {
        for (int i = 0; i < SmileyCount; ++i)
            originals[i] = TSmileyPalette::builtInPicture(i);
        clears = QObject::connect(h.ui().StringGrid, &CellGrid::canvasCleared,
                                  [this](QRect cells) { reference.clear(cells); });
    }
    // The window still reports repaints while it is destroyed.
    ~Session() { QObject::disconnect(clears); }

    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }
    QPoint anyCell() { return {below(ViewCells), below(ViewCells)}; }
    const TfrmMain::Controls &ui() const { return h.ui(); }

    void stamp(Qt::MouseButton button)
    {
        if (button == Qt::LeftButton) {
            const SmileyIndex slot = below(6) == 0 ? EmptyCell : below(SmileyCount);
            h.pick(slot);
            const QPoint from = anyCell(), to = below(3) == 0 ? from : anyCell();
            h.drag(from, to);
            steps << QStringLiteral("stamp %1 (%2,%3)-(%4,%5)").arg(slot).arg(from.x()).arg(from.y()).arg(to.x()).arg(to.y());
        } else {
            h.click(anyCell(), button);
            steps << QStringLiteral("right click");
        }
        if (h.palette().CurrentSmiley() == EmptyCell) {
            const Selection s = ui().StringGrid->selection();
            reference.blank(QRect(QPoint(s.Left, s.Top), QPoint(s.Right, s.Bottom)));
        }
    }

    void scroll()
    {
        QScrollBar *bar = below(2) ? ui().sbHor : ui().sbVer;
        const int value = below(4) == 0 ? below(GridSize) : bar->value() + below(5) - 2;
        const int before = bar->value();
        bar->setValue(value);
        if (bar->value() != before)
            reference.blank(wholeView());
        steps << QStringLiteral("%1 to %2").arg(bar->objectName()).arg(bar->value());
    }

    void moveSelection()
    {
        const int keys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End};
        QTest::keyClick(ui().StringGrid, Qt::Key(keys[below(6)]), below(2) ? Qt::ShiftModifier : Qt::NoModifier);
        steps << QStringLiteral("key");
    }

    void startOver()
    {
        QTest::mouseClick(ui().cmdNew, Qt::LeftButton);
        steps << QStringLiteral("New");
    }

    // As a project load does it.
    void load()
    {
        TProjectGrid::Cells cells;
        const int fill = below(4);
        for (SmileyIndex &cell : cells) {
            const int roll = below(20);
            cell = roll < 3 * fill ? below(SmileyCount) : roll == 19 ? 17 + below(1000) : EmptyCell;
        }
        h.window.loadCells(cells);
        reference.drawGrid(h.grid(), originals, h.in.origin());
        steps << QStringLiteral("load");
    }

    // View cells whose picture a change took away turn blank at once.
    void blankEmptied(const TProjectGrid::Cells &before)
    {
        const ViewOrigin origin = h.in.origin();
        for (int c = 0; c < ViewCells; ++c)
            for (int r = 0; r < ViewCells; ++r) {
                const int x = origin.column + c, y = origin.row + r;
                if (x < GridSize && y < GridSize && h.grid().Cell(x, y) != before[y * GridSize + x]
                    && !isSmiley(h.grid().Cell(x, y)))
                    reference.blank(QRect(c, r, 1, 1));
            }
    }

    // By the keys, with the grid focused.
    void undoOrRedo()
    {
        const bool undo = below(2);
        const TProjectGrid::Cells before = h.grid().cells();
        if (undo)
            QTest::keyClick(ui().StringGrid, Qt::Key_Z, Qt::ControlModifier);
        else
            QTest::keyClick(ui().StringGrid, below(2) ? Qt::Key_Y : Qt::Key_Z,
                            below(2) ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
        blankEmptied(before);
        steps << QLatin1String(undo ? "undo" : "redo");
    }

    // Any tool but the rectangle, with either button, a gesture over a few cells; then
    // back to the rectangle.
    void toolGesture()
    {
        const int tool = 1 + below(int(toolList().size()) - 1);
        h.pick(below(5) == 0 ? EmptyCell : below(SmileyCount));
        QTest::keyClick(ui().StringGrid, Qt::Key(toolList()[size_t(tool)].key[0].key()));
        std::vector<QPoint> path;
        for (int n = 1 + below(4); n > 0; --n)
            path.push_back(anyCell());
        const Qt::MouseButton button = below(3) == 0 ? Qt::RightButton : Qt::LeftButton;
        const TProjectGrid::Cells before = h.grid().cells();
        h.stroke(path, button);
        blankEmptied(before);
        QTest::keyClick(ui().StringGrid, Qt::Key(toolEntry(ToolId::Rectangle).key[0].key()));
        steps << QStringLiteral("%1 over %2 cells").arg(toolList()[size_t(tool)].name).arg(path.size());
    }

    // A copy of the selection, or a cut, pasted after the view or the selection moved.
    void copyAndPaste()
    {
        const bool cut = below(3) == 0;
        const Selection s = ui().StringGrid->selection();
        const TProjectGrid::Cells before = h.grid().cells();
        QTest::keyClick(ui().StringGrid, cut ? Qt::Key_X : Qt::Key_C, Qt::ControlModifier);
        if (cut)
            reference.blank(QRect(QPoint(s.Left, s.Top), QPoint(s.Right, s.Bottom)));
        moveSelection();
        const TProjectGrid::Cells beforePaste = h.grid().cells();
        QTest::keyClick(ui().StringGrid, Qt::Key_V, Qt::ControlModifier);
        blankEmptied(beforePaste);
        steps << QLatin1String(cut ? "cut and paste" : "copy and paste");
        (void)before;
    }

    // Pictures larger than a cell overlap their neighbours; sessions with them also go
    // back to cell-sized pictures now and then.
    void replacePicture()
    {
        const int slot = below(SmileyCount);
        const QColor background(below(256), below(256), below(256)), face(below(256), below(256), below(256));
        QImage picture;
        switch (below(largePictures ? 12 : 7)) {
        case 0: picture = TSmileyPalette::builtInPicture(slot); break;
        case 1: picture = testPicture(QSize(16, 16), background, face); break;
        case 2: picture = testPicture(QSize(15, 15), background, face); break;
        case 3: break; // a zero-byte file: an empty picture that draws nothing
        case 4: picture = twoColour(QSize(16, 16)); break;
        case 5: picture = withAlpha(QSize(16, 15), background, face); break;
        case 6: case 7:
            for (int i = 0; i < SmileyCount; ++i)
                setPicture(i, TSmileyPalette::builtInPicture(i));
            steps << QStringLiteral("built-in pictures");
            return;
        case 8: picture = lattice(QSize(20, 20), background, face); break;
        case 9: picture = below(2) ? twoColour(QSize(21, 18)) : withAlpha(QSize(19, 22), background, face); break;
        case 10: // longer than the view is wide or high
            picture = below(2) ? lattice(QSize(ViewPixels + 5, 24), background, face)
                               : lattice(QSize(24, ViewPixels + 5), background, face);
            break;
        default: // beyond what can reach the surface, across or down
            picture = below(2) ? lattice(QSize(PictureReach + 60, 20), background, face)
                               : lattice(QSize(20, PictureReach + 60), background, face);
            break;
        }
        setPicture(slot, picture);
        steps << QStringLiteral("picture %1: %2 x %3").arg(slot).arg(picture.width()).arg(picture.height());
    }

    void setPicture(int slot, const QImage &picture)
    {
        originals[slot] = picture;
        h.palette().SetPicture(slot, picture);
    }

    // Opaque to its edges except for a lattice of background pixels. The bottom-left
    // pixel of the part that can reach the surface is a face pixel, so only the
    // picture's own bottom-left pixel gives the right transparent colour.
    static QImage lattice(QSize size, QColor background, QColor face)
    {
        QImage picture(size, QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                picture.setPixelColor(x, y, (x + y) % 3 == 0 ? background : face);
        picture.setPixelColor(0, std::min(size.height(), PictureReach) - 1, face);
        picture.setPixelColor(0, size.height() - 1, background);
        return picture;
    }
    static QImage spilling(QColor background, QColor face) { return lattice(QSize(20, 20), background, face); }

    // Black and white: a black ring round a white face, so the bottom-left pixel is
    // black; white is the transparent colour all the same.
    static QImage twoColour(QSize size)
    {
        QImage picture(size, QImage::Format_Mono);
        picture.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        picture.fill(1);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                if (x == 0 || y == 0 || x == size.width() - 1 || y == size.height() - 1 || (x * y) % 7 == 3)
                    picture.setPixel(x, y, 0);
        return picture;
    }

    // Colour channels with an alpha that is no transparency: face pixels of alpha 0,
    // 128 and 255, and background pixels (the bottom-left's colour) of other alphas.
    static QImage withAlpha(QSize size, QColor background, QColor face)
    {
        QImage picture(size, QImage::Format_ARGB32);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                const QColor colour = (x + 2 * y) % 5 == 0 ? background : face;
                picture.setPixel(x, y, qRgba(colour.red(), colour.green(), colour.blue(), (x * 3 + y) % 3 * 127 + (x + y) % 2));
            }
        return picture;
    }

    void tick()
    {
        h.tick();
        reference.drawGrid(h.grid(), originals, h.in.origin());
        steps << QStringLiteral("tick");
    }

    void step()
    {
        const int roll = below(100);
        if (roll < 30) stamp(Qt::LeftButton);
        else if (roll < 34) stamp(Qt::RightButton);
        else if (roll < 46) scroll();
        else if (roll < 54) moveSelection();
        else if (roll < 56) startOver();
        else if (roll < 60) load();
        else if (roll < 65) replacePicture();
        else if (roll < 73) undoOrRedo();
        else if (roll < 79) toolGesture();
        else if (roll < 82) copyAndPaste();
        else tick();
    }
};

} // namespace

TEST(DrawGrid, GivesThePixelsOfDrawingEveryCellAtEveryTick)
{
    for (unsigned seed = 1; seed <= 8; ++seed) {
        Session session(seed, seed % 2 == 0);
        for (int i = 0; i < 500; ++i) {
            session.step();
            const auto trail = [&] {
                return "seed " + std::to_string(seed) + ", step " + std::to_string(i) + ", last steps:\n  "
                     + session.steps.mid(std::max<qsizetype>(0, session.steps.size() - 12)).join("\n  ").toStdString();
            };
            const QImage &canvas = session.ui().StringGrid->canvas();
            const bool ticked = session.steps.constLast() == QLatin1String("tick");
            if (!ticked) {
                if (session.ui().Timer->isActive())
                    continue;
                // The window rests: a tick now must find nothing to draw.
                const QImage before = canvas;
                session.tick();
                ASSERT_TRUE(canvas == before) << "drawn while the timer rested; " << trail();
            }
            ASSERT_TRUE(canvas == session.reference.image) << trail();
            if (ticked) {
                // Once drawn, the next tick finds nothing to do and leaves no timer running.
                session.tick();
                ASSERT_TRUE(canvas == session.reference.image) << trail();
            }
            ASSERT_FALSE(session.ui().Timer->isActive()) << trail();
        }
    }
}

TEST(DrawGrid, APictureLargerThanACellSpillsIntoTheViewFromOutsideIt)
{
    Session session(0, true);
    WindowHarness &w = session.h;
    QImage large(20, 20, QImage::Format_RGB32);
    large.fill(Qt::blue);
    large.setPixelColor(0, 19, Qt::white);
    session.setPicture(5, large);
    stampView(w.grid(), {0, 0, 0, 0}, {9, 9}, 5); // grid cell (9, 9), left of and above the view
    w.ui().sbHor->setValue(10);
    w.ui().sbVer->setValue(10);
    session.reference.blank(wholeView());
    session.tick();
    EXPECT_TRUE(w.ui().StringGrid->canvas() == session.reference.image);
    // The picture's blue block reaches 3 pixels into view cell (0, 0).
    EXPECT_EQ(w.ui().StringGrid->canvas().pixelColor(1, 1), QColor(Qt::blue));
}

// Pictures larger than the whole view, from cells left of, above and inside it, stamped
// and scrolled over: the same pixels as drawing every cell.
TEST(DrawGrid, PicturesLargerThanTheViewGiveThePixelsOfDrawingEveryCell)
{
    Session session(0, true);
    WindowHarness &w = session.h;
    session.setPicture(3, Session::lattice(QSize(ViewPixels + 15, ViewPixels + 5), Qt::white, Qt::darkGreen));
    session.setPicture(4, Session::twoColour(QSize(ViewPixels + 40, ViewPixels + 20)));
    session.setPicture(5, Session::withAlpha(QSize(ViewPixels + 3, ViewPixels + 9), Qt::yellow, Qt::darkBlue));
    w.ui().sbHor->setValue(10);
    w.ui().sbVer->setValue(10);
    session.reference.blank(wholeView());
    stampView(w.grid(), {0, 0, 0, 0}, {3, 4}, 3);   // left of and above the view
    stampView(w.grid(), {0, 0, 1, 1}, {12, 9}, 4);  // just above it
    stampView(w.grid(), {5, 5, 6, 5}, {10, 10}, 5); // inside it
    session.tick();
    EXPECT_TRUE(w.ui().StringGrid->canvas() == session.reference.image);
    session.scroll();
    session.h.pick(3);
    session.h.drag({20, 20}, {22, 21});
    session.tick();
    EXPECT_TRUE(w.ui().StringGrid->canvas() == session.reference.image);
}

// The cell's record from before a spell of large pictures must not outlive it: there
// the cell took another picture, and when it gets its first one back, that one must
// be drawn again.
TEST(DrawGrid, ForgetsWhatCellsShowedBeforeASpellOfLargePictures)
{
    Session session(0, true);
    WindowHarness &w = session.h;
    const auto stampAt33 = [&](SmileyIndex slot) {
        session.h.pick(slot);
        session.h.click({3, 3}, Qt::RightButton); // the selection stays, so the control repaints nothing
    };
    session.h.pick(1);
    session.h.click({3, 3}); // selects the cell, away from the eraser
    session.setPicture(1, testPicture(QSize(16, 16), Qt::white, Qt::red));
    session.setPicture(3, testPicture(QSize(16, 16), Qt::white, Qt::green));
    stampAt33(1);
    session.tick();
    session.setPicture(2, Session::spilling(Qt::white, Qt::blue)); // a spell of large pictures
    stampAt33(3);
    session.tick();
    stampAt33(1);
    session.setPicture(2, TSmileyPalette::builtInPicture(2)); // and back
    session.tick();
    EXPECT_TRUE(w.ui().StringGrid->canvas() == session.reference.image);
    EXPECT_EQ(w.ui().StringGrid->canvas().pixelColor(3 * 17 + 8, 3 * 17 + 8), QColor(Qt::red));
}
