// Undo and redo through the window with real keys while the grid has the focus: stamps,
// erases, New and loads go back and forth, a change that changes nothing is no step, a
// new change drops the redo steps, and the view, the selection and the current smiley
// stay where they are. Also the project shortcuts and their tooltips.
#include "support/WindowHarness.h"
#include "support/ViewStamp.h"

#include "storage/ProjectFile.h"
#include "support/Printing.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <tuple>
#include <utility>

namespace {

// The keys that undo and redo, pressed on the grid.
void press(WindowHarness &h, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
{
    // Each key goes to the grid widget itself, so every shortcut is exercised while the grid has
    // the focus; Ctrl is the default because undo, redo and the project keys all use it.
    QTest::keyClick(h.ui().StringGrid, key, modifiers);
}
void undo(WindowHarness &h) { press(h, Qt::Key_Z); }

struct RedoKey {
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};
// Both redo bindings are listed so the tests can loop over them and show that either one redoes.
const RedoKey redoKeys[] = {
    {"Ctrl+Shift+Z", Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier},
    {"Ctrl+Y", Qt::Key_Y, Qt::ControlModifier},
};
void redo(WindowHarness &h, const RedoKey &key = redoKeys[0]) { press(h, key.key, key.modifiers); }

// The picture a view cell should show for slot after a tick: the corner of the slot's picture,
// passed with under to CanvasCell::masked, where under defaults to clear.
QImage shown(const WindowHarness &h, SmileyIndex slot, const QImage &under = CanvasCell::clear())
{
    return CanvasCell::masked(h.palette().Picture(slot).corner(), under);
}

const Cells allView = block(0, 0, ViewCells - 1, ViewCells - 1);

} // namespace

TEST(Undo, AStampGoesBackBlankAtOnceAndComesBackAtTheNextTickByEitherRedoKey)
{
    WindowHarness h;
    h.pick(6);
    h.drag({2, 3}, {5, 4});
    h.tick();
    // The key presses below must land on the grid that holds the focus; if the focus were
    // elsewhere the test would no longer check the shortcuts from the grid.
    ASSERT_EQ(QApplication::focusWidget(), h.ui().StringGrid);
    for (const RedoKey &key : redoKeys) {
        SCOPED_TRACE(key.name);
        undo(h);
        // A count equal to GridCells means every grid cell is empty again after the undo.
        EXPECT_EQ(cellsHolding(h.grid(), EmptyCell).size(), size_t(GridCells));
        EXPECT_EQ(viewCellsShowing(h, CanvasCell::blank()), block(2, 3, 5, 4)) << "blank before any tick";
        redo(h, key);
        // Each pass ends with the stamp back in place, so the next redo key's pass has the same
        // step to undo first.
        EXPECT_EQ(cellsHolding(h.grid(), 6), block(2, 3, 5, 4));
        EXPECT_EQ(viewCellsShowing(h, CanvasCell::blank()), block(2, 3, 5, 4)) << "pictures wait for the tick";
        h.tick();
        EXPECT_EQ(viewCellsShowing(h, shown(h, 6, CanvasCell::blank())), block(2, 3, 5, 4));
    }
}

TEST(Undo, AnEraseComesBackAtTheNextTickAndGoesAgainBlankAtOnce)
{
    WindowHarness h;
    h.pick(6);
    h.drag({0, 0}, {9, 9});
    h.pick(EmptyCell);
    h.drag({3, 3}, {5, 6});
    h.tick();
    const Cells erased = block(3, 3, 5, 6);
    undo(h);
    EXPECT_EQ(cellsHolding(h.grid(), 6), block(0, 0, 9, 9));
    // Undoing the erase puts the 6 back in the grid at once, but the view keeps the eraser's blank
    // until the next tick.
    EXPECT_EQ(viewCellsShowing(h, CanvasCell::blank()), erased) << "the eraser's blank stays until the tick";
    h.tick();
    EXPECT_EQ(viewCellsShowing(h, shown(h, 6, CanvasCell::blank())), erased);
    redo(h);
    // Worked count: the 10 x 10 stamp over (0, 0)-(9, 9) less the erased block (3..5, 3..6), which
    // is 3 columns by 4 rows, leaves 100 - 12 = 88 cells holding 6.
    EXPECT_EQ(cellsHolding(h.grid(), 6).size(), size_t(100 - 12));
    EXPECT_EQ(viewCellsShowing(h, CanvasCell::blank()), erased);
    h.tick();
    EXPECT_EQ(viewCellsShowing(h, CanvasCell::blank()), erased);
}

TEST(Undo, NewAndALoadByTheirKeysGoBackAndForth)
{
    QTemporaryDir dir;
    TProjectGrid file;
    stampView(file, {10, 10, 12, 10}, {0, 0}, 2); // view cells (10..12, 10)
    const QString path = dir.filePath(QStringLiteral("three.pmp"));
    ProjectFile::saveProject(path, file);

    WindowHarness h;
    h.pick(6);
    h.drag({0, 0}, {4, 4});
    h.tick();
    // New on a changed drawing asks first; without this scripted DontSave the fake prompt answers
    // Cancel and New would not happen.
    h.script->unsavedAnswers.push_back(UnsavedAnswer::DontSave);
    press(h, Qt::Key_N);
    EXPECT_EQ(cellsHolding(h.grid(), EmptyCell).size(), size_t(GridCells));
    undo(h);
    EXPECT_EQ(cellsHolding(h.grid(), 6), block(0, 0, 4, 4));
    h.tick();
    EXPECT_EQ(viewCellsShowing(h, shown(h, 6)), block(0, 0, 4, 4));
    redo(h);
    EXPECT_EQ(cellsHolding(h.grid(), EmptyCell).size(), size_t(GridCells));
    EXPECT_EQ(viewCellsShowing(h, CanvasCell::blank()), block(0, 0, 4, 4)) << "emptied by redo: blank at once";

    undo(h); // the stamp again, to load over
    h.tick();
    h.script->unsavedAnswers.push_back(UnsavedAnswer::DontSave);
    // Two answers for Open: DontSave for the question about the unsaved stamp, then the path for
    // the open dialog.
    h.script->fileNames.push_back(path);
    press(h, Qt::Key_O);
    EXPECT_EQ(h.grid().cells(), file.cells());
    undo(h);
    EXPECT_EQ(cellsHolding(h.grid(), 6), block(0, 0, 4, 4));
    // Undoing the load puts the stamp back in the grid, while the cells the load had drawn go
    // blank at once and the stamp waits for the tick.
    EXPECT_EQ(viewCellsShowing(h, CanvasCell::blank()), block(10, 10, 12, 10));
    h.tick();
    EXPECT_EQ(viewCellsShowing(h, shown(h, 6)), block(0, 0, 4, 4));
    redo(h);
    EXPECT_EQ(h.grid().cells(), file.cells());
    Cells blank = block(0, 0, 4, 4);
    blank.merge(block(10, 10, 12, 10)); // blank since the undo, until the tick draws the load again
    EXPECT_EQ(viewCellsShowing(h, CanvasCell::blank()), blank);
    h.tick();
    EXPECT_EQ(viewCellsShowing(h, shown(h, 2, CanvasCell::blank())), block(10, 10, 12, 10));
}

TEST(Undo, AChangeThatChangesNothingIsNoStepAndKeepsTheRedo)
{
    WindowHarness h;
    press(h, Qt::Key_N); // New of an empty drawing
    h.pick(6);
    h.drag({1, 1}, {2, 2});
    h.click({9, 9}, Qt::RightButton); // the same stamp again
    h.stamp(EmptyCell, {20, 20}); // erasing an empty cell
    // One step only: New of an empty drawing, the repeated stamp and the erase of an already empty
    // cell each change nothing, so only the first drag counts.
    EXPECT_EQ(h.in.history().stack().count(), 1);

    h.stamp(7, {3, 3});
    undo(h);
    h.stamp(EmptyCell, {20, 20});
    h.pick(6);
    h.drag({1, 1}, {2, 2}); // nothing changes: the stamp of 7 can still be redone
    // The redo still holds the stamp of 7, because the erase and the drag in between were no
    // steps.
    redo(h);
    EXPECT_EQ(cellsHolding(h.grid(), 7), Cells({{3, 3}}));
    undo(h);
    // Two undos remove the 7 and then the first stamp, which leaves the history empty.
    undo(h);
    EXPECT_EQ(cellsHolding(h.grid(), EmptyCell).size(), size_t(GridCells));
    EXPECT_FALSE(h.in.history().canUndo());
}

TEST(Undo, ANewChangeDropsWhatCouldBeRedone)
{
    WindowHarness h;
    h.stamp(3, {1, 1});
    h.stamp(4, {2, 2});
    undo(h);
    h.stamp(5, {3, 3});
    // The stamp of 5 has dropped the redo of 4, so neither redo key brings it back.
    for (const RedoKey &key : redoKeys)
        redo(h, key);
    EXPECT_EQ(cellsHolding(h.grid(), 4), Cells());
    EXPECT_EQ(cellsHolding(h.grid(), 5), Cells({{3, 3}}));
    // Only two steps remain, the 5 and the 3, so two undos empty the whole grid.
    undo(h);
    undo(h);
    EXPECT_EQ(cellsHolding(h.grid(), EmptyCell).size(), size_t(GridCells));
}

TEST(Undo, LeavesTheScrollTheSelectionAndTheCurrentSmiley)
{
    WindowHarness h;
    // With the scroll at (30, 40), view cell (x, y) is grid cell (x + 30, y + 40); the drag over
    // (2, 2)-(4, 4) lands on (32, 42)-(34, 44).
    h.ui().sbHor->setValue(30);
    h.ui().sbVer->setValue(40);
    h.pick(6);
    h.drag({2, 2}, {4, 4});
    h.pick(EmptyCell);
    // The erase covers grid cells (33, 43)-(38, 48) and overlaps the stamp in its 2 x 2 corner
    // (33..34, 43..44).
    h.drag({3, 3}, {8, 8});
    h.pick(11);
    press(h, Qt::Key_Right, Qt::ShiftModifier); // selection (3, 3)-(9, 8)
    const Selection selection = h.ui().StringGrid->selection();
    const QImage current = h.ui().Cur->picture();
    Cells left = block(32, 42, 34, 44); // the stamp less the erase's corner
    for (const auto &cell : block(33, 43, 34, 44))
        left.erase(cell);
    ASSERT_EQ(cellsHolding(h.grid(), 6), left);
    // The first undo removes the erase and the second removes the stamp; the two redos below use
    // both keys to bring the erase back.
    undo(h);
    EXPECT_EQ(cellsHolding(h.grid(), 6), block(32, 42, 34, 44));
    undo(h);
    EXPECT_EQ(cellsHolding(h.grid(), 6), Cells());
    redo(h);
    redo(h, redoKeys[1]);
    EXPECT_EQ(cellsHolding(h.grid(), 6), left);
    // Undo and redo change only the cells: the scroll, the selection, the current smiley and its
    // picture are the same as before.
    EXPECT_EQ(h.ui().sbHor->value(), 30);
    EXPECT_EQ(h.ui().sbVer->value(), 40);
    const Selection now = h.ui().StringGrid->selection();
    EXPECT_EQ(std::tie(now.Left, now.Top, now.Right, now.Bottom),
              std::tie(selection.Left, selection.Top, selection.Right, selection.Bottom));
    EXPECT_EQ(h.palette().CurrentSmiley(), 11);
    EXPECT_EQ(h.ui().Cur->picture(), current);
}


TEST(Shortcuts, NewSaveAndOpenWorkFromTheGridWhoseOwnKeysStillMoveTheSelection)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keys.pmp"));
    WindowHarness h;
    h.script->errors.clear(); // start-up's, without a conf folder
    h.stamp(9, {4, 4});
    // Two answers, one for the save dialog and one for the open dialog; New asks for no file name.
    h.script->fileNames = {path, path};
    press(h, Qt::Key_S);
    TProjectGrid saved;
    saved.replaceCells(ProjectFile::loadProject(path));
    EXPECT_EQ(cellsHolding(saved, 9), Cells({{4, 4}}));
    press(h, Qt::Key_N);
    EXPECT_EQ(cellsHolding(h.grid(), 9), Cells());
    h.script->unsavedAnswers.push_back(UnsavedAnswer::DontSave); // "Новый" left the drawing unsaved
    press(h, Qt::Key_O);
    EXPECT_EQ(h.grid().cells(), saved.cells());
    // Exactly two file dialogs were shown: the one for Save and the one for Open.
    EXPECT_EQ(h.script->dialogs.size(), 2);
    EXPECT_EQ(h.script->errors, QStringList());

    // These keys are not taken as window shortcuts, so the grid's own navigation moves the focus;
    // Home then Right puts it in column 1.
    for (const auto &[key, modifiers] : {std::pair{Qt::Key_Home, Qt::NoModifier}, {Qt::Key_Right, Qt::NoModifier},
                                         {Qt::Key_Down, Qt::ShiftModifier}, {Qt::Key_PageDown, Qt::ControlModifier}})
        press(h, key, modifiers);
    EXPECT_EQ(h.ui().StringGrid->focusCell(), QPoint(1, 24)) << "the arrows, Home and Page Down, also with Ctrl";

    // Whatever the platform's own bindings (some have no Ctrl+Y for redo), these are there.
    QList<QKeySequence> bound;
    // Gathers every shortcut of every action in the window, so a key counts however it is bound.
    for (const QAction *action : h.window.findChildren<QAction *>())
        bound << action->shortcuts();
    for (const char *key : {"Ctrl+Z", "Ctrl+Shift+Z", "Ctrl+Y", "Ctrl+N", "Ctrl+S", "Ctrl+O"})
        EXPECT_TRUE(bound.contains(QKeySequence(QString::fromLatin1(key)))) << key;

    // Each button's tooltip names its shortcut in parentheses after the label.
    const std::pair<QPushButton *, const char *> tips[] = {
        {h.ui().cmdNew, "Новый (Ctrl+N)"}, {h.ui().cmdSave, "Сохранить (Ctrl+S)"}, {h.ui().cmdLoad, "Загрузить (Ctrl+O)"}};
    for (const auto &[button, tip] : tips)
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(tip));
}
