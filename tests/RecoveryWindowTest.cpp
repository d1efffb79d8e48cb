// The window's recovery copy over whole runs: a run killed with an unsaved drawing
// leaves a copy the next start offers, a signal ends a run as a close nobody answers,
// and a drawing that is saved or given up leaves nothing behind.
#include "storage/ProjectFile.h"
#include "storage/Recovery.h"
#include "support/ConfFolder.h"
#include "support/Printing.h"
#include "support/RestrictedChild.h"
#include "support/SampleSets.h"
#include "support/WindowHarness.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <fcntl.h>
#include <csignal>
#include <functional>
#include <limits>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// XDG_STATE_HOME in a folder of the test's own while it lives, so that only the copies
// of this test's windows are there to be offered; the runner's folder comes back after.
class StateHome {
public:
    StateHome() : previous_(qgetenv("XDG_STATE_HOME")) { qputenv("XDG_STATE_HOME", QFile::encodeName(dir_.path())); }
    ~StateHome() { qputenv("XDG_STATE_HOME", previous_); }
    StateHome(const StateHome &) = delete;
    StateHome &operator=(const StateHome &) = delete;

    QString recovery() const { return dir_.path() + QStringLiteral("/pelmora/recovery"); }
    // The copies in the recovery folder, held by a window or not.
    QStringList copies() const { return QDir(recovery()).entryList({QStringLiteral("*.pmr")}, QDir::Files); }
    // Everything in the recovery folder: copies, their locks, temporary files.
    QStringList everything() const
    {
        return QDir(recovery()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

private:
    QTemporaryDir dir_;
    QByteArray previous_;
};

// A window in a folder whose conf folder is empty, so that nothing it loads or saves at
// close touches anything outside the test's folders.
struct Session {
    ConfFolder folder;
    StateHome home;
    Session() { folder.makeConf(); }
    QString path(const QString &name) const { return folder.root() + QLatin1Char('/') + name; }
};

// Cells as one letter each, to pass them out of a child and compare them readably.
QString cellsText(const TProjectGrid::Cells &cells)
{
    QString text;
    for (const SmileyIndex cell : cells)
        text += QLatin1Char(char('a' + cell));
    return text;
}

TProjectGrid::Cells emptyCells()
{
    TProjectGrid::Cells cells;
    cells.fill(EmptyCell);
    return cells;
}

// Another run of this test program: a fresh process (a fork of this one would inherit
// Qt's worker threads as if they still ran, and can hang on them), which does one part
// of a test and reports through a pipe. Its part and the pipe are named in its
// environment; it starts in this process's current folder with its environment.
constexpr char PartVariable[] = "PELMORA_TEST_CHILD";
constexpr char ReportVariable[] = "PELMORA_TEST_REPORT";
// The runner gives every run folders of its own for these; a child uses its parent's.
constexpr const char *SharedFolders[] = {"XDG_STATE_HOME", "XDG_CONFIG_HOME"};
QByteArray parentsVariable(const char *name)
{
    return QByteArray("PELMORA_TEST_PARENTS_") + name;
}

class Child {
public:
    explicit Child(const QByteArray &part)
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        QByteArrayList variables;
        for (char **v = environ; *v; ++v)
            if (!QByteArray(*v).startsWith(PartVariable) && !QByteArray(*v).startsWith(ReportVariable))
                variables << QByteArray(*v);
        variables << QByteArray(PartVariable) + '=' + part << QByteArray(ReportVariable) + '=' + QByteArray::number(fds[1]);
        for (const char *name : SharedFolders)
            variables << parentsVariable(name) + '=' + qgetenv(name);
        std::vector<char *> envp;
        for (QByteArray &v : variables)
            envp.push_back(v.data());
        envp.push_back(nullptr);
        char self[] = "/proc/self/exe";
        char *argv[] = {self, nullptr};
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
            ::execve(self, argv, envp.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        if (pid_ < 0)
            ::close(fds[0]);
        else
            fd_ = fds[0];
    }
    ~Child()
    {
        if (pid_ > 0 && !ended_) {
            ::kill(pid_, SIGKILL);
            finish();
        }
    }
    Child(const Child &) = delete;
    Child &operator=(const Child &) = delete;

    pid_t pid() const { return pid_; }
    // The report up to its next line break (without it), or all there is when the child ended first.
    QByteArray readLine()
    {
        while (!report_.contains('\n') && readMore()) {
        }
        const qsizetype end = report_.indexOf('\n');
        const QByteArray line = report_.left(end);
        report_.remove(0, end < 0 ? report_.size() : end + 1);
        return line;
    }
    // Waits for the end: the rest of the report and how the child ended.
    QByteArray finish()
    {
        while (readMore()) {
        }
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
        if (pid_ > 0 && !ended_)
            while (::waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
            }
        ended_ = true;
        return report_;
    }
    int status() const { return status_; }
    std::string howItEnded() const
    {
        if (pid_ <= 0)
            return "never started";
        if (WIFSIGNALED(status_))
            return "killed by signal " + std::to_string(WTERMSIG(status_));
        if (WIFEXITED(status_))
            return "exit " + std::to_string(WEXITSTATUS(status_));
        return "status " + std::to_string(status_);
    }

private:
    bool readMore()
    {
        if (fd_ < 0)
            return false;
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(fd_, buffer, sizeof buffer)) < 0 && errno == EINTR) {
        }
        if (n > 0)
            report_.append(buffer, n);
        return n > 0;
    }

    pid_t pid_ = -1;
    int fd_ = -1;
    int status_ = -1;
    bool ended_ = false;
    QByteArray report_;
};

void report(const QByteArray &line)
{
    writeAll(qEnvironmentVariableIntValue(ReportVariable), line + '\n');
}

// "crash <project>": saves a drawing as project, changes it, waits until the copy is
// written by itself, reports the cells and is killed.
[[noreturn]] void crashPart(const QString &project)
{
    WindowHarness h;
    h.script->fileNames.push_back(project);
    h.stamp(3, {1, 1});
    h.ui().cmdSave->click();
    h.stamp(5, {4, 2});
    h.stroke({{0, 5}, {1, 5}, {2, 5}});
    const QString recovery = Recovery::folder();
    if (!QTest::qWaitFor([&] { return !QDir(recovery).entryList({QStringLiteral("*.pmr")}, QDir::Files).isEmpty(); },
                         4000)) {
        report("no copy written");
        ::_exit(1);
    }
    report(cellsText(h.grid().cells()).toLatin1());
    ::raise(SIGKILL);
    ::_exit(1);
}

// "signal": edits a code and the drawing, reports "ready" from the event loop and runs
// it until it ends; then reports how and the cells.
[[noreturn]] void signalPart()
{
    {
        WindowHarness h;
        h.palette().SetCode(9, "mine");
        h.stamp(2, {3, 3});
        h.stamp(6, {0, 0});
        QTimer::singleShot(0, [] { report("ready"); });
        // A signal that reaches nothing leaves the loop running: end it before the alarm.
        QTimer::singleShot(10000, [] { QCoreApplication::exit(7); });
        const int code = QApplication::exec();
        report(QByteArray::number(code) + ' ' + (h.window.isVisible() ? "shown" : "closed") + ' '
               + cellsText(h.grid().cells()).toLatin1());
    }
    ::_exit(0);
}

// "restore": answers "Восстановить" to the one copy offered, reports the cells and is
// killed the moment the offer is done.
[[noreturn]] void restorePart()
{
    WindowHarness h;
    h.script->recoveryAnswers.push_back(RecoveryAnswer::Restore);
    h.window.offerRecovery();
    report(cellsText(h.grid().cells()).toLatin1());
    ::raise(SIGKILL);
    ::_exit(1);
}

// In a child, does its part in place of the tests, once the runner's application exists.
class ChildPart : public testing::Environment {
public:
    void SetUp() override
    {
        const QByteArray part = qgetenv(PartVariable);
        if (part.isEmpty())
            return;
        ::alarm(30); // a child that hangs must not hang the run
        for (const char *name : SharedFolders) {
            QDir(QFile::decodeName(qgetenv(name))).removeRecursively(); // its own, unused
            qputenv(name, qgetenv(parentsVariable(name)));
        }
        if (part.startsWith("crash "))
            crashPart(QFile::decodeName(part.mid(6)));
        if (part == "signal")
            signalPart();
        if (part == "restore")
            restorePart();
        report("unknown part " + part);
        ::_exit(1);
    }
};

[[maybe_unused]] testing::Environment *const childPart = testing::AddGlobalTestEnvironment(new ChildPart);

} // namespace

// A run is killed (kill -9) with a drawing changed since its last save. The next start
// offers that drawing once, by its file's name and its time; "Позже" keeps it for a later
// start, "Восстановить" brings back exactly those cells and the file's name, unsaved, as
// one step, and the old copy goes. Ctrl+Z takes the step back, but the restored drawing
// is still unsaved work, a redo away: its copy stays and the close asks.
TEST(RecoveryWindow, ADrawingKilledUnsavedIsOfferedAndRestoredAsOneStepThatCanBeUndone)
{
    const Session run;
    const QString project = run.path(QStringLiteral("drawing.pmp"));
    Child child("crash " + QFile::encodeName(project));
    const QString drawn = QString::fromLatin1(child.finish().trimmed());
    ASSERT_TRUE(WIFSIGNALED(child.status()) && WTERMSIG(child.status()) == SIGKILL)
        << child.howItEnded() << ": " << drawn.toStdString();
    ASSERT_EQ(drawn.size(), GridCells) << drawn.toStdString();
    ASSERT_EQ(drawn.count(QLatin1Char(char('a' + EmptyCell))), GridCells - 5) << "one cell saved, four changed after";

    const QStringList left = Recovery::orphaned();
    ASSERT_EQ(left.size(), 1);
    const std::optional<Recovery::Copy> copy = Recovery::read(left[0]);
    ASSERT_TRUE(copy);
    const QString when = copy->time.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    ASSERT_EQ(when.size(), 16);

    {
        WindowHarness later;
        later.window.offerRecovery(); // no answer scripted: "Позже"
        EXPECT_EQ(later.script->recoveryQuestions, QStringList{when});
        EXPECT_EQ(later.script->recoveryDrawings, QStringList{QStringLiteral("drawing.pmp")});
        EXPECT_EQ(cellsText(later.grid().cells()), cellsText(emptyCells()));
        EXPECT_TRUE(later.in.editor().isClean());
        EXPECT_TRUE(later.window.close());
    }
    EXPECT_EQ(Recovery::orphaned(), left) << "kept for a later start";

    WindowHarness h;
    h.script->recoveryAnswers.push_back(RecoveryAnswer::Restore);
    h.window.offerRecovery();
    EXPECT_EQ(h.script->recoveryQuestions, QStringList{when});
    EXPECT_EQ(cellsText(h.grid().cells()), drawn);
    EXPECT_EQ(h.window.currentFile(), project);
    EXPECT_FALSE(h.in.editor().isClean());
    EXPECT_FALSE(QFile::exists(left[0]));
    EXPECT_EQ(Recovery::orphaned(), QStringList());

    // Unsaved: the close asks (and, cancelled, keeps the window).
    EXPECT_FALSE(h.window.close());
    EXPECT_EQ(h.script->unsavedQuestions, 1);

    QTest::keyClick(h.ui().StringGrid, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(cellsText(h.grid().cells()), cellsText(emptyCells()));
    EXPECT_FALSE(h.in.editor().canUndo());
    EXPECT_FALSE(h.in.editor().isClean()) << "the restored drawing is a redo away, saved nowhere";
    QTest::qWait(2500); // past the copy's delay
    ASSERT_EQ(run.home.copies().size(), 1) << "its copy stays";
    const std::optional<Recovery::Copy> kept = Recovery::read(run.home.recovery() + QLatin1Char('/') + run.home.copies()[0]);
    ASSERT_TRUE(kept);
    EXPECT_EQ(cellsText(kept->cells), drawn) << "holding the restored drawing";
    EXPECT_FALSE(h.window.close());
    EXPECT_EQ(h.script->unsavedQuestions, 2) << "the close asks";
    // Saved as it is shown, the restored drawing is still only a redo away: still asked.
    h.script->fileNames.push_back(run.path(QStringLiteral("before.pmp")));
    QTest::keyClick(h.ui().StringGrid, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(QFile::exists(run.path(QStringLiteral("before.pmp"))));
    EXPECT_FALSE(h.window.close());
    EXPECT_EQ(h.script->unsavedQuestions, 3);
    QTest::keyClick(h.ui().StringGrid, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(cellsText(h.grid().cells()), drawn);
    h.script->unsavedAnswers.push_back(UnsavedAnswer::DontSave);
    EXPECT_TRUE(h.window.close());
    EXPECT_EQ(run.home.copies(), QStringList()) << "given up: the copy goes";
}

// An offered copy answered "Удалить" is gone with its lock, the drawing untouched; one
// answered "Позже" stays and the next start offers it again. The copy is one a window
// left behind when it went without a close.
TEST(RecoveryWindow, DeleteRemovesTheCopyAndLaterKeepsItForTheNextStart)
{
    const struct {
        const char *name;
        RecoveryAnswer answer;
        bool kept;
    } cases[] = {{"Удалить", RecoveryAnswer::Delete, false}, {"Позже", RecoveryAnswer::Later, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Session run;
        TProjectGrid::Cells cells = emptyCells();
        cells[7] = 2;
        {
            Recovery::Keeper gone;
            gone.write({cells, QString(), QDateTime::currentDateTimeUtc(), {}});
        }
        const QStringList before = run.home.everything();
        ASSERT_EQ(before.size(), 2) << "the copy and its lock";

        {
            WindowHarness h;
            h.script->recoveryAnswers.push_back(c.answer);
            h.window.offerRecovery();
            EXPECT_EQ(h.script->recoveryQuestions.size(), 1);
            EXPECT_EQ(h.script->recoveryDrawings, QStringList{QStringLiteral("Без имени")});
            EXPECT_EQ(cellsText(h.grid().cells()), cellsText(emptyCells()));
            EXPECT_TRUE(h.in.editor().isClean());
            EXPECT_EQ(run.home.everything(), c.kept ? before : QStringList());
        }
        // One window at a time: each holds the process's shutdown signals.
        WindowHarness next;
        next.window.offerRecovery();
        EXPECT_EQ(next.script->recoveryQuestions.size(), c.kept ? 1 : 0);
    }

    // A copy whose time was forged is offered by its name alone.
    const Session run;
    {
        Recovery::Keeper gone;
        gone.write({emptyCells(), run.path(QStringLiteral("a.pmp")),
                    QDateTime::fromMSecsSinceEpoch(std::numeric_limits<qint64>::min(), Qt::UTC), {}});
    }
    WindowHarness h;
    h.window.offerRecovery();
    EXPECT_EQ(h.script->recoveryDrawings, QStringList{QStringLiteral("a.pmp")});
    EXPECT_EQ(h.script->recoveryQuestions, QStringList{QString()});
}

// A copy of a drawing whose set this machine lacks: restored, it names the missing set
// as a load does, and a save writes the set's name the copy kept, not a blank one.
TEST(RecoveryWindow, ARestoredDrawingWhoseSetIsMissingIsSavedNamingTheSet)
{
    const Session run;
    TProjectGrid::Cells cells = emptyCells();
    cells[0] = itemValue("gone", "wave");
    {
        Recovery::Keeper gone;
        gone.write({cells, QString(), QDateTime::currentDateTimeUtc(), {}},
                   [](const QString &) { return QStringLiteral("Пропавший набор"); });
    }
    WindowHarness h;
    h.script->recoveryAnswers.push_back(RecoveryAnswer::Restore);
    h.window.offerRecovery();
    ASSERT_EQ(h.grid().cells()[0], cells[0]);
    ASSERT_EQ(h.script->notices.size(), 1);
    EXPECT_TRUE(h.script->notices[0].startsWith(QStringLiteral("В наборе «Пропавший набор» нет 1 смайлика")))
        << qPrintable(h.script->notices[0]);
    const QString saved = run.path(QStringLiteral("restored.pmp"));
    h.script->fileNames.push_back(saved);
    h.window.saveAsClick();
    const ProjectFile::ProjectRead read = ProjectFile::loadProjectFile(saved);
    ASSERT_EQ(read.table.size(), 1u);
    EXPECT_EQ(read.table[0].setName, QStringLiteral("Пропавший набор"));
}

// A shutdown signal while the event loop runs ends the run as a close nobody answers:
// the process exits by itself, the record holds the code edited in this run, and the
// drawing changed a moment before (well within the copy's delay) is in its copy, left
// for the next start.
TEST(RecoveryWindow, AShutdownSignalSavesTheCodesAndKeepsTheUnsavedDrawing)
{
    for (const int signalNumber : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signalNumber);
        const Session run;
        Child child("signal");
        ASSERT_EQ(child.readLine(), "ready") << child.finish().constData();
        ASSERT_EQ(::kill(child.pid(), signalNumber), 0);
        const QByteArray ended = child.finish().trimmed();
        ASSERT_TRUE(WIFEXITED(child.status()) && WEXITSTATUS(child.status()) == 0)
            << child.howItEnded() << ": " << ended.constData();
        const QList<QByteArray> report = ended.split(' ');
        ASSERT_EQ(report.size(), 3) << ended.constData();
        EXPECT_EQ(report[0], "0") << "the loop ended by the close";
        EXPECT_EQ(report[1], "closed");

        QList<QByteArray> codes = builtInCodes();
        codes[9] = "mine";
        EXPECT_EQ(run.folder.read(QStringLiteral("configuration.pmc")), recordBytes(recordWithCodes(codes)));

        const QStringList left = Recovery::orphaned();
        ASSERT_EQ(left.size(), 1);
        const std::optional<Recovery::Copy> copy = Recovery::read(left[0]);
        ASSERT_TRUE(copy);
        EXPECT_EQ(cellsText(copy->cells), QString::fromLatin1(report[2]));
        EXPECT_EQ(report[2].count(char('a' + EmptyCell)), GridCells - 2);
    }
}

// Once the copy is written, a save, an undo back to the drawing as loaded or a close
// answered "Не сохранять" removes it, and the window leaves nothing in the folder; a
// close answered "Отмена" keeps it.
TEST(RecoveryWindow, ASavedOrAbandonedDrawingLeavesNoCopy)
{
    const std::pair<const char *, std::function<void(const Session &, WindowHarness &)>> cases[] = {
        {"saved", [](const Session &run, WindowHarness &h) {
             h.script->fileNames.push_back(run.path(QStringLiteral("a.pmp")));
             h.ui().cmdSave->click();
             EXPECT_TRUE(QFile::exists(run.path(QStringLiteral("a.pmp"))));
         }},
        {"undone", [](const Session &, WindowHarness &h) {
             QTest::keyClick(h.ui().StringGrid, Qt::Key_Z, Qt::ControlModifier);
         }},
        {"closed, Не сохранять", [](const Session &, WindowHarness &h) {
             h.script->unsavedAnswers.push_back(UnsavedAnswer::DontSave);
             EXPECT_TRUE(h.window.close());
         }},
    };
    for (const auto &[name, action] : cases) {
        SCOPED_TRACE(name);
        const Session run;
        {
            WindowHarness h;
            h.stamp(4, {2, 2});
            ASSERT_TRUE(QTest::qWaitFor([&] { return run.home.copies().size() == 1; }, 3000)) << "within the delay";
            action(run, h);
            EXPECT_EQ(h.script->errors, QStringList{"File not found"}) << "only the start's, without a record";
        }
        // The window went without a close of its own: only what it did removed the copy.
        EXPECT_EQ(run.home.everything(), QStringList());
    }

    const Session run;
    WindowHarness h;
    h.stamp(4, {2, 2});
    ASSERT_TRUE(QTest::qWaitFor([&] { return run.home.copies().size() == 1; }, 3000));
    h.script->unsavedAnswers.push_back(UnsavedAnswer::Cancel);
    EXPECT_FALSE(h.window.close());
    QTest::qWait(200);
    EXPECT_EQ(run.home.copies().size(), 1) << "the question was not answered";
}

namespace {

// A copy a window left behind when it went without a close: the cells with value at
// index, and the drawing's file.
void leaveCopy(int index, SmileyIndex value, const QString &file = QString())
{
    TProjectGrid::Cells cells = emptyCells();
    cells[size_t(index)] = value;
    Recovery::Keeper gone;
    gone.write({cells, file, QDateTime::currentDateTimeUtc(), {}});
}

} // namespace

// Killed right after "Восстановить": the drawing is still on the disk, in the new run's
// copy, since the old copy goes only once that one is written.
TEST(RecoveryWindow, ARunKilledRightAfterARestoreStillHasTheDrawing)
{
    const Session run;
    leaveCopy(42, 6);
    Child child("restore");
    const QString restored = QString::fromLatin1(child.finish().trimmed());
    ASSERT_TRUE(WIFSIGNALED(child.status())) << child.howItEnded() << ": " << restored.toStdString();
    ASSERT_EQ(restored.size(), GridCells);
    const QStringList left = Recovery::orphaned();
    ASSERT_EQ(left.size(), 1);
    const std::optional<Recovery::Copy> copy = Recovery::read(left[0]);
    ASSERT_TRUE(copy);
    EXPECT_EQ(cellsText(copy->cells), restored);
    EXPECT_EQ(copy->cells[42], 6);
}

// Two runs left a drawing each. Restoring the first never lets the second replace it:
// the second waits, on the disk, for the next start.
TEST(RecoveryWindow, OnlyOneCopyIsRestoredAStartTheOthersWait)
{
    const Session run;
    leaveCopy(1, 3);
    leaveCopy(2, 4);
    ASSERT_EQ(Recovery::orphaned().size(), 2);
    {
        WindowHarness h;
        h.script->recoveryAnswers = {RecoveryAnswer::Restore, RecoveryAnswer::Restore};
        h.window.offerRecovery();
        EXPECT_EQ(h.script->recoveryQuestions.size(), 1);
        const int restored = h.grid().cells()[1] == 3 ? 1 : 2;
        EXPECT_EQ(h.grid().cells()[size_t(restored)], restored + 2);
        EXPECT_EQ(h.grid().cells()[size_t(3 - restored)], EmptyCell) << "the other is not mixed in";
        h.script->unsavedAnswers.push_back(UnsavedAnswer::DontSave);
        EXPECT_TRUE(h.window.close());
    }
    const QStringList left = Recovery::orphaned();
    ASSERT_EQ(left.size(), 1) << "the other drawing is kept";
    WindowHarness next;
    next.script->recoveryAnswers = {RecoveryAnswer::Restore};
    next.window.offerRecovery();
    EXPECT_EQ(next.script->recoveryQuestions.size(), 1);
}

// A start with a file given while a copy waits: the offer comes first, a restored drawing
// keeps its own file (never the one being opened), and the file then opens through the
// load's question, which here keeps the restored drawing.
TEST(RecoveryWindow, TheOfferComesBeforeAFileGivenAtStartAndARestoredDrawingKeepsItsOwnFile)
{
    const Session run;
    const QString own = run.path(QStringLiteral("own.pmp"));
    const QString given = run.path(QStringLiteral("given.pmp"));
    {
        TProjectGrid other;
        other.fill({0, 0, 1, 1}, 9);
        QFile file(given);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(reinterpret_cast<const char *>(other.cells().data()), GridCells * 4));
    }
    leaveCopy(5, 2, own);
    WindowHarness h;
    h.script->recoveryAnswers = {RecoveryAnswer::Restore};
    h.script->unsavedAnswers = {UnsavedAnswer::Cancel};
    h.window.start(given);
    EXPECT_EQ(h.script->recoveryQuestions.size(), 1);
    EXPECT_EQ(h.script->unsavedQuestions, 1) << "the given file asks before it replaces the restored drawing";
    EXPECT_EQ(h.grid().cells()[5], 2);
    EXPECT_EQ(h.grid().Cell(0, 0), EmptyCell);
    EXPECT_EQ(h.window.currentFile(), own);
    // Ctrl+S writes the drawing's own file, not the given one.
    QTest::keyClick(h.ui().StringGrid, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(QFile::exists(own));
    QFile file(given);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.read(4), QByteArray("\x09\0\0\0", 4));
}

// Every way a file replaces an unsaved drawing asks the close's question first: "Отмена"
// changes nothing (no dialog, the drawing and its copy stay); "Не сохранять" loads.
TEST(RecoveryWindow, EveryWayInAsksFirstAndTheCopyGoesOnlyAfterTheAnswer)
{
    const Session run;
    const QString project = run.path(QStringLiteral("other.pmp"));
    {
        QFile file(project);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(GridCells * 4, '\0'));
    }
    WindowHarness h;
    h.stamp(4, {2, 2});
    ASSERT_TRUE(QTest::qWaitFor([&] { return run.home.copies().size() == 1; }, 3000));
    const std::pair<const char *, std::function<void()>> ways[] = {
        {"the button", [&] { h.ui().cmdLoad->click(); }},
        {"Ctrl+O", [&] { QTest::keyClick(h.ui().StringGrid, Qt::Key_O, Qt::ControlModifier); }},
        {"a named file (the command line, a drop, a recent file)", [&] { h.window.openProject(project); }},
    };
    for (const auto &[name, way] : ways) {
        SCOPED_TRACE(name);
        const int asked = h.script->unsavedQuestions;
        const qsizetype dialogs = h.script->dialogs.size();
        h.script->unsavedAnswers.push_back(UnsavedAnswer::Cancel);
        way();
        EXPECT_EQ(h.script->unsavedQuestions, asked + 1);
        EXPECT_EQ(h.script->dialogs.size(), dialogs) << "no dialog after Отмена";
        EXPECT_EQ(h.grid().Cell(2, 2), 4);
        QTest::qWait(50);
        EXPECT_EQ(run.home.copies().size(), 1);
    }
    h.script->unsavedAnswers.push_back(UnsavedAnswer::DontSave);
    h.window.openProject(project);
    EXPECT_EQ(h.grid().Cell(2, 2), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return run.home.copies().isEmpty(); }, 3000));
}

// A brush stroke held down is unsaved work as it goes: the "*" and the copy follow it
// before the button is released.
TEST(RecoveryWindow, AStrokeHeldDownIsUnsavedWorkAsItGoes)
{
    const Session run;
    WindowHarness h;
    QTest::keyClick(h.ui().StringGrid, Qt::Key_B);
    h.pick(3);
    QTest::mousePress(h.ui().StringGrid, Qt::LeftButton, {}, WindowHarness::centre(1, 1));
    QTest::mouseMove(h.ui().StringGrid, WindowHarness::centre(6, 1));
    EXPECT_TRUE(QTest::qWaitFor([&] { return h.ui().lblFile->text().endsWith(QLatin1Char('*')); }, 1000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return run.home.copies().size() == 1; }, 3000)) << "within the copy's delay";
    const std::optional<Recovery::Copy> copy = Recovery::read(run.home.recovery() + QLatin1Char('/') + run.home.copies()[0]);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->cells[size_t(cellIndex(6, 1))], 3);
    QTest::mouseRelease(h.ui().StringGrid, Qt::LeftButton, {}, WindowHarness::centre(6, 1));
}
