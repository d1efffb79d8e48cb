// Everyday commands of the window: quick saves to the current file, the recent files
// in "Последние", where the file dialogs start, and the overview of the whole drawing.
#include "support/WindowInFolder.h"

#include "storage/ProjectFile.h"
#include "support/ConfFolder.h"
#include "support/Printing.h"
#include "view/OverviewWidget.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPaintEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

namespace {

// Helpers over the window harness h. h.script queues the answers to file dialogs and records the
// dialogs, their start names and the errors shown.
struct Everyday : WindowInFolder {
    void quickSave() { press(Qt::Key_S); }
    void saveAs() { press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier); }
    // True when the file on disk holds exactly the grid's cells as they are now.
    bool fileHoldsDrawing(const QString &name) const { return ProjectFile::loadProject(name) == h.grid().cells(); }
    // The status bar follows a change once the event loop has handled it.
    QString fileLabel() const
    {
        QCoreApplication::processEvents();
        return h.ui().lblFile->text();
    }

    // The entries of "Последние" as the menu shows them when opened.
    QStringList recentMenu()
    {
        // Emitting aboutToShow makes the menu rebuild its entries just as opening it would.
        emit h.ui().mnuRecent->aboutToShow();
        QStringList names;
        for (const QAction *action : h.ui().mnuRecent->actions())
            names << action->text();
        return names;
    }
    QAction *recentEntry(const QString &name)
    {
        emit h.ui().mnuRecent->aboutToShow();
        for (QAction *action : h.ui().mnuRecent->actions())
            if (action->text() == QDir::toNativeSeparators(name))
                return action;
        return nullptr;
    }
};

} // namespace

TEST_F(Everyday, QuickSaveAsksOnlyTheFirstTimeThenReplacesTheFileWithoutAQuestion)
{
    const QString a = path("a.pmp");
    h.stamp(3, {1, 1});
    EXPECT_EQ(fileLabel(), "Без имени*");

    // One queued answer for the one dialog the first quick save opens.
    h.script->fileNames.push_back(a);
    quickSave();
    ASSERT_EQ(h.script->dialogs.size(), 1);
    EXPECT_TRUE(fileHoldsDrawing(a));
    EXPECT_EQ(fileLabel(), "a.pmp");

    // Each stamp marks the drawing unsaved and leaves the file behind. The quick save then writes
    // again with no new dialog, so the dialog count stays at 1.
    for (const QPoint cell : {QPoint(2, 2), QPoint(7, 4)}) {
        h.stamp(5, cell);
        EXPECT_EQ(fileLabel(), "a.pmp*");
        EXPECT_FALSE(fileHoldsDrawing(a));
        quickSave();
        EXPECT_EQ(h.script->dialogs.size(), 1) << "no dialog once the drawing has a file";
        EXPECT_TRUE(fileHoldsDrawing(a)) << "the file holds the drawing as it is now";
        EXPECT_EQ(fileLabel(), "a.pmp");
    }
    EXPECT_EQ(h.window.currentFile(), a);
    EXPECT_TRUE(h.script->errors.isEmpty()) << h.script->errors.join('\n').toStdString();
}

TEST_F(Everyday, SaveAsAlwaysAsksAndQuickSaveThenFollowsTheNewFile)
{
    const QString a = path("a.pmp"), b = path("b.pmp");
    h.stamp(3, {1, 1});
    // Answers a, then b, then nullopt, which cancels the third dialog.
    h.script->fileNames = {a, b, std::nullopt};
    saveAs();
    ASSERT_EQ(h.script->dialogs.size(), 1);
    // A snapshot of the drawing as saved to a, checked against a at the end.
    const TProjectGrid::Cells first = h.grid().cells();
    h.stamp(4, {2, 1});
    saveAs();
    ASSERT_EQ(h.script->dialogs.size(), 2);
    EXPECT_TRUE(fileHoldsDrawing(b));
    EXPECT_EQ(fileLabel(), "b.pmp");

    h.stamp(6, {3, 1});
    saveAs(); // cancelled: nothing written, still unsaved
    EXPECT_EQ(h.script->dialogs.size(), 3);
    EXPECT_FALSE(fileHoldsDrawing(b));
    EXPECT_EQ(fileLabel(), "b.pmp*");

    quickSave();
    EXPECT_EQ(h.script->dialogs.size(), 3);
    EXPECT_TRUE(fileHoldsDrawing(b));
    EXPECT_TRUE(ProjectFile::loadProject(a) == first) << "the first file is left as it was saved";
}

TEST_F(Everyday, QuickSaveAfterALoadWritesToTheLoadedFile)
{
    // Written directly with ProjectFile, so only the load itself opens a dialog.
    const QString loaded = path("loaded.pmp");
    TProjectGrid grid;
    grid.ClearGrid();
    grid.fill({0, 0, 3, 2}, 9);
    ProjectFile::saveProject(loaded, grid);
    h.script->fileNames.push_back(loaded);
    h.window.cmdLoadClick();
    ASSERT_EQ(h.script->dialogs.size(), 1);
    EXPECT_EQ(fileLabel(), "loaded.pmp");

    h.stamp(11, {10, 10});
    EXPECT_EQ(fileLabel(), "loaded.pmp*");
    quickSave();
    EXPECT_EQ(h.script->dialogs.size(), 1);
    EXPECT_TRUE(fileHoldsDrawing(loaded));
    EXPECT_EQ(h.grid().Cell(10, 10), 11);
    EXPECT_EQ(fileLabel(), "loaded.pmp");
}

TEST_F(Everyday, RecentFilesListTheLastEightSavedOrLoadedNewestFirst)
{
    QStringList f;
    for (int i = 0; i < 10; ++i)
        f << path(QStringLiteral("f%1.pmp").arg(i));
    const auto shown = [](const QStringList &names) {
        QStringList native;
        for (const QString &name : names)
            native << QDir::toNativeSeparators(name);
        return native;
    };
    EXPECT_TRUE(recentMenu().isEmpty());

    // Saved through each way there is: the menu's two saves and the button.
    h.stamp(2, {0, 0});
    // i 0 to 3 save as f0 to f3 through Save As, and 4 to 6 through the button, which opens a
    // dialog each time. From 7 to 9 quick save writes f6 again and uses none of the queued names,
    // which is why the queue is cleared afterward.
    for (int i = 0; i < 10; ++i) {
        h.script->fileNames.push_back(f[i]);
        if (i < 4)
            saveAs();
        else if (i < 7)
            QTest::mouseClick(h.ui().cmdSave, Qt::LeftButton);
        else
            quickSave(); // the drawing has a file by now: no dialog, same file again
    }
    // The last three went to f6 again, so only f0..f6 were saved.
    EXPECT_EQ(recentMenu(), shown({f[6], f[5], f[4], f[3], f[2], f[1], f[0]}));
    h.script->fileNames.clear();

    for (int i = 7; i < 10; ++i) {
        h.script->fileNames.push_back(f[i]);
        saveAs();
    }
    // Ten different files have been saved, f0 to f9; the newest eight are kept, so f0 and f1 drop
    // out.
    EXPECT_EQ(recentMenu(), shown({f[9], f[8], f[7], f[6], f[5], f[4], f[3], f[2]})) << "at most 8";

    // Loads count too, by the dialog or by name; a file already listed moves up.
    h.script->fileNames.push_back(f[3]);
    h.window.cmdLoadClick();
    // f3 was already listed, so it moves to the top and nothing drops. f0 was not listed, so
    // opening it below pushes out the oldest entry, f2.
    EXPECT_EQ(recentMenu(), shown({f[3], f[9], f[8], f[7], f[6], f[5], f[4], f[2]}));
    h.window.openProject(f[0]);
    EXPECT_EQ(recentMenu(), shown({f[0], f[3], f[9], f[8], f[7], f[6], f[5], f[4]}));

    // An entry loads its file.
    h.stamp(7, {5, 5});
    quickSave(); // to f0, so nothing is left unsaved
    QAction *entry = recentEntry(f[4]);
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    EXPECT_EQ(h.window.currentFile(), f[4]);
    EXPECT_TRUE(fileHoldsDrawing(f[4]));
    // f4 was saved before this stamp was made, so after loading it the stamped cell is empty
    // again.
    EXPECT_EQ(h.grid().Cell(5, 5), EmptyCell);
    EXPECT_EQ(recentMenu(), shown({f[4], f[0], f[3], f[9], f[8], f[7], f[6], f[5]}));
    EXPECT_TRUE(h.script->errors.isEmpty()) << h.script->errors.join('\n').toStdString();
}

TEST_F(Everyday, AMissingRecentFileIsReportedAsALoadWouldAndDropped)
{
    // Saved first as gone and then as kept, so kept is the current file and both files are listed.
    const QString kept = path("kept.pmp"), gone = path("gone.pmp");
    h.stamp(2, {0, 0});
    h.script->fileNames = {gone, kept};
    saveAs();
    saveAs();
    ASSERT_TRUE(QFile::remove(gone));
    const TProjectGrid::Cells drawing = h.grid().cells();

    // Loading the deleted file by name reports exactly one error, which the menu entry must repeat
    // word for word.
    h.window.openProject(gone); // what a load of it reports
    ASSERT_EQ(h.script->errors.size(), 1);
    QAction *entry = recentEntry(gone);
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    ASSERT_EQ(h.script->errors.size(), 2);
    EXPECT_EQ(h.script->errors[1], h.script->errors[0]);
    // A failed load leaves the drawing and the current file as they were, and drops the missing
    // file from the list.
    EXPECT_TRUE(h.grid().cells() == drawing);
    EXPECT_EQ(h.window.currentFile(), kept);
    EXPECT_EQ(recentMenu(), QStringList{QDir::toNativeSeparators(kept)});
}

TEST(EverydayDialogs, ADesktopStartOpensNearTheCurrentFileATerminalStartKeepsTheLastName)
{
    // firstSave, saveAfterLoad and textAfterLoad are the start names expected for the three
    // dialogs below, in order.
    struct Case {
        bool desktop;
        const char *firstSave; // each start name, "<docs>" for the documents folder, "<root>" for the test's
        const char *saveAfterLoad;
        const char *textAfterLoad;
    };
    const Case cases[] = {
        {false, "", "<root>/z/s.pmp", ""},
        {true, "<docs>/", "<root>/x/s.pmp", "<root>/x/"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.desktop ? "desktop start" : "terminal start");
        // The settings are cleared and a fresh folder and harness are made for each case, so no
        // remembered name carries over from the previous start.
        QSettings().clear();
        ConfFolder folder;
        WindowHarness h;
        h.window.setDesktopStart(c.desktop);
        const QString root = folder.root();
        const auto expected = [&](const char *name) {
            return QString::fromUtf8(name)
                .replace("<root>", root)
                .replace("<docs>", QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        };
        ASSERT_TRUE(QDir(root).mkpath("x") && QDir(root).mkpath("z"));
        const QString loaded = root + "/x/y.pmp";
        // Saved directly, so it adds no dialog start name of its own.
        ProjectFile::saveProject(loaded, h.grid());

        h.script->fileNames.push_back(root + "/z/s.pmp");
        h.window.cmdSaveClick();
        h.window.openProject(loaded);
        ASSERT_EQ(h.window.currentFile(), loaded);
        h.window.cmdSaveClick(); // cancelled
        h.window.cmdTXTClick();  // cancelled
        // A terminal start opens the first save with no name, then offers the last name saved,
        // s.pmp in z, even after the load, and leaves the text export empty. A desktop start opens
        // in the documents folder, then in the loaded file's folder x.
        EXPECT_EQ(h.script->dialogStartNames, (QStringList{expected(c.firstSave), expected(c.saveAfterLoad),
                                                           expected(c.textAfterLoad)}));
    }
}

namespace {

// Counts the paints of the object it filters and gathers what they covered.
struct PaintCounter : QObject {
    int paints = 0;
    QRegion painted;
    // Returns false so every paint still reaches the widget; the filter only counts paints and
    // merges their regions.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            painted += static_cast<QPaintEvent *>(event)->region();
        }
        return false;
    }
    void reset()
    {
        paints = 0;
        painted = QRegion();
    }
};

struct Overview : Everyday {
    QWidget *window = nullptr;
    OverviewWidget *map = nullptr;

    // Opens the overview through its key, finds the tool window and its map by object name, and
    // waits until the window is exposed, so grabs and clicks act on a shown, painted widget.
    void open()
    {
        press(Qt::Key_M);
        window = h.window.findChild<QWidget *>("frmOverview");
        ASSERT_NE(window, nullptr);
        map = window->findChild<OverviewWidget *>("Overview");
        ASSERT_NE(map, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    QRgb pixelOfCell(QPoint cell) const
    {
        // Each cell is CellSide pixels square; this reads its top-left pixel from a fresh grab.
        return map->grab().toImage().pixel(cell.x() * OverviewWidget::CellSide, cell.y() * OverviewWidget::CellSide);
    }
};

} // namespace

TEST_F(Overview, CtrlMShowsAToolWindowAndAClickMovesTheViewThroughTheScrollBars)
{
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowType(), Qt::Tool);
    EXPECT_EQ(window->parentWidget(), &h.window);
    EXPECT_TRUE(h.ui().actOverview->isChecked());

    struct Case {
        QPoint cell;
        int column, row;
    };
    // The view shows 25 cells across and down, so a click centres the cell with 12 cells on each
    // side. The origin is clamped to 0 and to 87, since 99 - 12 = 87; for example, cell (12, 90)
    // gives column 0 and row 90 - 12 = 78.
    const Case cases[] = {
        {{60, 70}, 48, 58}, // centred: 12 cells each side
        {{3, 5}, 0, 0},     // clamped at the first cell
        {{99, 99}, 87, 87}, // the last cell centred, as far as the scroll bars go
        {{12, 90}, 0, 78},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "cell " << c.cell.x() << "," << c.cell.y());
        // One pixel into the cell, so the click lands inside it rather than on its edge.
        const QPoint pixel = c.cell * OverviewWidget::CellSide + QPoint(1, 1);
        QTest::mouseClick(map, Qt::LeftButton, {}, pixel);
        EXPECT_EQ(h.ui().sbHor->value(), c.column);
        EXPECT_EQ(h.ui().sbVer->value(), c.row);
        EXPECT_EQ(h.in.origin().column, c.column);
        EXPECT_EQ(h.in.origin().row, c.row);
        EXPECT_EQ(map->viewOrigin().column, c.column) << "the frame follows the view";
        EXPECT_EQ(map->viewOrigin().row, c.row);
    }

    press(Qt::Key_M);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(h.ui().actOverview->isChecked());
}

TEST_F(Overview, AStampRepaintsItsCellAndNothingIsPaintedWhileIdle)
{
    ASSERT_NO_FATAL_FAILURE(open());
    PaintCounter counter;
    map->installEventFilter(&counter);
    // The window's timer runs on its own here. The wait lets the opening draws finish before idle
    // is measured.
    h.holdTimer(false); // the window as it runs: its own timer draws and stops
    QTest::qWait(100);
    const auto idleFor100ms = [&] {
        counter.reset();
        QTest::qWait(100);
        return counter.paints;
    };
    EXPECT_EQ(idleFor100ms(), 0);

    const QPoint cell(10, 12); // view and grid cell alike: the view is at the origin
    const QPoint pixel = cell * OverviewWidget::CellSide;
    EXPECT_EQ(pixelOfCell(cell), qRgb(255, 255, 255));
    // A stamped cell must take the mean colour of picture 4, which must differ from white for the
    // test to prove anything.
    const QRgb mean = meanColourOf(h.palette().Picture(4));
    ASSERT_NE(mean, qRgb(255, 255, 255));
    counter.reset();
    h.stamp(4, cell);
    // Waits up to five seconds for a paint whose region covers the stamped cell's pixel.
    ASSERT_TRUE(QTest::qWaitFor([&] { return counter.painted.contains(pixel); }, 5000)) << "the stamped cell repainted";
    EXPECT_EQ(pixelOfCell(cell), mean);
    // The neighbouring cell stays white, so the stamp changed only its own cell.
    EXPECT_EQ(pixelOfCell({11, 12}), qRgb(255, 255, 255));

    // The stamp's repaints are given time to finish before the window must be idle again.
    QTest::qWait(50);
    EXPECT_EQ(idleFor100ms(), 0);
}
