// Recovery copies: their layout, which ones a start may offer, and the keeper that
// writes them off the GUI thread.
#include "storage/DrawingRecovery.h"
#include "storage/Recovery.h"
#include "storage/SafeWrite.h"
#include "text/LocalName.h"

#include "support/FailureText.h"
#include "support/Files.h"
#include "support/Printing.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/file.h>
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
    return {drawing(seed), sourceName, QDateTime::fromMSecsSinceEpoch(1765600000123 + seed, Qt::UTC), {}};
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

    // A time no copy can have is unknown; the drawing is still there to restore.
    for (const qint64 forged : {std::numeric_limits<qint64>::min(), qint64(-1), qint64(253402300800000)}) {
        QByteArray bytes = good;
        qToLittleEndian<qint64>(forged, bytes.data() + 8);
        const std::optional<Recovery::Copy> read = Recovery::decode(bytes);
        ASSERT_TRUE(read) << forged;
        EXPECT_FALSE(read->time.isValid()) << forged;
        EXPECT_EQ(read->cells, sampleCopy(1, QString()).cells);
    }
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

// A damaged or foreign copy may still hold the only trace of a drawing: it is moved
// aside, never deleted, and its new name is there to tell the user.
TEST(RecoveryCopy, AFileThatIsNoCopyIsKeptAsideAndNamed)
{
    const StateHome home;
    QDir().mkpath(home.recovery());
    const QString broken = home.recovery() + "/broken.pmr";
    for (const char *aside : {"/broken.pmr.damaged", "/broken.pmr.damaged-2"}) {
        writeFile(broken, QByteArray("not a copy: ") + aside);
        EXPECT_EQ(Recovery::orphaned(), QStringList{broken});
        const Recovery::ReadResult read = Recovery::readCopy(broken);
        EXPECT_FALSE(read.copy);
        EXPECT_EQ(read.keptAside, home.recovery() + aside);
        EXPECT_EQ(readFile(home.recovery() + aside), QByteArray("not a copy: ") + aside);
        EXPECT_FALSE(QFile::exists(broken));
        EXPECT_EQ(Recovery::damagedText(read.keptAside),
                  QStringLiteral("Копия несохранённого рисунка повреждена и не восстановлена; она сохранена как «%1»")
                      .arg(home.recovery() + aside));
    }
    EXPECT_EQ(Recovery::orphaned(), QStringList());
    EXPECT_EQ(failureOf([&] { Recovery::read(home.recovery() + "/gone.pmr"); }), "File not found");
}

// Someone who can write the recovery folder (or put a link in place of it) must not
// make the program overwrite another file through a link: links are replaced, or the
// write fails naming the copy, and their targets stay as they were.
TEST(RecoveryCopy, ALinkPlantedInTheFolderIsNeverFollowed)
{
    const QTemporaryDir elsewhere;
    const QString precious = elsewhere.filePath("precious.txt");
    const struct {
        const char *name;
        bool linkCopy;
        bool linkLock;
        bool linkFolder;
        bool writes;
    } cases[] = {
        {"the copy a link", true, false, false, true},
        {"the lock file a link", false, true, false, false},
        {"the folder a link", false, false, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const StateHome home;
        writeFile(precious, "keep me");
        Recovery::Keeper keeper;
        const QByteArray copyName = QFile::encodeName(keeper.path());
        if (c.linkFolder) {
            QDir().mkpath(home.recovery().section('/', 0, -2));
            ASSERT_EQ(::symlink(QFile::encodeName(elsewhere.path()).constData(), QFile::encodeName(home.recovery()).constData()), 0);
            // The target folder holds a file of the copy's name, which must not change.
            writeFile(elsewhere.filePath(QFileInfo(keeper.path()).fileName()), "keep me too");
        } else {
            ASSERT_TRUE(QDir().mkpath(home.recovery()));
        }
        if (c.linkCopy) {
            ASSERT_EQ(::symlink(QFile::encodeName(precious).constData(), copyName.constData()), 0);
        }
        if (c.linkLock) {
            ASSERT_EQ(::symlink(QFile::encodeName(precious).constData(), copyName.chopped(4).append(".lock").constData()), 0);
        }

        const QString failure = failureOf([&] { keeper.write(sampleCopy(1, QString())); });
        EXPECT_EQ(readFile(precious), "keep me");
        if (c.writes) {
            EXPECT_EQ(failure, NoError);
            EXPECT_TRUE(QFileInfo(keeper.path()).isFile() && !QFileInfo(keeper.path()).isSymLink());
            EXPECT_TRUE(sameCopy(Recovery::read(keeper.path()), sampleCopy(1, QString())));
        } else {
            EXPECT_TRUE(failure.startsWith(QStringLiteral("Копия несохранённого рисунка не записана в «%1»: ").arg(keeper.path())))
                << failure.toStdString();
        }
        if (c.linkFolder) {
            EXPECT_EQ(readFile(elsewhere.filePath(QFileInfo(keeper.path()).fileName())), "keep me too");
            EXPECT_EQ(Recovery::orphaned(), QStringList()); // nothing is read through it either
            QFile::remove(elsewhere.filePath(QFileInfo(keeper.path()).fileName()));
        }
    }
}

// A write killed between its temporary file and the rename leaves the newest cells in
// the temporary file: whole, they are offered as the copy; cut short, the file goes and
// the copy before it is offered, at the same start, also when no copy was there yet. A
// temporary file a running write holds is left alone.
TEST(RecoveryCopy, ATemporaryFileOfAKilledWriteIsOfferedWhenWholeAndRemovedWhenNot)
{
    const StateHome home;
    ASSERT_TRUE(QDir().mkpath(home.recovery()));
    const QString whole = home.recovery() + "/101-a.pmr";
    const QString cut = home.recovery() + "/102-b.pmr";
    const QString running = home.recovery() + "/103-c.pmr";
    const QString first = home.recovery() + "/104-d.pmr"; // killed in its first write
    const auto temporary = [](const QString &copy, const char *suffix) {
        return LocalName::decode(FileRunTime::temporaryPrefix(LocalName::encode(copy)) + suffix);
    };
    for (const QString &copy : {whole, cut, running})
        writeFile(copy, Recovery::encode(sampleCopy(1, copy)), 0600);
    writeFile(temporary(whole, "Xy12Ab"), Recovery::encode(sampleCopy(2, whole)), 0600);
    writeFile(temporary(cut, "Q0q0Q0"), Recovery::encode(sampleCopy(2, cut)).chopped(100), 0600);
    writeFile(temporary(running, "Zz9Zz9"), Recovery::encode(sampleCopy(2, running)).left(50), 0600);
    writeFile(temporary(first, "Fr1st0"), Recovery::encode(sampleCopy(3, first)), 0600);
    const int held = ::open(QFile::encodeName(temporary(running, "Zz9Zz9")).constData(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    const QStringList offered = Recovery::orphaned();
    EXPECT_EQ(QSet<QString>(offered.begin(), offered.end()), QSet<QString>({whole, cut, running, first}));
    EXPECT_TRUE(sameCopy(Recovery::read(whole), sampleCopy(2, whole)));
    EXPECT_TRUE(sameCopy(Recovery::read(first), sampleCopy(3, first)));
    EXPECT_TRUE(sameCopy(Recovery::read(cut), sampleCopy(1, cut)));
    EXPECT_FALSE(QFile::exists(temporary(whole, "Xy12Ab")));
    EXPECT_FALSE(QFile::exists(temporary(cut, "Q0q0Q0")));
    EXPECT_TRUE(QFile::exists(temporary(running, "Zz9Zz9")));
    ::close(held);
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
        EXPECT_TRUE(recovery.flushNow());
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
    EXPECT_EQ(failed.at(0).at(0).toString(), QStringLiteral("Копия несохранённого рисунка не записана в «%1»: %2")
                                                 .arg(recovery.copyPath(), QString::fromLocal8Bit(std::strerror(ENOTDIR))));
    EXPECT_FALSE(recovery.flushNow());
}
