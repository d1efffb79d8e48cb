// The tools, the menu, the palette keys and the clipboard in the real window, driven by
// real mouse and key events.
#include "support/WindowHarness.h"
#include "text/AnsiText.h"
#include "text/CellBlock.h"
#include "text/SmileSource.h"
#include "tools/ToolList.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

namespace {

// The menu bar's menus and their items, with their first key, as the user sees them.
QStringList menuLines(QMenuBar *bar)
{
    // Each top-level menu gives its title, then each non-separator item as two spaces, its text, a
    // space and its first shortcut, so an item with no shortcut ends in a space, as in "
    // Последние ".
    QStringList lines;
    for (QAction *menu : bar->actions()) {
        lines << menu->text();
        for (QAction *item : menu->menu()->actions())
            if (!item->isSeparator())
                lines << QStringLiteral("  %1 %2").arg(item->text(), item->shortcut().toString());
    }
    return lines;
}

// The tools' menu items, from the one list of tools.
QStringList toolLines()
{
    QStringList lines;
    // Uses the same line format as menuLines, so the menu test expects the tools menu to hold
    // exactly toolList's entries in that order.
    for (const ToolEntry &tool : toolList())
        lines << QStringLiteral("  %1 %2").arg(tool.name, tool.key.toString());
    return lines;
}

} // namespace

TEST(Menu, EveryCommandWithItsKeyAndUndoGreyedWhenThereIsNothingToUndo)
{
    WindowHarness h;
    // The bar is compared whole and in order, so any added, moved or renamed item or shortcut must
    // change this list too; menuLines shows only the first shortcut, hence the separate Ctrl+Y
    // check for redo.
    EXPECT_EQ(menuLines(h.ui().MenuBar),
              QStringList({"Файл", "  Новый Ctrl+N", "  Загрузить… Ctrl+O", "  Сохранить Ctrl+S",
                           "  Сохранить как… Ctrl+Shift+S", "  Последние ", "  Коды смайликов… ", "  Картинка в смайлики… Ctrl+I",
                           "  Экспорт картинки… Ctrl+E", "  Выход Ctrl+Q", "Правка", "  Отменить Ctrl+Z",
                           "  Повторить Ctrl+Shift+Z", "  Вырезать Ctrl+X", "  Копировать Ctrl+C", "  Вставить Ctrl+V",
                           "  Удалить Del", "  Выделить всё Ctrl+A", "  Отразить по горизонтали Shift+H",
                           "  Отразить по вертикали Shift+V", "  Повернуть на 90° Ctrl+R",
                           "  Заполнить пустые клетки ",
                           "  Копировать часть Ctrl+Shift+C", "  Копировать картинку ", "Вид", "  Обзор Ctrl+M", "  Сообщение Ctrl+Shift+M", "  Холст Ctrl+K",
                           "Набор", "  Классический ", "  Эмодзи ", "  Импорт набора… ", "  Удалить набор… ",
                           "  Окно набора Ctrl+B", "Инструменты"})
                  + toolLines() + QStringList({"Справка", "  Как сделать пост F1", "  Клавиши ", "  О программе ", "  О Qt "}));
    QAction *undo = h.menuItem(QStringLiteral("Отменить"));
    QAction *redo = h.menuItem(QStringLiteral("Повторить"));
    EXPECT_TRUE(redo->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+Y"))));
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
    // The stamp at (1, 1) is the first step and enables undo; Ctrl+Z takes it back, empties the
    // cell and moves the step to redo.
    h.stamp(2, {1, 1});
    EXPECT_TRUE(undo->isEnabled());
    h.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_TRUE(redo->isEnabled());
    EXPECT_EQ(h.grid().Cell(1, 1), EmptyCell);

    // One tool checked at a time, the rectangle first; the status bar names it.
    const auto checked = [&] {
        // Collects the text of each checked tool action, so two checked tools would show as a
        // longer list.
        QStringList names;
        for (QAction *a : h.ui().actTools)
            if (a->isChecked())
                names << a->text();
        return names;
    };
    EXPECT_EQ(checked(), QStringList({"Прямоугольник"}));
    h.key(Qt::Key_F);
    EXPECT_EQ(checked(), QStringList({"Заливка"}));
    EXPECT_EQ(h.ui().lblTool->text(), QStringLiteral("Заливка"));

    // "Выход" closes through the question, here answered "Отмена".
    h.stamp(3, {0, 0});
    // The stamp leaves an unsaved change, so Ctrl+Q must ask exactly once; the queued Cancel
    // answers that question and the window must stay visible.
    h.script->unsavedAnswers.push_back(UnsavedAnswer::Cancel);
    h.key(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(h.script->unsavedQuestions, 1);
    EXPECT_TRUE(h.window.isVisible());
}

TEST(ToolsInTheWindow, AFastBrushStrokeLeavesNoGapsShowsAsItGoesAndIsOneStep)
{
    WindowHarness h;
    h.ui().sbHor->setValue(10); // grid cell = view cell + (10, 0)
    h.pick(6);
    h.key(Qt::Key_B);
    // View (2, 3) is grid (12, 3) and view (12, 3) is grid (22, 3), reached in a single move
    // event; every grid cell from 12 to 22 must be painted before the release, so the brush has to
    // fill the jump with a line.
    QTest::mousePress(h.ui().StringGrid, Qt::LeftButton, {}, WindowHarness::centre(2, 3));
    QTest::mouseMove(h.ui().StringGrid, WindowHarness::centre(12, 3)); // one jump of ten cells
    for (int x = 12; x <= 22; ++x)
        EXPECT_EQ(h.grid().Cell(x, 3), 6) << "painted while the button is still held, cell " << x;
    QTest::mouseRelease(h.ui().StringGrid, Qt::LeftButton, {}, WindowHarness::centre(12, 3));
    EXPECT_EQ(h.grid().Cell(11, 3), EmptyCell);
    h.tick();
    // Drawn over the blank the scroll left: the stroke moves no selection box over it.
    EXPECT_EQ(h.canvasCell(5, 3),
              CanvasCell::masked(transparentBackground(h.palette().Picture(6).corner()), CanvasCell::blank()));

    // The right button erases, and the erased cells are blank at once.
    h.stroke({{4, 3}, {6, 3}}, Qt::RightButton);
    // The erased view cells 4 to 6 are grid cells 14 to 16, so the grid is read at 10 + c while
    // the canvas is read in view cells.
    for (int c = 4; c <= 6; ++c) {
        EXPECT_EQ(h.grid().Cell(10 + c, 3), EmptyCell);
        EXPECT_EQ(h.canvasCell(c, 3), CanvasCell::blank()) << c;
    }
    // The first undo restores only the erasing stroke, so (15, 3) holds 6 again; the second
    // removes the whole painting stroke.
    h.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(h.grid().Cell(15, 3), 6);
    h.key(Qt::Key_Z, Qt::ControlModifier);
    for (int x = 12; x <= 22; ++x)
        EXPECT_EQ(h.grid().Cell(x, 3), EmptyCell) << "the whole stroke undone at once";
}

// A drag on the main view ends when a modal box opens while the button is held (its
// release goes to the box): the stroke keeps what it painted, as one step, a line being
// dragged draws nothing, and the click after the box is a click of its own.
TEST(ToolsInTheWindow, ADragEndsWhenAModalBoxOpensAndTheNextClickIsItsOwn)
{
    WindowHarness h;
    // Presses and moves, then runs a modal box that a timer accepts after 100 ms, with no release
    // ever sent to the grid; reactivating the window and waiting for it lets the next keys and
    // clicks reach it.
    const auto boxWhileHeld = [&](QPoint from, QPoint to) {
        QTest::mousePress(h.ui().StringGrid, Qt::LeftButton, {}, WindowHarness::centre(from.x(), from.y()));
        QTest::mouseMove(h.ui().StringGrid, WindowHarness::centre(to.x(), to.y()));
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Pelmora"), QStringLiteral("…"), QMessageBox::Ok, &h.window);
        QTimer::singleShot(100, &box, &QMessageBox::accept);
        box.exec();
        h.window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&h.window));
    };
    h.pick(6);
    h.key(Qt::Key_B);
    boxWhileHeld({2, 3}, {5, 3});
    EXPECT_EQ(h.in.history().stack().count(), 1) << "the stroke so far, one step";
    // (8, 7) lies on the line from the stroke's last cell (5, 3) to (10, 10), so its staying empty
    // shows the click starts anew, and the count of 2 shows it is a step of its own.
    h.click({10, 10});
    EXPECT_EQ(h.grid().Cell(5, 3), 6);
    EXPECT_EQ(h.grid().Cell(10, 10), 6);
    EXPECT_EQ(h.grid().Cell(8, 7), EmptyCell) << "no line from where the stroke was to the click";
    EXPECT_EQ(h.in.history().stack().count(), 2);

    // The line drag from (0, 20) to (8, 20) is cut off by the box before any release, so its marks
    // must be cleared and none of its cells written.
    h.key(Qt::Key_L);
    boxWhileHeld({0, 20}, {8, 20});
    EXPECT_TRUE(h.ui().StringGrid->marks().isEmpty()) << "its preview gone";
    // (6, 16) is the middle of a line from the cut drag's start (0, 20) to the click (12, 12); the
    // click alone writes just (12, 12), as the third step.
    h.click({12, 12});
    EXPECT_EQ(h.grid().Cell(4, 20), EmptyCell) << "the line dragged draws nothing";
    EXPECT_EQ(h.grid().Cell(6, 16), EmptyCell) << "nor one from its start to the click";
    EXPECT_EQ(h.grid().Cell(12, 12), 6);
    EXPECT_EQ(h.in.history().stack().count(), 3);
}

TEST(ToolsInTheWindow, LineAndFillWithTheRightButtonEmptyAndTheLineIsHighlightedWhileDragging)
{
    WindowHarness h;
    h.pick(1);
    h.drag({0, 0}, {9, 9}); // a 10 x 10 block with the rectangle
    h.tick();
    h.key(Qt::Key_L);
    // Right press at (0, 0) and move to (4, 4): the marks hold exactly the five diagonal cells as
    // a preview, while the grid keeps smiley 1 until the release.
    QTest::mousePress(h.ui().StringGrid, Qt::RightButton, {}, WindowHarness::centre(0, 0));
    QTest::mouseMove(h.ui().StringGrid, WindowHarness::centre(4, 4));
    EXPECT_EQ(h.ui().StringGrid->marks(), QRegion(QRect(0, 0, 1, 1)) + QRect(1, 1, 1, 1) + QRect(2, 2, 1, 1)
                                              + QRect(3, 3, 1, 1) + QRect(4, 4, 1, 1));
    EXPECT_EQ(h.grid().Cell(2, 2), 1) << "nothing changes before the release";
    QTest::mouseRelease(h.ui().StringGrid, Qt::RightButton, {}, WindowHarness::centre(4, 4));
    EXPECT_TRUE(h.ui().StringGrid->marks().isEmpty());
    // The release empties all five on the grid and on the canvas at once; (5, 5), past the line's
    // end, keeps smiley 1.
    for (int i = 0; i <= 4; ++i) {
        EXPECT_EQ(h.grid().Cell(i, i), EmptyCell);
        EXPECT_EQ(h.canvasCell(i, i), CanvasCell::blank());
    }
    EXPECT_EQ(h.grid().Cell(5, 5), 1);

    h.key(Qt::Key_F);
    // The right-click with fill at (9, 0) empties every cell joined to it that holds smiley 1; the
    // block still connects round the emptied diagonal through (5, 5), so both (9, 9) and (1, 0)
    // go.
    h.click({9, 0}, Qt::RightButton);
    EXPECT_EQ(h.grid().Cell(9, 9), EmptyCell);
    EXPECT_EQ(h.grid().Cell(1, 0), EmptyCell);
    EXPECT_EQ(h.canvasCell(9, 9), CanvasCell::blank());
    h.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(h.grid().Cell(9, 9), 1);
    EXPECT_EQ(h.grid().Cell(0, 0), EmptyCell) << "the line stays";
}

TEST(ToolsInTheWindow, SpaceAndThePaletteKeysDrawWithoutAMouse)
{
    WindowHarness h;
    // The bracket keys step through a cycle: ] from the eraser gives smiley 0, and [ twice from 0
    // passes the eraser to 15; digit 0 picks the eraser and 5 picks smiley 4, one less than the
    // key.
    EXPECT_EQ(h.palette().CurrentSmiley(), EmptyCell);
    h.key(Qt::Key_BracketRight);
    EXPECT_EQ(h.palette().CurrentSmiley(), 0) << "after the eraser comes the first smiley";
    h.key(Qt::Key_BracketLeft);
    h.key(Qt::Key_BracketLeft);
    EXPECT_EQ(h.palette().CurrentSmiley(), 15);
    h.key(Qt::Key_0);
    EXPECT_EQ(h.palette().CurrentSmiley(), EmptyCell);
    h.key(Qt::Key_5);
    EXPECT_EQ(h.palette().CurrentSmiley(), 4);
    EXPECT_EQ(h.ui().Cur->picture(), h.palette().Picture(4).corner());

    // A frame over the selection from (1, 1) to (3, 3), made with the keys alone.
    h.key(Qt::Key_O);
    // From Home, one Right and one Down set the anchor at (1, 1); the Shift arrows stretch the
    // selection to (3, 3), and Space draws the frame with smiley 4, leaving the middle (2, 2)
    // empty.
    h.key(Qt::Key_Home);
    h.key(Qt::Key_Right);
    h.key(Qt::Key_Down);
    h.key(Qt::Key_Right, Qt::ShiftModifier);
    h.key(Qt::Key_Right, Qt::ShiftModifier);
    h.key(Qt::Key_Down, Qt::ShiftModifier);
    h.key(Qt::Key_Down, Qt::ShiftModifier);
    h.key(Qt::Key_Space);
    for (int x = 1; x <= 3; ++x)
        for (int y = 1; y <= 3; ++y)
            EXPECT_EQ(h.grid().Cell(x, y), x == 2 && y == 2 ? EmptyCell : 4) << x << "," << y;
    EXPECT_EQ(h.grid().Cell(0, 0), EmptyCell);
}

TEST(Clipboard, CopyAndPasteWithinTheEditorAreExactAndTextGoesOutAsTheSmileSource)
{
    WindowHarness h;
    // Row 0 holds 3, 3 and 21; row 1 holds 7 three times, so the 3 x 2 selection copies five
    // smileys and one cell without one.
    h.grid().fill({0, 0, 2, 1}, 3);
    h.grid().fill({2, 0, 1, 1}, 21); // a value from a broken file: it goes as an empty cell
    h.grid().fill({0, 1, 3, 1}, 7);
    // Selected with the keys: a drag would stamp the selection on its release.
    h.key(Qt::Key_Home);
    h.key(Qt::Key_Right, Qt::ShiftModifier);
    h.key(Qt::Key_Right, Qt::ShiftModifier);
    h.key(Qt::Key_Down, Qt::ShiftModifier);
    h.key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(h.ui().lblMessage->text(),
              QStringLiteral("Скопировано: %1 знаков; клеток без смайлика: 1 (вставятся пустыми)")
                  .arg(QApplication::clipboard()->text().size()));
    const QMimeData *data = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(data->hasFormat(QLatin1String(CellBlockMimeType)));
    const QByteArray code3 = h.palette().Code(3), code7 = h.palette().Code(7);
    // The text ends each row with \r\n and puts no separator between codes; the 21 cell adds no
    // text, so row 0 carries two codes.
    EXPECT_EQ(data->text(), AnsiText::toUnicode(code3 + code3 + "\r\n" + code7 + code7 + code7 + "\r\n"));

    h.ui().sbVer->setValue(50); // the selection's top-left is now grid cell (0, 50)
    // The paste writes from (0, 50): (2, 50) comes out empty where 21 was, and the message counts
    // the five real smileys.
    h.key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(h.grid().Cell(0, 50), 3);
    EXPECT_EQ(h.grid().Cell(2, 50), EmptyCell);
    EXPECT_EQ(h.grid().Cell(2, 51), 7);
    EXPECT_EQ(h.ui().lblMessage->text(), QStringLiteral("Вставлено: 5 смайликов"));
    h.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(h.grid().Cell(0, 50), EmptyCell) << "the paste is one step";

    // Cut: copied, then emptied as one step.
    h.ui().sbVer->setValue(0);
    h.key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(h.grid().Cell(1, 1), EmptyCell);
    EXPECT_EQ(h.canvasCell(1, 1), CanvasCell::blank());
    h.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(h.grid().Cell(1, 1), 7);
}

TEST(Clipboard, PlainTextPastesAsSmileysByTheCurrentCodes)
{
    WindowHarness h;
    // The codes ":a" and ":ab" share a prefix, and ":ab:a?:a" must give 1, 0, 0: the longer code
    // wins, and the "?", matching no code, writes no cell.
    h.palette().SetCode(0, ":a");
    h.palette().SetCode(1, ":ab");
    h.click({4, 4});
    QApplication::clipboard()->setText(QStringLiteral(":ab:a?:a\r\n\n:a:ab"));
    // The paste starts at the clicked (4, 4); "\r\n" and "\n" each end a row, so the empty line
    // leaves row 5 untouched and ":a:ab" lands on row 6.
    h.key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(h.grid().Cell(4, 4), 1);
    EXPECT_EQ(h.grid().Cell(5, 4), 0);
    EXPECT_EQ(h.grid().Cell(6, 4), 0);
    EXPECT_EQ(h.grid().Cell(7, 4), EmptyCell);
    EXPECT_EQ(h.grid().Cell(4, 5), EmptyCell) << "an empty line writes nothing";
    EXPECT_EQ(h.grid().Cell(4, 6), 0);
    EXPECT_EQ(h.grid().Cell(5, 6), 1);
    EXPECT_TRUE(h.ui().lblMessage->text().startsWith(QStringLiteral("Вставлено: 5 смайликов")))
        << h.ui().lblMessage->text().toStdString();
    EXPECT_TRUE(h.ui().lblMessage->text().contains(QLatin1String("1")));
}

TEST(StatusBar, TheCellUnderThePointerInGridCells)
{
    WindowHarness h;
    // The pointer is over view cell (2, 3); with the scroll bars at 30 and 5, the label must read
    // grid cell 32, 8.
    h.ui().sbHor->setValue(30);
    h.ui().sbVer->setValue(5);
    QTest::mouseMove(h.ui().StringGrid, WindowHarness::centre(2, 3));
    EXPECT_EQ(h.ui().lblCell->text(), QStringLiteral("32, 8"));
}
