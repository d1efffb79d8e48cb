// Projects opened without the load dialog: named on the command line or dropped on the window.
#include "platform/CommandLine.h"
#include "support/ViewStamp.h"
#include "storage/ProjectFile.h"
#include "support/ConfFolder.h"
#include "support/Printing.h"
#include "support/WindowHarness.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>

namespace {

// A drawing with a smiley in every slot's column of the top row.
TProjectGrid drawing()
{
    TProjectGrid grid;
    grid.ClearGrid();
    for (int i = 0; i < SmileyCount; ++i)
        stampView(grid, {i, 0, i, 0}, {0, 0}, i);
    return grid;
}

TProjectGrid::Cells emptyCells()
{
    TProjectGrid grid;
    grid.ClearGrid();
    return grid.cells();
}

// The window in a folder of its own (start-up's report of the missing conf forgotten),
// holding drawing.pmp, and what a later "Загрузить" starts at.
struct OpenProject : ::testing::Test {
    ConfFolder folder;
    WindowHarness h;
    const QString project = folder.root() + "/drawing.pmp";

    OpenProject()
    {
        h.script->errors.clear();
        ProjectFile::saveProject(project, drawing());
    }
    QString loadDialogStart()
    {
        h.window.cmdLoadClick();
        return h.script->dialogStartNames.constLast();
    }
    // Sends a drag entering the window, then its drop; returns whether each was accepted.
    std::pair<bool, bool> dragAndDrop(const QMimeData &data)
    {
        const QPoint at(200, 200);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&h.window, &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&h.window, &drop);
        QCoreApplication::processEvents(); // the load follows the drop
        return {enter.isAccepted(), drop.isAccepted()};
    }
};

QMimeData *files(const QStringList &names)
{
    auto *data = new QMimeData;
    QList<QUrl> urls;
    for (const QString &name : names)
        urls << (name.contains(QLatin1String("://")) ? QUrl(name) : QUrl::fromLocalFile(name));
    data->setUrls(urls);
    return data;
}

} // namespace

TEST_F(OpenProject, ANameOnTheCommandLineLoadsFromTheStartingFolder)
{
    h.window.openProject(readCommandLine({"pelmora", "drawing.pmp"}).fileName);
    EXPECT_EQ(h.grid().cells(), drawing().cells());
    EXPECT_EQ(h.script->errors, QStringList());
    EXPECT_EQ(loadDialogStart(), project);
}

TEST_F(OpenProject, AMissingFileIsReportedAndLeavesTheDrawingAsItWas)
{
    const QString missing = readCommandLine({"pelmora", "missing.pmp"}).fileName;
    h.window.openProject(missing);
    EXPECT_EQ(h.script->errors, QStringList{"File not found"});
    EXPECT_EQ(h.grid().cells(), emptyCells());
    EXPECT_EQ(loadDialogStart(), missing);
}

TEST_F(OpenProject, ADroppedProjectLoadsAsAStepThatCanBeUndone)
{
    const std::unique_ptr<QMimeData> data(files({folder.root() + "/DRAWING.PMP"}));
    QFile::rename(project, folder.root() + "/DRAWING.PMP");
    EXPECT_EQ(dragAndDrop(*data), std::make_pair(true, true));
    EXPECT_EQ(h.grid().cells(), drawing().cells());
    EXPECT_EQ(h.script->errors, QStringList());
    h.window.undoClick();
    EXPECT_EQ(h.grid().cells(), emptyCells());
}

// As a load by the dialog: one step Ctrl+Z undoes, and the drawing there is nothing to save of.
TEST_F(OpenProject, ADroppedProjectCanBeUndoneAndIsTheDrawingLastLoaded)
{
    h.stamp(6, {20, 20});
    const TProjectGrid::Cells drawn = h.grid().cells();
    const std::unique_ptr<QMimeData> data(files({project}));
    h.script->unsavedAnswers.push_back(UnsavedAnswer::DontSave); // the drop asks over the drawing
    ASSERT_EQ(dragAndDrop(*data), std::make_pair(true, true));
    EXPECT_EQ(h.grid().cells(), drawing().cells());
    QTest::keyClick(h.ui().StringGrid, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(h.grid().cells(), drawn);
    EXPECT_FALSE(h.window.close()) << "undone past the load: the question, answered Отмена";
    QTest::keyClick(h.ui().StringGrid, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(h.window.close());
    EXPECT_EQ(h.script->unsavedQuestions, 2);
}

TEST_F(OpenProject, AnythingElseDroppedIsRefusedWithoutAWord)
{
    QFile::copy(project, folder.root() + "/drawing.txt");
    const QStringList refused[] = {
        {folder.root() + "/drawing.txt"},
        {project, project},                   // which one?
        {"https://www.vexlo.example/drawing.pmp"}, // not a local file
        {},
    };
    for (const QStringList &names : refused) {
        SCOPED_TRACE(names.join(' ').toStdString());
        const std::unique_ptr<QMimeData> data(files(names));
        if (names.isEmpty())
            data->setText(project);
        EXPECT_EQ(dragAndDrop(*data), std::make_pair(false, false));
        EXPECT_EQ(h.grid().cells(), emptyCells());
        EXPECT_EQ(h.script->errors, QStringList());
    }
}
