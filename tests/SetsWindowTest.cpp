// Smiley sets in the window: a pack's items picked from the palette, drawn, exported and
// saved beside the sixteen; a drawing opened where its pack is missing; a pack imported
// through the menu; the set window's search and click; the fill in the post.
#include "support/Files.h"
#include "support/SampleSets.h"
#include "support/WindowHarness.h"
#include "storage/ProjectFile.h"
#include "view/SetWindow.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>

namespace {

class SetsWindow : public ::testing::Test {
protected:
    SetsWindow()
    {
        h.window.sets().put(sampleSet("pack", "pack", {{"a", {":a:"}, Qt::red}, {"b", {":b:"}, Qt::blue}}));
        h.window.setClick("pack");
    }
    QString path(const char *name) const { return dir.filePath(QLatin1String(name)); }
    // The view cell's canvas as the drawing shows it after a tick.
    QImage shown(int c, int r)
    {
        h.tick();
        return h.canvasCell(c, r).convertToFormat(QImage::Format_RGB32);
    }
    static QImage tileOf(QColor colour)
    {
        QImage tile(CellPixels, CellPixels, QImage::Format_RGB32);
        tile.fill(colour);
        return tile;
    }

    QTemporaryDir dir;
    WindowHarness h;
};

} // namespace

TEST_F(SetsWindow, APacksItemsArePickedDrawnWrittenAndSavedBesideTheSixteen)
{
    EXPECT_EQ(h.ui().lblSet->text(), QStringLiteral("Набор: pack"));
    h.stamp(0, {0, 0}); // the pack's first quick item
    h.stamp(1, {1, 0});
    EXPECT_EQ(h.grid().Cell(0, 0), itemValue("pack", "a"));
    EXPECT_EQ(h.grid().Cell(1, 0), itemValue("pack", "b"));
    EXPECT_EQ(shown(0, 0), tileOf(Qt::red));
    EXPECT_EQ(shown(1, 0), tileOf(Qt::blue));

    h.window.setClick(ClassicSetId);
    h.stamp(2, {2, 0}); // the sixteen's third
    h.window.cmdBufferClick();
    EXPECT_EQ(h.window.postText(), QStringLiteral(":a::b:") + QString::fromLatin1(h.palette().Code(2)) + "\r\n");

    const QString file = path("mixed.pmp");
    h.script->fileNames.push_back(file);
    h.window.quickSaveClick();
    const QByteArray bytes = readFile(file);
    ASSERT_GT(bytes.size(), ProjectFile::FileBytes) << "the item table follows the 40,000 bytes";
    EXPECT_EQ(ProjectFile::decodeProject(bytes).at(2), 2) << "the sixteen as ever";
    EXPECT_EQ(ProjectFile::decodeProject(bytes.left(ProjectFile::FileBytes)).at(0), 17)
        << "a reader of the 40,000 bytes alone sees a value no smiley of the sixteen has";

    h.window.cmdNewClick();
    h.window.openProject(file);
    EXPECT_EQ(h.grid().Cell(0, 0), itemValue("pack", "a"));
    EXPECT_EQ(h.grid().Cell(2, 0), 2);
    EXPECT_TRUE(h.script->notices.isEmpty());
    EXPECT_TRUE(h.script->errors.isEmpty()) << h.script->errors.join('\n').toStdString();
}

TEST_F(SetsWindow, ADrawingWhosePackIsMissingOpensHatchedAndIsSavedBackAsItWas)
{
    h.stamp(0, {0, 0});
    h.stamp(0, {3, 0});
    h.stamp(1, {4, 0});
    const QString file = path("pack.pmp");
    h.script->fileNames.push_back(file);
    h.window.quickSaveClick();
    const QByteArray saved = readFile(file);

    h.window.sets().remove("pack");
    h.window.cmdNewClick();
    h.window.openProject(file);
    ASSERT_EQ(h.script->notices.size(), 1);
    EXPECT_TRUE(h.script->notices[0].startsWith(QStringLiteral("В наборе «pack» нет 2 смайликов"))) << qPrintable(h.script->notices[0]);
    EXPECT_EQ(shown(0, 0), CellLooks::missingTile().convertToFormat(QImage::Format_RGB32));
    h.window.cmdBufferClick();
    EXPECT_EQ(h.window.postText(), QString()) << "row 1 writes nothing: its cells' items are not here";

    const QString again = path("again.pmp");
    h.script->fileNames.push_back(again);
    h.window.saveAsClick();
    EXPECT_EQ(readFile(again), saved) << "the missing items are kept, byte for byte";
}

TEST_F(SetsWindow, APackImportedFromTheMenuBecomesTheCurrentSet)
{
    const QString root = dir.filePath("source");
    ASSERT_TRUE(QDir().mkpath(root));
    for (const char *name : {"forum.pak", "smile.gif", "wink.png", "big.png", "sad.bmp", "cool.jpg", "tongue.webp", "my smile.png"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(PELMORA_TESTDATA "/packs/forum/") + name, root + "/" + name)) << name;
    h.script->fileNames.push_back(root + "/forum.pak");
    h.window.importSetClick();
    EXPECT_TRUE(h.script->errors.isEmpty()) << h.script->errors.join('\n').toStdString();
    EXPECT_EQ(h.window.sets().currentId(), QStringLiteral("forum"));
    EXPECT_EQ(h.script->dialogs.back().title, QStringLiteral("Импорт набора"));
    ASSERT_EQ(h.script->notices.size(), 1) << "the repeated code is named";
    EXPECT_TRUE(h.script->notices[0].contains(QStringLiteral("«:)»")));
    EXPECT_EQ(h.ui().img[0]->toolTip().section(QStringLiteral(" — "), 0, 0), QStringLiteral(":)"));

    // The pack's own folder can go: the set lives on in the user's folder.
    QDir(root).removeRecursively();
    h.pick(0);
    h.click({0, 0});
    h.window.cmdBufferClick();
    EXPECT_EQ(h.window.postText(), QStringLiteral(":)\r\n"));
}

TEST_F(SetsWindow, TheSetWindowFindsByCodeAndAClickMakesTheItemCurrent)
{
    h.ui().actSetWindow->trigger();
    auto *window = h.window.findChild<SetWindow *>();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->items()->rowCount(), 2);
    window->search()->setText(QStringLiteral(":b"));
    ASSERT_EQ(window->items()->rowCount(), 1);
    QListView *list = window->list();
    list->show();
    const QRect item = list->visualRect(window->items()->index(0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
    EXPECT_EQ(h.palette().CurrentSmiley(), itemValue("pack", "b"));
}

TEST_F(SetsWindow, ASetsFillWritesTheEmptyCellsAndTheTextDoesNotStopAtThem)
{
    h.window.sets().put(sampleSet("pack", "pack", {{"a", {":a:"}}, {"b", {":b:"}}}, {SetFill::Text, QStringLiteral(".")}));
    h.stamp(0, {2, 0});
    h.stamp(1, {1, 2});
    h.window.cmdBufferClick();
    EXPECT_EQ(h.window.postText(), QStringLiteral("..:a:\r\n.\r\n.:b:\r\n"));
    EXPECT_EQ(h.ui().lblWarning->text(), QString()) << "nothing is lost";
}
