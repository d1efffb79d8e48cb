// Saving, loading and exporting through the window's buttons, with scripted dialogs.
#include "Unit1.h"
#include "support/ViewStamp.h"
#include "text/AnsiText.h"
#include "platform/CellGrid.h"
#include "platform/PictureButton.h"
#include "storage/FileError.h"
#include "support/ConfFolder.h"
#include "support/FakePrompts.h"
#include "support/Files.h"
#include "support/Printing.h"
#include "support/SampleCodes.h"
#include "support/RestrictedChild.h"
#include "support/WindowProbe.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QTemporaryDir>

#include <cerrno>

namespace {

// Fills the grid from a fixed multiplicative sequence so that neighbouring cells differ. It then
// puts the two extremes of the signed 32-bit range in the first two cells, so a round trip through
// a file must carry values no slot index comes near.
TProjectGrid::Cells oddCells()
{
    TProjectGrid::Cells cells;
    for (int i = 0; i < GridCells; ++i)
        cells[i] = SmileyIndex(quint32(i) * 2246822519u) % 40 - 10; // -10..29: slots, empty and neither
    cells[0] = INT32_MAX;
    cells[1] = INT32_MIN;
    return cells;
}

// A window answered by a script, in a folder of its own so that its configuration
// and the files it writes stay in the test.
class ProjectCommandsTest : public ::testing::Test {
protected:
    // The current folder is switched to the temporary one before the window is built, so whatever
    // the window writes at start-up lands there. ASSERT_TRUE ends the set-up early if the folder
    // could not be made.
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        previousFolder_ = QDir::currentPath();
        QDir::setCurrent(dir_.path());
        window_ = newWindow(script_);
    }
    // Members are destroyed after TearDown in reverse order, so the window goes first and the
    // temporary folder, with every file written, is removed last.
    void TearDown() override { QDir::setCurrent(previousFolder_); }

    // Start-up reports the missing configuration here; only what follows concerns these tests.
    static std::unique_ptr<TfrmMain> newWindow(const std::shared_ptr<PromptScript> &script)
    {
        // The window takes ownership of the FakePrompts while the script stays shared, so the test
        // can go on queueing answers and reading what was shown and reported.
        auto window = std::make_unique<TfrmMain>(std::make_unique<FakePrompts>(script));
        script->errors.clear();
        return window;
    }
    WindowProbe in() const { return WindowProbe(*window_); }
    QString path(const QString &name) const { return dir_.filePath(name); }
    // Appends the answer the next file dialog gives; std::nullopt plays a cancelled dialog.
    void answer(std::optional<QString> fileName) { script_->fileNames.push_back(std::move(fileName)); }
    // Only files are listed, hidden ones included, so any stray file left beside a target shows up
    // in a comparison.
    QStringList files() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir dir_;
    QString previousFolder_;
    std::shared_ptr<PromptScript> script_ = std::make_shared<PromptScript>();
    std::unique_ptr<TfrmMain> window_;
};

} // namespace

// The second window has its own script and never saw the drawing, so its cells can only have come
// from the file the first one wrote.
TEST_F(ProjectCommandsTest, SaveThenLoadGivesBackEveryCell)
{
    in().grid().replaceCells(oddCells());
    answer(path("a.pmp"));
    window_->cmdSaveClick();

    auto script = std::make_shared<PromptScript>();
    const auto other = newWindow(script);
    script->fileNames.push_back(path("a.pmp"));
    other->cmdLoadClick();

    EXPECT_EQ(WindowProbe(*other).grid().cells(), oddCells());
    EXPECT_EQ(script_->errors, QStringList());
    EXPECT_EQ(script->errors, QStringList());
}

// Save, load and text export each remember the last name they accepted. Load still starts at
// s1.pmp after saves chose s2.pmp, and the two cancelled saves both start at s2.pmp, so a cancel
// leaves the remembered name alone. A load writes nothing, so only the three names saved or
// exported end up in the folder.
TEST_F(ProjectCommandsTest, DialogsHaveTheirSettingsAndStartAtTheirOwnLastName)
{
    const struct {
        void (TfrmMain::*command)();
        std::optional<QString> answer;
        QString title;
        QString filter;
        QString suffix;
        QString startName;
    } steps[] = {
        {&TfrmMain::cmdSaveClick, path("s1.pmp"), "Save project...", "Pelmora Project (*.pmp)", "pmp", ""},
        {&TfrmMain::cmdLoadClick, path("s1.pmp"), "Load project...", "Pelmora Project (*.pmp)", "pmp", ""},
        {&TfrmMain::cmdTXTClick, path("t1.txt"), "Save smile source...", "Text file (*.txt)", "txt", ""},
        {&TfrmMain::cmdSaveClick, path("s2.pmp"), "Save project...", "Pelmora Project (*.pmp)", "pmp", path("s1.pmp")},
        {&TfrmMain::cmdSaveClick, std::nullopt, "Save project...", "Pelmora Project (*.pmp)", "pmp", path("s2.pmp")},
        {&TfrmMain::cmdSaveClick, std::nullopt, "Save project...", "Pelmora Project (*.pmp)", "pmp", path("s2.pmp")},
        {&TfrmMain::cmdLoadClick, std::nullopt, "Load project...", "Pelmora Project (*.pmp)", "pmp", path("s1.pmp")},
        {&TfrmMain::cmdTXTClick, std::nullopt, "Save smile source...", "Text file (*.txt)", "txt", path("t1.txt")},
    };
    for (const auto &step : steps) {
        answer(step.answer);
        (window_.get()->*step.command)();
        // The dialog just shown is the last one recorded; the ASSERT ends the test if a command
        // opened none.
        ASSERT_FALSE(script_->dialogs.isEmpty());
        const FileDialogOptions shown = script_->dialogs.takeLast();
        EXPECT_EQ(shown.title, step.title);
        EXPECT_EQ(shown.filter, step.filter);
        EXPECT_EQ(shown.defaultSuffix, step.suffix);
        EXPECT_EQ(script_->dialogStartNames.takeLast(), step.startName) << qPrintable(step.title);
    }
    EXPECT_EQ(script_->errors, QStringList());
    EXPECT_EQ(files(), (QStringList{"s1.pmp", "s2.pmp", "t1.txt"}));
}

TEST_F(ProjectCommandsTest, CancelDoesNothing)
{
    in().grid().replaceCells(oddCells());
    writeFile(path("keep.txt"), "old");
    // Each command gets a cancel in turn. The grid, the folder and the existing file must all stay
    // as they were, with no error.
    for (auto command : {&TfrmMain::cmdSaveClick, &TfrmMain::cmdLoadClick, &TfrmMain::cmdTXTClick}) {
        answer(std::nullopt);
        (window_.get()->*command)();
    }
    EXPECT_EQ(in().grid().cells(), oddCells());
    EXPECT_EQ(files(), QStringList{"keep.txt"});
    EXPECT_EQ(readFile(path("keep.txt")), "old");
    EXPECT_EQ(script_->errors, QStringList());
}

TEST_F(ProjectCommandsTest, AFailedLoadReportsAndLeavesTheGrid)
{
    // A project is 10,000 cells of four bytes, so 39,999 bytes is one byte short.
    writeFile(path("short.pmp"), QByteArray(39999, '\0'));
    writeFile(path("empty.pmp"), QByteArray());
    in().grid().replaceCells(oddCells());
    const struct {
        QString file;
        QString error;
    } cases[] = {
        {path("short.pmp"), "Read beyond end of file"},
        {path("empty.pmp"), "Read beyond end of file"},
        {path("missing.pmp"), "File not found"},
        {path("no such folder/a.pmp"), "Invalid filename"},
    };
    for (const auto &c : cases) {
        answer(c.file);
        window_->cmdLoadClick();
        ASSERT_FALSE(script_->errors.isEmpty()) << qPrintable(c.file);
        EXPECT_EQ(script_->errors.takeLast(), c.error);
        // After every refusal the grid still holds the drawing, so a failed load writes no cell.
        EXPECT_EQ(in().grid().cells(), oddCells()) << qPrintable(c.file);
    }
}

TEST_F(ProjectCommandsTest, AFailedSaveReportsTheRunTimeText)
{
    // A save into a missing folder reports the same text that a load from one does.
    answer(path("no such folder/a.pmp"));
    window_->cmdSaveClick();
    EXPECT_EQ(script_->errors, QStringList{"Invalid filename"});
}

TEST_F(ProjectCommandsTest, ALoadKeepsTheCurrentSmileyCodesAndPictures)
{
    // 40,000 zero bytes load as slot 0 in every cell. Everything set up below belongs to the
    // palette and must come through the load unchanged.
    writeFile(path("zeros.pmp"), QByteArray(40000, '\0'));
    window_->imgClick(5);
    in().palette().SetCode(3, CyrillicCode);
    QImage red(16, 16, QImage::Format_RGB32);
    red.fill(Qt::red);
    in().palette().SetPicture(2, red);
    // The tooltip is read before the load so that any change the load made to it would show.
    const QString tooltip = in().ui().img[3]->toolTip();

    answer(path("zeros.pmp"));
    window_->cmdLoadClick();

    TProjectGrid::Cells zeros;
    zeros.fill(0);
    EXPECT_EQ(in().grid().cells(), zeros);
    EXPECT_EQ(in().palette().CurrentSmiley(), 5);
    EXPECT_EQ(in().palette().Code(3), CyrillicCode);
    EXPECT_EQ(in().palette().Code(4), TSmileyPalette::builtInCode(4));
    EXPECT_EQ(in().palette().Picture(2).corner(), red);
    // Slot 7 was never touched, so it must still show the built-in picture.
    EXPECT_TRUE(samePixels(in().palette().Picture(7).corner(), TSmileyPalette::builtInPicture(7)));
    EXPECT_EQ(in().ui().img[3]->toolTip(), tooltip);
    EXPECT_EQ(script_->errors, QStringList());
}

// The loaded window must show exactly what a fresh window that loaded the same file
// shows, whatever the earlier drawing left on screen.
TEST_F(ProjectCommandsTest, CellsEmptyInTheLoadedFileShowEmpty)
{
    TProjectGrid loaded;
    stampView(loaded, {0, 0, 4, 4}, {0, 0}, 1); // a smiley block in the top-left corner
    answer(path("small.pmp"));
    // The small drawing is put in and saved, then replaced by a full view of slot 6, so the load
    // must clear the cells the file leaves empty.
    in().grid().replaceCells(loaded.cells());
    window_->cmdSaveClick();

    in().grid().ClearGrid();
    stampView(in().grid(), {0, 0, 24, 24}, {0, 0}, 6); // the whole view
    // The timer handler is called by hand before and after this load, and after the fresh window's
    // load, so each screen is compared only once it has run.
    window_->TimerTimer();
    answer(path("small.pmp"));
    window_->cmdLoadClick();
    window_->TimerTimer();

    auto script = std::make_shared<PromptScript>();
    const auto fresh = newWindow(script);
    script->fileNames.push_back(path("small.pmp"));
    fresh->cmdLoadClick();
    fresh->TimerTimer();

    // Both the grid's canvas and a grab of the widget must be equal.
    EXPECT_EQ(in().ui().StringGrid->canvas(), WindowProbe(*fresh).ui().StringGrid->canvas());
    EXPECT_EQ(in().ui().StringGrid->grab().toImage(), WindowProbe(*fresh).ui().StringGrid->grab().toImage());
    // The fresh window does show the block, so equal screens are not two blank ones.
    const QImage blank = WindowProbe(*newWindow(std::make_shared<PromptScript>())).ui().StringGrid->grab().toImage();
    EXPECT_NE(WindowProbe(*fresh).ui().StringGrid->grab().toImage(), blank);
    EXPECT_EQ(script_->errors, QStringList());
}

TEST_F(ProjectCommandsTest, TheClipboardGetsTheTextAsUnicode)
{
    // Slot 0 goes in cells (0, 0) and (0, 1), and slot 1 in cell (1, 1). Row 0 therefore gives one
    // code and row 1 gives that code then B. Empty cells add nothing, each row ends in CR LF, and
    // the empty rows below are left out.
    in().palette().SetCode(0, CyrillicCode);
    in().palette().SetCode(1, "B");
    stampView(in().grid(), {0, 0, 0, 1}, {0, 0}, 0);
    stampView(in().grid(), {1, 1, 1, 1}, {0, 0}, 1);
    window_->cmdBufferClick();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Привет\r\nПриветB\r\n"));
    // The clipboard holds Unicode text, while smileSource keeps the code page's bytes.
    EXPECT_EQ(window_->smileSource(), CyrillicCode + "\r\n" + CyrillicCode + "B\r\n");

    in().grid().ClearGrid();
    // A cleared grid puts an empty text on the clipboard, not a column of blank rows.
    window_->cmdBufferClick();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString());
    EXPECT_EQ(script_->errors, QStringList());
}

TEST_F(ProjectCommandsTest, TheTextFileGetsWindows1251Bytes)
{
    in().palette().SetCode(2, CyrillicCode);
    // Cells (0, 0) and (1, 0) both hold slot 2, giving its code twice and one CR LF.
    stampView(in().grid(), {0, 0, 1, 0}, {0, 0}, 2);
    answer(path("out.txt"));
    window_->cmdTXTClick();
    EXPECT_EQ(readFile(path("out.txt")), CyrillicCode + CyrillicCode + "\r\n");

    in().grid().ClearGrid();
    answer(path("out.txt"));
    // Exporting an empty grid over the same name leaves the file empty, so its old contents are
    // not kept.
    window_->cmdTXTClick();
    EXPECT_EQ(readFile(path("out.txt")), QByteArray());
    EXPECT_EQ(script_->errors, QStringList());
}

TEST_F(ProjectCommandsTest, ATextFileThatCannotBeCreatedIsNamedInTheError)
{
    stampView(in().grid(), {0, 0, 0, 0}, {0, 0}, 7);
    const QString target = path("no such folder/out.txt");
    answer(target);
    window_->cmdTXTClick();
    // The message quotes the full target path and the system's text for a missing folder.
    EXPECT_EQ(script_->errors,
              QStringList{QStringLiteral("Cannot create file \"%1\". %2").arg(target, FileRunTime::systemDescription(ENOENT))});
    // The failed write still leaves the built text available: slot 7's built-in code and one CR
    // LF.
    EXPECT_EQ(window_->smileSource(), TSmileyPalette::builtInCode(7) + "\r\n");
}

// With a file-size limit below a project's size (ulimit -f 20), the save fails as on a full
// disk instead of the signal ending the program; nothing is left beside the target, the
// drawing is kept, and the window goes on working. The child leaves SIGXFSZ as a shell does.
TEST_F(ProjectCommandsTest, UnderAFileSizeLimitASaveReportsDiskFullAndTheWindowGoesOn)
{
    // The limit is 20 KiB, about half of a 40,000-byte project, so the save cannot complete while
    // the text export stays below it.
    const QString outcome = runRestricted(ChildRestrictions::fileSize(20 * 1024), [&] {
        stampView(in().grid(), {0, 0, 24, 24}, {0, 0}, 5);
        answer(path("drawing.pmp"));
        // The buttons are clicked rather than the handlers called, so the window's connections are
        // part of what is checked.
        in().ui().cmdSave->click();
        const QStringList afterSave = files();
        answer(path("drawing.txt")); // a text far below the limit
        in().ui().cmdTXT->click();
        // The child's result is one line: the errors, the files after the save, the files after
        // the export and one drawn cell. In the expected line the save left no file at all, the
        // export worked, and cell (24, 24) still holds slot 5.
        return script_->errors.join('/') + " | " + afterSave.join(',') + " | " + files().join(',') + " | " +
               QString::number(in().grid().Cell(24, 24));
    });
    EXPECT_EQ(outcome, "Disk full |  | drawing.txt | 5");
}
