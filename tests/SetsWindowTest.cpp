// Smiley sets in the window: a pack's items picked from the palette, drawn, exported and
// saved beside the sixteen; a drawing opened where its pack is missing; a pack imported
// through the menu; the set window's search and click; the fill in the post; a pack's
// codes edited in "Коды смайликов…".
#include "support/Files.h"
#include "support/SampleSets.h"
#include "support/WindowHarness.h"
#include "support/WindowInFolder.h"
#include "storage/ProjectFile.h"
#include "storage/SetFolder.h"
#include "ui/SetCodesDialog.h"
#include "view/SetWindow.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTableView>
#include <QTimer>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Fixture for these tests: before any test body runs, a two-item set "pack" is installed and made
// current. Quick item 0 is then pack's "a" (code ":a:", red) and quick item 1 is "b" (code ":b:",
// blue), as the first test's cell values and tiles show.
class SetsWindow : public WindowInFolder {
protected:
    SetsWindow()
    {
        // Each item is an id, its codes and a colour. The colour is what the item's cell shows, as
        // shown() compared with tileOf() checks.
        h.window.sets().put(sampleSet("pack", "pack", {{"a", {":a:"}, Qt::red}, {"b", {":b:"}, Qt::blue}}));
        // Pack is made current here. A test that needs the sixteen switches back with
        // ClassicSetId, as the first test does.
        h.window.setClick("pack");
    }
    // The view cell's canvas as the drawing shows it after a tick.
    QImage shown(int c, int r)
    {
        h.tick();
        // Converted to RGB32 so that comparing with tileOf(), which is also RGB32, compares pixels
        // in one format.
        return h.canvasCell(c, r).convertToFormat(QImage::Format_RGB32);
    }
    // A solid cell-sized tile: what a cell holding an item drawn as one flat colour should look
    // like.
    static QImage tileOf(QColor colour)
    {
        QImage tile(CellPixels, CellPixels, QImage::Format_RGB32);
        tile.fill(colour);
        return tile;
    }
};

} // namespace

TEST_F(SetsWindow, APacksItemsArePickedDrawnWrittenAndSavedBesideTheSixteen)
{
    // The label names the current set, here by its title "pack".
    EXPECT_EQ(h.ui().lblSet->text(), QStringLiteral("Набор: pack"));
    h.stamp(0, {0, 0}); // the pack's first quick item
    h.stamp(1, {1, 0});
    // A cell holding a pack item stores itemValue(set, item), not a slot number of the sixteen.
    EXPECT_EQ(h.grid().Cell(0, 0), itemValue("pack", "a"));
    EXPECT_EQ(h.grid().Cell(1, 0), itemValue("pack", "b"));
    EXPECT_EQ(shown(0, 0), tileOf(Qt::red));
    EXPECT_EQ(shown(1, 0), tileOf(Qt::blue));

    // Changing the current set leaves the cells already drawn alone; stamp index 2 now means the
    // sixteen's third slot.
    h.window.setClick(ClassicSetId);
    h.stamp(2, {2, 0}); // the sixteen's third
    h.window.cmdBufferClick();
    // Row 0 is written left to right: ":a:", ":b:", then slot 2's code from the palette, then
    // CRLF. Only one row is written because row 1's leftmost cell is empty.
    EXPECT_EQ(h.window.postText(), QStringLiteral(":a::b:") + QString::fromLatin1(h.palette().Code(2)) + "\r\n");

    const QString file = path(QStringLiteral("mixed.pmp"));
    // The queued name is what the scripted file dialog answers when the save asks where to write.
    h.script->fileNames.push_back(file);
    h.window.quickSaveClick();
    const QByteArray bytes = readFile(file);
    // The item table for pack's items is written after the fixed FileBytes of the grid, so the
    // file is longer than FileBytes.
    ASSERT_GT(bytes.size(), ProjectFile::FileBytes) << "the item table follows the 40,000 bytes";
    // Decoding the whole file gives cell 2 back as the plain slot 2.
    EXPECT_EQ(ProjectFile::decodeProject(bytes).at(2), 2) << "the sixteen as ever";
    EXPECT_EQ(ProjectFile::decodeProject(bytes.left(ProjectFile::FileBytes)).at(0), 17)
        << "a reader of the 40,000 bytes alone sees a value no smiley of the sixteen has";

    h.window.cmdNewClick();
    // Pack is still installed, so opening maps the stored items back to pack's "a" and "b" with no
    // notice.
    h.window.openProject(file);
    EXPECT_EQ(h.grid().Cell(0, 0), itemValue("pack", "a"));
    EXPECT_EQ(h.grid().Cell(2, 0), 2);
    EXPECT_TRUE(h.script->notices.isEmpty());
    EXPECT_TRUE(h.script->errors.isEmpty()) << h.script->errors.join('\n').toStdString();
}

TEST_F(SetsWindow, ADrawingWhosePackIsMissingOpensHatchedAndIsSavedBackAsItWas)
{
    // Three pack cells but only two distinct items: "a" twice and "b" once. Cells (1,0) and (2,0)
    // stay empty.
    h.stamp(0, {0, 0});
    h.stamp(0, {3, 0});
    h.stamp(1, {4, 0});
    const QString file = path(QStringLiteral("pack.pmp"));
    h.script->fileNames.push_back(file);
    h.window.quickSaveClick();
    const QByteArray saved = readFile(file);

    // With pack removed, none of the file's items can be resolved on the next open.
    h.window.sets().remove("pack");
    h.window.cmdNewClick();
    h.window.openProject(file);
    ASSERT_EQ(h.script->notices.size(), 1);
    // The notice counts distinct missing items, not cells: three cells of items "a" and "b" give
    // 2.
    EXPECT_TRUE(h.script->notices[0].startsWith(QStringLiteral("В наборе «pack» нет 2 смайликов"))) << qPrintable(h.script->notices[0]);
    // A cell whose item is missing is drawn with CellLooks::missingTile.
    EXPECT_EQ(shown(0, 0), CellLooks::missingTile().convertToFormat(QImage::Format_RGB32));
    h.window.cmdBufferClick();
    EXPECT_EQ(h.window.postText(), QStringLiteral("\r\n"))
        << "row 1 writes nothing but its line break: its cells' items are not here, and they are no empty cells";

    const QString again = path(QStringLiteral("again.pmp"));
    h.script->fileNames.push_back(again);
    // Save As writes to a second name, so its bytes can be compared with the first file's.
    h.window.saveAsClick();
    EXPECT_EQ(readFile(again), saved) << "the missing items are kept, byte for byte";
}

TEST_F(SetsWindow, APackImportedFromTheMenuBecomesTheCurrentSet)
{
    // The sample pack and its pictures are copied into the temporary folder, so deleting the
    // folder later touches only the copy.
    const QString root = path(QStringLiteral("source"));
    ASSERT_TRUE(QDir().mkpath(root));
    for (const char *name : {"forum.pak", "smile.gif", "wink.png", "big.png", "sad.bmp", "cool.jpg", "tongue.webp", "my smile.png"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(PELMORA_TESTDATA "/packs/forum/") + name, root + "/" + name)) << name;
    h.script->fileNames.push_back(root + "/forum.pak");
    // Import reads the .pak file that the scripted dialog hands back.
    h.window.importSetClick();
    EXPECT_TRUE(h.script->errors.isEmpty()) << h.script->errors.join('\n').toStdString();
    EXPECT_EQ(h.window.sets().currentId(), QStringLiteral("forum"));
    EXPECT_EQ(h.script->dialogs.back().title, QStringLiteral("Импорт набора"));
    // The one notice names the code ":)" that more than one item of the pack uses.
    ASSERT_EQ(h.script->notices.size(), 1) << "the repeated code is named";
    EXPECT_TRUE(h.script->notices[0].contains(QStringLiteral("«:)»")));
    // The quick item's tooltip starts with the item's code, before the " — " separator.
    EXPECT_EQ(h.ui().img[0]->toolTip().section(QStringLiteral(" — "), 0, 0), QStringLiteral(":)"));

    // The pack's own folder can go: the set lives on in the user's folder.
    QDir(root).removeRecursively();
    // Quick item 0 of the imported set is picked, then cell (0,0) is clicked to draw it.
    h.pick(0);
    h.click({0, 0});
    h.window.cmdBufferClick();
    // The item still resolves and writes ":)" after the source folder is gone.
    EXPECT_EQ(h.window.postText(), QStringLiteral(":)\r\n"));
}

TEST_F(SetsWindow, TheSetWindowFindsByCodeAndAClickMakesTheItemCurrent)
{
    // The action opens a SetWindow as a child of the main window, which is how findChild reaches
    // it.
    h.ui().actSetWindow->trigger();
    auto *window = h.window.findChild<SetWindow *>();
    ASSERT_TRUE(window);
    // Before any search, both of pack's items are listed.
    EXPECT_EQ(window->items()->rowCount(), 2);
    // The search text ":b" matches only item b's code ":b:".
    window->search()->setText(QStringLiteral(":b"));
    ASSERT_EQ(window->items()->rowCount(), 1);
    QListView *list = window->list();
    // The list must be shown for visualRect to give real geometry that the mouse click can hit.
    list->show();
    const QRect item = list->visualRect(window->items()->index(0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
    // Clicking an item in the set window makes it the palette's current smiley.
    EXPECT_EQ(h.palette().CurrentSmiley(), itemValue("pack", "b"));
}

TEST_F(SetsWindow, ASetsFillWritesTheEmptyCellsAndTheTextDoesNotStopAtThem)
{
    // Pack is replaced under the same id by one whose fill is the text ".", written for empty
    // cells.
    h.window.sets().put(sampleSet("pack", "pack", {{"a", {":a:"}}, {"b", {":b:"}}}, {SetFill::Text, QStringLiteral(".")}));
    h.stamp(0, {2, 0});
    h.stamp(1, {1, 2});
    h.window.cmdBufferClick();
    // Row 0: cells 0 and 1 are empty, giving "..", then ":a:". Row 1 holds no item and writes a
    // single ".". Row 2: cell 0 is empty, giving ".", then ":b:". Cells after a row's last item
    // write nothing. The export does not stop at rows 1 and 2, whose leftmost cells are empty.
    EXPECT_EQ(h.window.postText(), QStringLiteral("..:a:\r\n.\r\n.:b:\r\n"));
    // The warning label stays empty because every cell was written.
    EXPECT_EQ(h.ui().lblWarning->text(), QString()) << "nothing is lost";
}

TEST_F(SetsWindow, APacksCodesAreEditedInTheCodesTableAndTheExportWritesTheNewOne)
{
    // Pack is installed into the standard folder, so that the edited codes can be loaded back from
    // there at the end. install returns the id it used.
    ASSERT_EQ(SetFolder::install(SetFolder::standard(), *h.window.sets().set(QStringLiteral("pack"))), QStringLiteral("pack"))
        << "in its folder, as an imported set is";
    // Driven once the table is up: what it shows, what it refuses, what it marks.
    bool driven = false;
    // The dialog runs modally inside trigger(), so a 10 ms timer polls for the active modal widget
    // and drives the dialog from within that loop.
    QTimer start;
    QObject::connect(&start, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<SetCodesDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Stopped on the first hit, so the checks run once.
        start.stop();
        driven = true;
        SetCodesModel &codes = *dialog->codes();
        const QModelIndex first = codes.index(0, SetCodesModel::CodeColumn);
        EXPECT_EQ(codes.rowCount(), 2);
        EXPECT_EQ(codes.data(first, Qt::DisplayRole).toString(), QStringLiteral(":a:"));
        EXPECT_TRUE(codes.flags(first) & Qt::ItemIsEditable);
        // An empty code, a tab, a line break, and 256 characters (one past the 255-byte longest
        // code) are each refused.
        for (const QString &refused : {QString(), QStringLiteral("a\tb"), QStringLiteral("a\nb"), QString(256, u'x')})
            EXPECT_FALSE(codes.setData(first, refused, Qt::EditRole)) << refused.size();
        // A code equal to item b's is accepted; afterwards both rows are marked as shared and the
        // dialog lists the duplicates.
        EXPECT_TRUE(codes.setData(first, QStringLiteral(":b:"), Qt::EditRole));
        EXPECT_TRUE(codes.shared(0) && codes.shared(1)) << "two items now share :b:";
        EXPECT_FALSE(dialog->duplicatesText().isEmpty());
        // A distinct code clears the sharing mark on row 0.
        EXPECT_TRUE(codes.setData(first, QStringLiteral("😀 :a:"), Qt::EditRole));
        EXPECT_FALSE(codes.shared(0));
        // Accepting applies the edits, and trigger() then returns.
        dialog->accept();
    });
    start.start(10);
    h.menuItem(QStringLiteral("Коды смайликов…"))->trigger();
    // Fails here if the timer never found the dialog, rather than passing silently.
    ASSERT_TRUE(driven);
    EXPECT_TRUE(h.script->errors.isEmpty()) << h.script->errors.join('\n').toStdString();
    // The edited code is the one the export writes.
    h.stamp(0, {0, 0});
    h.window.cmdBufferClick();
    EXPECT_EQ(h.window.postText(), QStringLiteral("😀 :a:\r\n"));
    const std::shared_ptr<const SmileySet> pack = h.window.sets().set(QStringLiteral("pack"));
    // The new code comes first and the old one is kept after it, so export writes the new code.
    EXPECT_EQ(pack->item(0).codes, QStringList({QStringLiteral("😀 :a:"), QStringLiteral(":a:")}))
        << "the old code still pastes";
    EXPECT_EQ(SetFolder::load(SetFolder::standard(), QStringLiteral("pack")).item(0).codes, pack->item(0).codes)
        << "kept for the next run";
}

namespace {

// Pictures never at hand at once: each is drawn when asked, as the emoji's on a cold cache.
class LatePictures : public ItemPictures {
public:
    // Wraps the set's original pictures; picture() draws through them when asked.
    explicit LatePictures(std::shared_ptr<const ItemPictures> drawn) : drawn_(std::move(drawn)) {}
    QImage picture(int index) const override { return drawn_->picture(index); }
    // readyPicture never has one, so the table gets no picture up front and must wait for
    // picture().
    QImage readyPicture(int) const override { return {}; }

private:
    std::shared_ptr<const ItemPictures> drawn_;
};

} // namespace

TEST(SetCodes, TheEmojiCodesAreShownNotEditedAndPicturesArriveFromTheWorker)
{
    auto set = sampleSet("emoji", "Эмодзи", {{"😀", {"😀"}, Qt::yellow}, {"❤️", {"❤️", "❤"}, Qt::red}});
    // The set's pictures are swapped for the wrapper around the originals.
    set->pictures = std::make_shared<LatePictures>(set->pictures);
    SetCodesDialog dialog(set, false);
    SetCodesModel &codes = *dialog.codes();
    // Row 1 is the emoji "❤️". Its code cell is neither editable nor settable.
    EXPECT_FALSE(codes.flags(codes.index(1, SetCodesModel::CodeColumn)) & Qt::ItemIsEditable);
    EXPECT_FALSE(codes.setData(codes.index(1, SetCodesModel::CodeColumn), QStringLiteral("x"), Qt::EditRole));
    // OtherCodesColumn shows the codes after the first; "❤️" has the codes "❤️" and "❤", so it
    // shows "❤".
    EXPECT_EQ(codes.data(codes.index(1, SetCodesModel::OtherCodesColumn), Qt::DisplayRole).toString(), QStringLiteral("❤"));
    // changed() is null while nothing has been edited.
    EXPECT_EQ(codes.changed(), nullptr);
    // qWaitFor runs the event loop until row 1's picture decoration arrives, failing on its
    // default timeout.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return !codes.data(codes.index(1, SetCodesModel::PictureColumn), Qt::DecorationRole).isNull();
    }));
}
