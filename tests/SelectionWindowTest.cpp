// Selecting, moving and seeing what you do, in the real window with real mouse and key
// events: the selection tool, the eyedropper, Delete, Ctrl+A, Escape, the status bar's
// feedback, and "Новый" leaving the drawing without a file.
#include "support/WindowInFolder.h"
#include "view/CanvasView.h"
#include "view/CanvasWindow.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>

namespace {

struct SelectionWindow : WindowInFolder {
    CellGrid *grid() const { return h.ui().StringGrid; }
    // Press and release are separate calls so a test can put a mouse move or a key, such as
    // Escape, between them. The cell is a view cell, counted from the scrolled corner, not a grid
    // cell.
    void mouse(QPoint cell, Qt::MouseButton button, bool down, Qt::KeyboardModifiers modifiers = {})
    {
        const QPoint at = WindowHarness::centre(cell.x(), cell.y());
        if (down)
            QTest::mousePress(grid(), button, modifiers, at);
        else
            QTest::mouseRelease(grid(), button, modifiers, at);
    }
    QString sizeShown() const { return h.ui().lblSize->text(); }
    // The depth of the history's stack, which is the number of undoable steps recorded. Each test
    // compares it with how many steps an action should add.
    qsizetype steps() const { return h.in.history().stack().count(); }
};

} // namespace

TEST_F(SelectionWindow, ADragSelectsGridCellsThatStayPutWhenTheViewScrollsAndADragInsideMovesThem)
{
    h.grid().fill({12, 3, 1, 1}, 4);
    // With the view scrolled 10 columns, the drag below over view columns 1..4 takes grid columns
    // 11..14, so the smiley at grid (12, 3) is inside it.
    h.ui().sbHor->setValue(10); // view cell = grid cell - (10, 0)
    h.key(Qt::Key_S);
    EXPECT_EQ(h.ui().lblTool->text(), QStringLiteral("Выделение"));
    mouse({1, 2}, Qt::LeftButton, true);
    QTest::mouseMove(grid(), WindowHarness::centre(4, 4));
    // Both ends of the drag count: view columns 1..4 and rows 2..4 give 4 columns by 3 rows.
    EXPECT_EQ(sizeShown(), QStringLiteral("4 × 3")) << "the size of the drag as it goes";
    mouse({4, 4}, Qt::LeftButton, false);
    EXPECT_EQ(sizeShown(), QString());
    EXPECT_EQ(steps(), 0) << "selecting paints nothing";
    // The outline is given in view cells, so it shifts when the view scrolls.
    EXPECT_EQ(grid()->outline(), QRect(1, 2, 4, 3));

    h.ui().sbHor->setValue(5);
    // Scrolling back to 5 turns grid column 11 into view column 11 - 5 = 6, and the outline
    // follows.
    EXPECT_EQ(grid()->outline(), QRect(6, 2, 4, 3)) << "the selection keeps its grid cells";

    // Dragged from inside by (0, 10): the smiley moves, the cells left behind empty.
    mouse({8, 3}, Qt::LeftButton, true);
    // The press at view (8, 3) is grid (13, 3), inside the selection, so the drag moves the block
    // instead of starting a new selection. Going from row 3 to row 13 shifts it by 10 rows.
    QTest::mouseMove(grid(), WindowHarness::centre(8, 13));
    mouse({8, 13}, Qt::LeftButton, false);
    EXPECT_EQ(h.grid().Cell(12, 13), 4);
    EXPECT_EQ(h.grid().Cell(12, 3), EmptyCell);
    EXPECT_EQ(grid()->outline(), QRect(6, 12, 4, 3));
    // The whole move, including the emptying of the cells left behind, is one undoable step.
    EXPECT_EQ(steps(), 1);
    h.tick();
    EXPECT_EQ(h.canvasCell(7, 3), CanvasCell::blank()) << "the emptied cells blank at once";

    // Mirrored in place within columns 11..14, then turned (3 x 4 at the same corner:
    // (13, 13), the block's (2, 1), goes to (11 + 3 - 1 - 1, 12 + 2)), each one step; Ctrl+Z
    // takes the turn back.
    h.key(Qt::Key_H, Qt::ShiftModifier);
    // Mirroring within columns 11..14 sends column 12 to 11 + 14 - 12 = 13.
    EXPECT_EQ(h.grid().Cell(13, 13), 4);
    EXPECT_EQ(h.grid().Cell(12, 13), EmptyCell);
    h.key(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(h.grid().Cell(12, 14), 4);
    EXPECT_EQ(grid()->outline(), QRect(6, 12, 3, 4)) << "the selection turns with its cells";
    // Three steps in all: the move, the mirror and the turn.
    EXPECT_EQ(steps(), 3);
    h.key(Qt::Key_Z, Qt::ControlModifier);
    // Only the turn is undone, so the smiley is back at its mirrored place (13, 13).
    EXPECT_EQ(h.grid().Cell(13, 13), 4);

    // Escape with no drag drops the selection.
    h.key(Qt::Key_Escape);
    EXPECT_TRUE(grid()->outline().isEmpty());
}

// Each step that carried the selection's block gives the selection back with it: undone,
// it outlines the cells the block covered before; redone, those it covered after.
TEST_F(SelectionWindow, UndoAndRedoOutlineTheCellsTheBlockThenCovers)
{
    h.grid().fill({2, 2, 3, 2}, 4);
    h.grid().fill({2, 2, 1, 2}, 7); // a block unlike its mirror
    const TProjectGrid::Cells before = h.grid().cells();
    h.key(Qt::Key_S);
    mouse({2, 2}, Qt::LeftButton, true);
    QTest::mouseMove(grid(), WindowHarness::centre(4, 3));
    mouse({4, 3}, Qt::LeftButton, false);
    // The turn keeps the corner and swaps width and height. The drag from (2, 2) to (8, 6) then
    // shifts the turned block by (6, 4).
    const QRect selected(2, 2, 3, 2), turned(2, 2, 2, 3), moved(8, 6, 2, 3);
    ASSERT_EQ(grid()->outline(), selected);
    h.key(Qt::Key_R, Qt::ControlModifier);
    ASSERT_EQ(grid()->outline(), turned);
    mouse({2, 2}, Qt::LeftButton, true);
    QTest::mouseMove(grid(), WindowHarness::centre(8, 6));
    mouse({8, 6}, Qt::LeftButton, false);
    ASSERT_EQ(grid()->outline(), moved);
    // The flip is a third step that leaves the outline where the move put it.
    h.key(Qt::Key_V, Qt::ShiftModifier);
    ASSERT_EQ(steps(), 3);
    const TProjectGrid::Cells after = h.grid().cells();

    // Each undo outlines the cells from before its step: undoing the flip gives moved, undoing the
    // move gives turned, and undoing the turn gives selected.
    for (const QRect &outline : {moved, turned, selected}) {
        h.key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(grid()->outline(), outline);
    }
    EXPECT_TRUE(h.grid().cells() == before) << "the block is back where it was";
    // Redo outlines the cells from after each step, so the flip's redo outlines moved a second
    // time.
    for (const QRect &outline : {turned, moved, moved}) {
        h.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(grid()->outline(), outline);
    }
    EXPECT_TRUE(h.grid().cells() == after);
}

namespace {

// The pixels just inside frame, two deep: how many are black, white or anything else.
struct OutlinePixels {
    int black = 0, white = 0, other = 0;
    QList<QRgb> all;
};
// Visits every pixel of the frame, right and bottom edges included, and skips those inside the
// frame shrunk by 2 on each side. For a 10 × 10 frame that leaves 100 - 36 = 64 pixels. Black
// means a grey level under 30. White needs grey, red and blue all above 225. Anything else counts
// as other.
OutlinePixels outlinePixels(const QImage &shown, QRect frame)
{
    OutlinePixels found;
    // Converting to RGB32 makes pixel() give comparable opaque values whatever format the grab
    // comes in.
    const QImage image = shown.convertToFormat(QImage::Format_RGB32);
    for (int y = frame.top(); y <= frame.bottom(); ++y)
        for (int x = frame.left(); x <= frame.right(); ++x) {
            if (frame.adjusted(2, 2, -2, -2).contains(x, y))
                continue;
            const QRgb pixel = image.pixel(x, y);
            found.all << pixel;
            if (qGray(pixel) < 30)
                ++found.black;
            else if (qGray(pixel) > 225 && qRed(pixel) > 225 && qBlue(pixel) > 225)
                ++found.white;
            else
                ++found.other;
        }
    return found;
}

} // namespace

// On a drawing of every colour the selection's outline is two pixels of black and white
// dashes, in both views, and the dashes move.
TEST_F(SelectionWindow, TheSelectionShowsOnAnyDrawingInBothViewsAndItsDashesMove)
{
    for (int i = 0; i < GridCells; ++i)
        h.grid().fill({cellAt(i), QSize(1, 1)}, (i * 7 + i / GridSize) % SmileyCount);
    h.ui().sbHor->setValue(1); // the view draws the drawing afresh
    h.tick();
    h.key(Qt::Key_S);
    mouse({3, 3}, Qt::LeftButton, true);
    QTest::mouseMove(grid(), WindowHarness::centre(12, 9));
    mouse({12, 9}, Qt::LeftButton, false);
    ASSERT_EQ(grid()->outline(), QRect(3, 3, 10, 7));
    const QRect frame = CellGrid::cellArea(QRect(3, 3, 10, 7)).adjusted(0, 0, -1, -1);
    const OutlinePixels before = outlinePixels(grid()->grab().toImage(), frame);
    EXPECT_EQ(before.other, 0) << "nothing of the drawing on the outline";
    // More than a third each means both dash colours are present, not a single solid line.
    EXPECT_GT(before.black, before.all.size() / 3);
    EXPECT_GT(before.white, before.all.size() / 3);
    QTest::qWait(400);
    // The same ring, read 400 ms later, must differ pixel for pixel somewhere.
    EXPECT_NE(outlinePixels(grid()->grab().toImage(), frame).all, before.all) << "the dashes moved";

    press(Qt::Key_K);
    auto *canvas = h.window.findChild<CanvasWindow *>(QStringLiteral("frmCanvas"));
    ASSERT_NE(canvas, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(canvas));
    const CanvasView &view = canvas->view();
    const int line = view.cellGeometry().lineWidth();
    // The canvas works in grid cells. View column 3 with the scroll at 1 is grid column 4, which
    // gives (4, 3) here. The rectangle is trimmed by one cell line on the right and bottom.
    const QRect onCanvas = view.viewportRectOf(QRect(4, 3, 10, 7)).adjusted(0, 0, -line, -line);
    // Pending events are handled so the canvas has painted before its viewport is grabbed.
    QApplication::processEvents();
    const OutlinePixels canvasBefore = outlinePixels(view.viewport()->grab().toImage(), onCanvas);
    EXPECT_EQ(canvasBefore.other, 0);
    EXPECT_GT(canvasBefore.black, canvasBefore.all.size() / 3);
    EXPECT_GT(canvasBefore.white, canvasBefore.all.size() / 3);
    QTest::qWait(400);
    EXPECT_NE(outlinePixels(view.viewport()->grab().toImage(), onCanvas).all, canvasBefore.all);
}

TEST_F(SelectionWindow, CtrlASelectsEverythingAndDeleteOrBackspaceEmptiesItAsOneStep)
{
    h.grid().fill({0, 0, 3, 3}, 2);
    h.grid().fill({90, 90, 5, 5}, 7);
    h.key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(h.ui().lblTool->text(), QStringLiteral("Выделение"));
    // Everything is given in grid cells, GridSize in each direction, not only what is in view.
    EXPECT_EQ(grid()->outline(), QRect(0, 0, GridSize, GridSize));
    h.key(Qt::Key_Delete);
    EXPECT_EQ(h.grid().Cell(1, 1), EmptyCell);
    EXPECT_EQ(h.grid().Cell(94, 94), EmptyCell) << "out of view too";
    // The whole grid is emptied in a single step, so one Ctrl+Z restores both blocks.
    EXPECT_EQ(steps(), 1);
    h.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(h.grid().Cell(94, 94), 7);

    // With the rectangle, Backspace empties the grid control's selection.
    h.key(Qt::Key_R);
    h.key(Qt::Key_Home);
    h.key(Qt::Key_Right, Qt::ShiftModifier);
    // Home puts the grid control's cursor on (0, 0), and Shift+Right extends it to (1, 0). Only
    // those two cells are emptied, while (2, 0) and the far block stay.
    h.key(Qt::Key_Backspace);
    EXPECT_EQ(h.grid().Cell(0, 0), EmptyCell);
    EXPECT_EQ(h.grid().Cell(1, 0), EmptyCell);
    EXPECT_EQ(h.grid().Cell(2, 0), 2);
    EXPECT_EQ(h.grid().Cell(94, 94), 7);
}

TEST_F(SelectionWindow, EscapeCancelsADragSoTheReleaseChangesNothing)
{
    h.pick(5);
    mouse({2, 2}, Qt::LeftButton, true);
    QTest::mouseMove(grid(), WindowHarness::centre(6, 6));
    // The drag from (2, 2) to (6, 6), both ends counted, is 5 × 5 cells.
    EXPECT_EQ(sizeShown(), QStringLiteral("5 × 5")) << "the rectangle shows its size too";
    h.key(Qt::Key_Escape);
    // Escape has already cancelled the drag, so this release neither paints nor records a step.
    mouse({6, 6}, Qt::LeftButton, false);
    EXPECT_EQ(h.grid().Cell(2, 2), EmptyCell);
    EXPECT_EQ(steps(), 0);

    // A line cancelled halfway: its preview goes and nothing is drawn.
    h.key(Qt::Key_L);
    mouse({0, 0}, Qt::LeftButton, true);
    QTest::mouseMove(grid(), WindowHarness::centre(5, 0));
    // The marks are the line's preview cells, shown while the drag goes on.
    EXPECT_FALSE(grid()->marks().isEmpty());
    h.key(Qt::Key_Escape);
    EXPECT_TRUE(grid()->marks().isEmpty());
    mouse({5, 0}, Qt::LeftButton, false);
    EXPECT_EQ(steps(), 0);
}

TEST_F(SelectionWindow, TheEyedropperAndAltClickTakeASmileyThatThePaletteFrames)
{
    h.grid().fill({3, 3, 1, 1}, 9);
    h.key(Qt::Key_K);
    h.click({3, 3});
    EXPECT_EQ(h.palette().CurrentSmiley(), 9);
    EXPECT_TRUE(h.ui().img[9]->framed());
    EXPECT_FALSE(h.ui().img[0]->framed());
    EXPECT_EQ(h.ui().Cur->picture(), h.palette().Picture(9).corner());
    // The label numbers smileys from 1, so smiley 9 shows as "10: ".
    EXPECT_TRUE(h.ui().lblSmiley->text().startsWith(QStringLiteral("10: "))) << h.ui().lblSmiley->text().toStdString();

    h.key(Qt::Key_B);
    h.pick(1);
    // With the brush, Alt turns the click into a pick. Smiley 9 under the cursor replaces the 1
    // chosen just before, and nothing is painted.
    mouse({3, 3}, Qt::LeftButton, true, Qt::AltModifier);
    mouse({3, 3}, Qt::LeftButton, false, Qt::AltModifier);
    EXPECT_EQ(h.palette().CurrentSmiley(), 9);
    EXPECT_EQ(steps(), 0) << "Alt+click with the brush paints nothing";
    h.click({0, 0});
    EXPECT_TRUE(h.ui().Zero->framed() == false);
    // The plain click after that paints with the smiley Alt+click took.
    EXPECT_EQ(h.grid().Cell(0, 0), 9);
}

TEST_F(SelectionWindow, ABrushStrokeLeavesNoSelectionBoxOnlyTheReleaseCell)
{
    h.pick(2);
    h.key(Qt::Key_B);
    h.stroke({{1, 1}, {8, 1}, {8, 6}});
    const Selection s = grid()->selection();
    // Selection keeps inclusive edges, and QRect built from two points is inclusive too, so a
    // single cell compares as 1 × 1.
    EXPECT_EQ(QRect(QPoint(s.Left, s.Top), QPoint(s.Right, s.Bottom)), QRect(8, 6, 1, 1));
    EXPECT_EQ(h.grid().Cell(8, 3), 2);
}

TEST_F(SelectionWindow, NewLeavesTheDrawingWithoutAFileSoCtrlSAsksAndTheSavedFileStays)
{
    const QString saved = path(QStringLiteral("house.pmp"));
    h.pick(3);
    h.click({0, 0});
    // The script's queue of names answers the next file dialog, so this Ctrl+S saves under
    // house.pmp.
    h.script->fileNames.push_back(saved);
    press(Qt::Key_S);
    QApplication::processEvents();
    EXPECT_EQ(h.ui().lblMessage->text(), QStringLiteral("Сохранено: house.pmp"));
    EXPECT_EQ(h.ui().lblFile->text(), QStringLiteral("house.pmp"));
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The saved bytes are kept to show later that the second Ctrl+S left the file alone.
    const QByteArray house = file.readAll();
    file.close();

    QTest::mouseClick(h.ui().cmdNew, Qt::LeftButton);
    EXPECT_EQ(h.ui().lblMessage->text(), QString()) << "the next command clears the message";
    QApplication::processEvents();
    // Only the first 9 characters are compared, the untitled name's fixed beginning.
    EXPECT_EQ(h.ui().lblFile->text().left(9), QStringLiteral("Без имени"));
    h.pick(5);
    h.click({1, 1});
    // Counting dialogs before and after shows that Ctrl+S opened a new one, not that it saved
    // silently.
    const int dialogs = int(h.script->dialogs.size());
    h.script->fileNames.push_back(std::nullopt); // the user cancels the dialog Ctrl+S opens
    press(Qt::Key_S);
    EXPECT_EQ(int(h.script->dialogs.size()), dialogs + 1) << "Ctrl+S asks for a name";
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), house) << "the file saved before is untouched";
    file.close();

    // Undo of "Новый" brings the cells back, still without a file.
    press(Qt::Key_Z);
    // The first Ctrl+Z undoes the click at (1, 1), and the second undoes "Новый" itself, restoring
    // smiley 3 at (0, 0).
    press(Qt::Key_Z);
    EXPECT_EQ(h.grid().Cell(0, 0), 3);
    EXPECT_TRUE(h.window.currentFile().isEmpty());
}

TEST_F(SelectionWindow, CopyAndExportSayWhatTheyDid)
{
    h.grid().fill({0, 0, 2, 1}, 0);
    h.palette().SetCode(0, "ab");
    h.key(Qt::Key_Home);
    h.key(Qt::Key_Right, Qt::ShiftModifier);
    press(Qt::Key_C);
    // The two selected cells of code "ab" give "abab" plus CR LF, which is 6.
    EXPECT_EQ(h.ui().lblMessage->text(), QStringLiteral("Скопировано: 6 знаков")) << "abab and CR LF";
    h.grid().fill({2, 0, 1, 1}, 0);
    QTest::mouseClick(h.ui().cmdBuffer, Qt::LeftButton);
    // Three cells of "ab" give 6 plus CR LF, which is 8.
    EXPECT_EQ(h.ui().lblMessage->text(), QStringLiteral("Скопировано: 8 знаков"));
    h.palette().SetCode(0, "a");
    QTest::mouseClick(h.ui().cmdBuffer, Qt::LeftButton);
    // Shortening the code to "a" gives 3 + 2 = 5. An empty code leaves only CR LF, which is 2.
    EXPECT_EQ(h.ui().lblMessage->text(), QStringLiteral("Скопировано: 5 знаков"));
    h.palette().SetCode(0, "");
    QTest::mouseClick(h.ui().cmdBuffer, Qt::LeftButton);
    EXPECT_EQ(h.ui().lblMessage->text(), QStringLiteral("Скопировано: 2 знака"));
    h.script->fileNames.push_back(path(QStringLiteral("post.txt")));
    QTest::mouseClick(h.ui().cmdTXT, Qt::LeftButton);
    EXPECT_EQ(h.ui().lblMessage->text(), QStringLiteral("Записано: post.txt"));
    h.click({5, 5});
    EXPECT_EQ(h.ui().lblMessage->text(), QString()) << "a press on the grid clears it";
}

TEST_F(SelectionWindow, TheOverviewOpenAtCloseIsOpenAgainAtTheNextStart)
{
    press(Qt::Key_M);
    ASSERT_TRUE(h.ui().actOverview->isChecked());
    auto *overview = h.window.findChild<QWidget *>(QStringLiteral("frmOverview"));
    ASSERT_NE(overview, nullptr);
    h.window.close();
    // The application's end then closes every window left, the overview too.
    overview->close();
    // The overview was open when the main window closed, so the setting records it as shown.
    EXPECT_TRUE(QSettings().value(QStringLiteral("overview/shown")).toBool());
}
