// Recovery copies: their layout, which ones a start may offer, and the keeper that
// writes them off the GUI thread.
#include "storage/DrawingRecovery.h"
#include "storage/Recovery.h"
#include "text/LocalName.h"

#include "support/FailureText.h"
#include "support/Files.h"
#include "support/Printing.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TProjectGrid::Cells drawing(int seed)
{
    TProjectGrid::Cells cells;
    for (int i = 0; i < GridCells; ++i)
        cells[i] = (i * 7 + seed) % (SmileyCount + 1);
    return cells;
}

Recovery::Copy sampleCopy(int seed, const QString &sourceName)
{
    return {drawing(seed), sourceName, QDateTime::fromMSecsSinceEpoch(1765600000123 + seed, Qt::UTC)};
}

bool sameCopy(const std::optional<Recovery::Copy> &a, const Recovery::Copy &b)
{
    return a && a->cells == b.cells && a->sourceName == b.sourceName && a->time == b.time;
}

// XDG_STATE_HOME in a temporary folder for the test's lifetime.
class StateHome {
public:
    StateHome() { qputenv("XDG_STATE_HOME", QFile::encodeName(dir_.path())); }
    ~StateHome() { qunsetenv("XDG_STATE_HOME"); }
    QString recovery() const { return dir_.path() + "/pelmora/recovery"; }

private:
    QTemporaryDir dir_;
};

} // namespace

TEST(RecoveryCopy, HoldsTheCellsTheNameAndTheTimeAndRefusesAnythingElse)
{
    const QString cp1251Name = LocalName::decode("/old archive/\xCF\xF0\xEE\xE5\xEA\xF2.pmp");
    for (const QString &name : {QString(), QStringLiteral("/home/u/рисунок.pmp"), cp1251Name}) {
        const Recovery::Copy copy = sampleCopy(3, name);
        EXPECT_TRUE(sameCopy(Recovery::decode(Recovery::encode(copy)), copy)) << name.toStdString();
    }
    const QByteArray good = Recovery::encode(sampleCopy(1, QStringLiteral("a.pmp")));
    EXPECT_EQ(good.size(), 8 + 8 + 4 + 5 + 40000);
    QByteArray wrongMagic = good;
    wrongMagic[0] = 'X';
    QByteArray nameTooLong = good;
    nameTooLong[16] = char(0xFF); // claims more name bytes than there are
    QByteArray hugeName = good;
    hugeName[19] = char(0x7F);
    const QByteArray refused[] = {QByteArray(), good.left(19), good.chopped(1), good + 'x', wrongMagic, nameTooLong, hugeName};
    for (const QByteArray &bytes : refused)
        EXPECT_FALSE(Recovery::decode(bytes)) << bytes.size();
}

TEST(RecoveryCopy, LivesInTheStateFolder)
{
    {
        const StateHome home;
        EXPECT_EQ(Recovery::folder(), home.recovery());
    }
    qputenv("XDG_STATE_HOME", "relative/state");
    EXPECT_EQ(Recovery::folder(), QDir::homePath() + "/.local/state/pelmora/recovery");
    qunsetenv("XDG_STATE_HOME");
    EXPECT_EQ(Recovery::folder(), QDir::homePath() + "/.local/state/pelmora/recovery");
}

// A copy whose window runs is never offered; one whose window was killed is, exactly as
// it was written, and goes when removed.
TEST(RecoveryCopy, OnlyCopiesNoRunningWindowHoldsAreOffered)
{
    const StateHome home;
    EXPECT_EQ(Recovery::orphaned(), QStringList());
    const Recovery::Copy mine = sampleCopy(5, QStringLiteral("/mine.pmp"));
    Recovery::Keeper keeper;
    keeper.write(mine);
    EXPECT_EQ(readFile(keeper.path()), Recovery::encode(mine));

    // Another window, in a child process killed with SIGKILL while its copy is held.
    const Recovery::Copy theirs = sampleCopy(9, LocalName::decode("/\xCF\xF0\xEE\xE5\xEA\xF2.pmp"));
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        Recovery::Keeper other;
        other.write(theirs);
        ::write(ready[1], "x", 1);
        for (;;)
            ::pause();
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    EXPECT_EQ(Recovery::orphaned(), QStringList()); // both held
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);

    const QStringList offered = Recovery::orphaned();
    ASSERT_EQ(offered.size(), 1);
    EXPECT_NE(offered[0], keeper.path());
    EXPECT_TRUE(sameCopy(Recovery::read(offered[0]), theirs));
    {
        // While one start offers it, another does not, and no one claims a held copy.
        const Recovery::Claim claim(offered[0]);
        EXPECT_TRUE(claim);
        EXPECT_EQ(Recovery::orphaned(), QStringList());
        EXPECT_FALSE(Recovery::Claim(offered[0]));
        EXPECT_FALSE(Recovery::Claim(keeper.path()));
        Recovery::remove(offered[0]);
    }
    EXPECT_EQ(Recovery::orphaned(), QStringList());
    EXPECT_EQ(QDir(home.recovery()).entryList(QDir::Files | QDir::Hidden).size(), 2); // mine and its lock

    // A window that removed its copy leaves nothing behind when it goes.
    keeper.remove();
    EXPECT_EQ(Recovery::orphaned(), QStringList());
}

TEST(RecoveryCopy, AFileThatIsNoCopyIsReadAsNothing)
{
    const StateHome home;
    QDir().mkpath(home.recovery());
    writeFile(home.recovery() + "/broken.pmr", "not a copy");
    EXPECT_EQ(Recovery::orphaned(), QStringList{home.recovery() + "/broken.pmr"});
    EXPECT_FALSE(Recovery::read(home.recovery() + "/broken.pmr"));
    EXPECT_EQ(failureOf([&] { Recovery::read(home.recovery() + "/gone.pmr"); }), "File not found");
}

// The keeper writes a burst of changes once, after the delay, the last cells it was
// given; a clean drawing removes the copy; flushNow writes at once; a keeper that goes
// without removing its copy leaves it to be offered.
TEST(DrawingRecovery, WritesTheLastChangeAfterTheDelayAndRemovesItWhenClean)
{
    const StateHome home;
    QString path;
    {
        DrawingRecovery recovery(std::chrono::milliseconds(300));
        path = recovery.copyPath();
        EXPECT_TRUE(path.startsWith(home.recovery() + "/"));
        recovery.markChanged(drawing(1), QStringLiteral("/a.pmp"));
        recovery.markChanged(drawing(2), QStringLiteral("/b.pmp"));
        EXPECT_FALSE(QFile::exists(path));
        QTest::qWait(100);
        EXPECT_FALSE(QFile::exists(path)); // within the delay
        EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(path); }, 3000));
        recovery.flushNow();
        std::optional<Recovery::Copy> written = Recovery::read(path);
        ASSERT_TRUE(written);
        EXPECT_TRUE(written->cells == drawing(2));
        EXPECT_EQ(written->sourceName, "/b.pmp");
        EXPECT_EQ(Recovery::orphaned(), QStringList()); // held while the keeper lives

        recovery.markChanged(drawing(3), QString());
        recovery.markClean();
        recovery.flushNow();
        EXPECT_FALSE(QFile::exists(path));
        QTest::qWait(400);
        EXPECT_FALSE(QFile::exists(path)); // the change before the clean state is not written later

        recovery.markChanged(drawing(4), QStringLiteral("/c.pmp"));
        recovery.flushNow();
        written = Recovery::read(path);
        ASSERT_TRUE(written);
        EXPECT_TRUE(written->cells == drawing(4));
    }
    EXPECT_EQ(Recovery::orphaned(), QStringList{path});

    {
        DrawingRecovery recovery;
        recovery.markChanged(drawing(5), QString());
        recovery.flushNow();
        recovery.removeCopy();
    }
    EXPECT_EQ(Recovery::orphaned(), QStringList{path});
    EXPECT_EQ(QDir(home.recovery()).entryList(QDir::Files | QDir::Hidden).size(), 2); // the first copy and its lock
}

TEST(DrawingRecovery, AWriteThatFailsIsReported)
{
    const QTemporaryDir dir;
    writeFile(dir.filePath("state"), "a file where a folder should go");
    qputenv("XDG_STATE_HOME", QFile::encodeName(dir.filePath("state")));
    DrawingRecovery recovery(std::chrono::milliseconds(10));
    QSignalSpy failed(&recovery, &DrawingRecovery::writeFailed);
    recovery.markChanged(drawing(1), QString());
    EXPECT_TRUE(failed.wait(3000));
    qunsetenv("XDG_STATE_HOME");
    ASSERT_EQ(failed.count(), 1);
    EXPECT_FALSE(failed.at(0).at(0).toString().isEmpty());
}
