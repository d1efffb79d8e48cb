// Closing the window: over an unsaved drawing it asks first, and each answer does what
// it says; an unchanged drawing, or one undone back to the saved one, closes without a
// question. The configuration is saved only when the window really closes.
#include "storage/ProjectFile.h"
#include "support/ConfFolder.h"
#include "support/Files.h"
#include "support/Printing.h"
#include "support/RestrictedChild.h"
#include "support/WindowHarness.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

// A window in a folder with an empty conf folder, so that its close writes the record there.
struct Closing {
    ConfFolder folder;
    WindowHarness h;

    Closing()
    {
        folder.makeConf();
        h.script->errors.clear(); // start-up's: no record yet
    }
    QString path(const QString &name) const { return folder.root() + QLatin1Char('/') + name; }
    bool configurationSaved() const { return QFile::exists(folder.confPath(QStringLiteral("configuration.pmc"))); }
    void stamp(SmileyIndex slot, QPoint cell) { h.stamp(slot, cell); }
    void undo() { QTest::keyClick(h.ui().StringGrid, Qt::Key_Z, Qt::ControlModifier); }
    // Saves the drawing through "Сохранить" under name.
    void save(const QString &name)
    {
        h.script->fileNames.push_back(path(name));
        h.ui().cmdSave->click();
    }
};

struct Answer {
    const char *name;
    UnsavedAnswer answer;
    std::optional<QString> saveAs; // the save dialog's answer, if one is asked
    bool closes;
    QStringList files; // project files in the folder afterwards
    QStringList errors;
};

QStringList projectFiles(const Closing &c)
{
    return QDir(c.folder.root()).entryList({QStringLiteral("*.pmp")}, QDir::Files);
}

} // namespace

TEST(CloseQuestion, EachAnswerOverAnUnsavedDrawing)
{
    const Answer answers[] = {
        {"Сохранить, saved", UnsavedAnswer::Save, QStringLiteral("drawing.pmp"), true, {"drawing.pmp"}, {}},
        {"Сохранить, save dialog cancelled", UnsavedAnswer::Save, std::nullopt, false, {}, {}},
        {"Сохранить, save failed", UnsavedAnswer::Save, QStringLiteral("no such folder/drawing.pmp"), false, {},
         {"Invalid filename"}},
        {"Не сохранять", UnsavedAnswer::DontSave, std::nullopt, true, {}, {}},
        {"Отмена, Escape or the close box", UnsavedAnswer::Cancel, std::nullopt, false, {}, {}},
    };
    for (const Answer &a : answers) {
        SCOPED_TRACE(a.name);
        Closing c;
        c.stamp(4, {2, 2});
        c.h.script->unsavedAnswers.push_back(a.answer);
        c.h.script->fileNames.push_back(a.saveAs ? std::optional(c.path(*a.saveAs)) : std::nullopt);
        EXPECT_EQ(c.h.window.close(), a.closes);
        EXPECT_EQ(c.h.script->unsavedQuestions, 1);
        EXPECT_EQ(c.h.window.isVisible(), !a.closes);
        EXPECT_EQ(c.configurationSaved(), a.closes) << "the configuration only with a real close";
        EXPECT_EQ(projectFiles(c), a.files);
        EXPECT_EQ(c.h.script->errors, a.errors);
        if (!a.files.isEmpty()) {
            TProjectGrid saved;
            saved.replaceCells(ProjectFile::loadProject(c.path(a.files[0])));
            EXPECT_EQ(saved.cells(), c.h.grid().cells());
        }
    }
}

// Under a file-size limit below a project's size (as in ulimit -f), the save fails as on a
// full disk: the window stays open and the file saved before is left as it was.
TEST(CloseQuestion, ASaveThatFailsLeavesTheWindowOpenAndTheOldFileUntouched)
{
    Closing c;
    const QByteArray old(40000, '\0'); // a project of zeros
    writeFile(c.path(QStringLiteral("drawing.pmp")), old);
    const QString outcome = runRestricted(ChildRestrictions::fileSize(20 * 1024), [&] {
        c.stamp(4, {2, 2});
        c.h.script->unsavedAnswers.push_back(UnsavedAnswer::Save);
        c.h.script->fileNames.push_back(c.path(QStringLiteral("drawing.pmp")));
        const bool closed = c.h.window.close();
        return QStringLiteral("%1 | %2 | %3")
            .arg(closed ? "closed" : "open", c.h.script->errors.join('/'), c.configurationSaved() ? "record" : "no record");
    });
    EXPECT_EQ(outcome, "open | Disk full | no record");
    EXPECT_EQ(readFile(c.path(QStringLiteral("drawing.pmp"))), old);
}

TEST(CloseQuestion, NoneForADrawingAsLastSavedOrLoadedOrNeverChanged)
{
    const std::pair<const char *, std::function<void(Closing &)>> cases[] = {
        {"never changed", [](Closing &) {}},
        {"New of the empty drawing", [](Closing &c) { c.h.ui().cmdNew->click(); }},
        {"changed and undone", [](Closing &c) {
             c.stamp(4, {2, 2});
             c.undo();
         }},
        {"saved", [](Closing &c) {
             c.stamp(4, {2, 2});
             c.save(QStringLiteral("a.pmp"));
         }},
        {"saved, changed and undone back", [](Closing &c) {
             c.stamp(4, {2, 2});
             c.save(QStringLiteral("a.pmp"));
             c.stamp(5, {3, 3});
             c.stamp(6, {4, 4});
             c.undo();
             c.undo();
         }},
        {"changed, given up for a new one", [](Closing &c) {
             c.stamp(4, {2, 2});
             c.h.script->unsavedAnswers.push_back(UnsavedAnswer::DontSave);
             c.h.ui().cmdNew->click();
             c.h.script->unsavedQuestions = 0;
         }},
        {"loaded, changed and undone back", [](Closing &c) {
             c.stamp(4, {2, 2});
             c.save(QStringLiteral("a.pmp"));
             c.h.ui().cmdNew->click(); // over a saved drawing: no question
             c.h.script->fileNames.push_back(c.path(QStringLiteral("a.pmp")));
             c.h.ui().cmdLoad->click();
             c.h.script->unsavedQuestions = 0;
             c.stamp(5, {3, 3});
             c.undo();
         }},
    };
    for (const auto &[name, before] : cases) {
        SCOPED_TRACE(name);
        Closing c;
        before(c);
        EXPECT_TRUE(c.h.window.close());
        EXPECT_EQ(c.h.script->unsavedQuestions, 0);
        EXPECT_TRUE(c.configurationSaved());
    }
}

TEST(CloseQuestion, AskedAgainAfterUndoingPastTheSavedDrawingOrAFailedSave)
{
    Closing c;
    c.stamp(4, {2, 2});
    c.save(QStringLiteral("a.pmp"));
    c.undo(); // before the save: empty, but not what the file holds
    EXPECT_FALSE(c.h.window.close());
    c.stamp(4, {2, 2}); // the saved drawing again, drawn anew: a new step, not the saved one
    c.h.script->fileNames.push_back(c.path(QStringLiteral("no such folder/b.pmp")));
    c.h.ui().cmdSave->click();
    EXPECT_FALSE(c.h.window.close());
    EXPECT_EQ(c.h.script->unsavedQuestions, 2);
    EXPECT_FALSE(c.configurationSaved());
}

// "Новый" over an unsaved drawing asks the close's question first: Отмена keeps the
// drawing and its file, Сохранить writes it to its file first; after either other answer
// the new drawing has nothing unsaved, and undo brings the drawing before back unsaved.
TEST(CloseQuestion, NewAsksFirstOverAnUnsavedDrawing)
{
    Closing c;
    c.stamp(4, {2, 2});
    c.save(QStringLiteral("a.pmp"));
    c.stamp(5, {3, 3});
    const TProjectGrid::Cells drawn = c.h.grid().cells();

    c.h.script->unsavedAnswers.push_back(UnsavedAnswer::Cancel);
    c.h.ui().cmdNew->click();
    EXPECT_EQ(c.h.script->unsavedQuestions, 1);
    EXPECT_EQ(c.h.grid().cells(), drawn) << "Отмена keeps the drawing";
    QCoreApplication::processEvents(); // the status bar follows once events run
    EXPECT_EQ(c.h.ui().lblFile->text(), QStringLiteral("a.pmp*"));

    c.h.script->unsavedAnswers.push_back(UnsavedAnswer::Save);
    c.h.ui().cmdNew->click();
    EXPECT_EQ(c.h.script->unsavedQuestions, 2);
    EXPECT_EQ(ProjectFile::loadProject(c.path(QStringLiteral("a.pmp"))), drawn) << "saved to its file first";
    EXPECT_EQ(c.h.grid().Cell(3, 3), EmptyCell);
    QCoreApplication::processEvents(); // the status bar follows once events run
    EXPECT_EQ(c.h.ui().lblFile->text(), QStringLiteral("Без имени"));

    c.undo(); // the drawing before, now without a file: unsaved
    EXPECT_EQ(c.h.grid().cells(), drawn);
    QCoreApplication::processEvents(); // the status bar follows once events run
    EXPECT_EQ(c.h.ui().lblFile->text(), QStringLiteral("Без имени*"));
    c.h.script->unsavedAnswers.push_back(UnsavedAnswer::DontSave);
    c.h.ui().cmdNew->click();
    EXPECT_EQ(c.h.script->unsavedQuestions, 3);
    EXPECT_EQ(c.h.grid().Cell(3, 3), EmptyCell);
    EXPECT_TRUE(c.h.window.close()) << "the new drawing closes without a question";
    EXPECT_EQ(c.h.script->unsavedQuestions, 3);
}
