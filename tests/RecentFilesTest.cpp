// The recent projects: newest first, one entry per file, at most eight, kept in the
// settings file between runs.
#include "storage/RecentFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

namespace {

// Each test gets a fresh temporary folder with its own INI file, so no test sees another's list.
// The members must stay in this order, because each one's initializer uses the one declared before
// it.
struct Settings {
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("settings.ini"));
    QSettings settings{file, QSettings::IniFormat};

    // Gives distinct absolute paths inside the temporary folder. The files themselves are never
    // created here.
    QString path(int n) const { return dir.filePath(QStringLiteral("drawing%1.pmp").arg(n)); }
};

} // namespace

TEST(RecentFiles, NewestFirstWithOneEntryPerFile)
{
    Settings s;
    RecentFiles recent(s.settings);
    EXPECT_TRUE(recent.list().isEmpty());
    recent.add(s.path(1));
    recent.add(s.path(2));
    recent.add(s.path(3));
    EXPECT_EQ(recent.list(), QStringList({s.path(3), s.path(2), s.path(1)}));
    // Loading an older one again moves it to the front; another spelling of the same
    // path is the same entry.
    recent.add(s.dir.path() + QStringLiteral("/sub/../drawing1.pmp"));
    // The sub/../ spelling resolves to path(1), so the list 3,2,1 becomes 1,3,2 rather than
    // gaining a fourth entry.
    EXPECT_EQ(recent.list(), QStringList({s.path(1), s.path(3), s.path(2)}));
}

TEST(RecentFiles, KeepsTheEightNewest)
{
    Settings s;
    RecentFiles recent(s.settings);
    for (int n = 1; n <= 10; ++n)
        recent.add(s.path(n));
    QStringList expected;
    // Ten adds with a limit of eight drop paths 1 and 2, leaving 10 down to 3.
    for (int n = 10; n >= 3; --n)
        expected << s.path(n);
    EXPECT_EQ(recent.list(), expected);
}

TEST(RecentFiles, RelativePathsAreStoredAbsolute)
{
    Settings s;
    RecentFiles recent(s.settings);
    recent.add(QStringLiteral("relative.pmp"));
    EXPECT_EQ(recent.list(), QStringList({QDir::current().absoluteFilePath(QStringLiteral("relative.pmp"))}));
    // This removes the entry by the same relative spelling, which must resolve to the stored
    // absolute path.
    recent.remove(QStringLiteral("relative.pmp"));
    EXPECT_TRUE(recent.list().isEmpty());
}

TEST(RecentFiles, RemoveDropsOnlyThatFile)
{
    Settings s;
    RecentFiles recent(s.settings);
    for (int n = 1; n <= 3; ++n)
        recent.add(s.path(n));
    recent.remove(s.path(2));
    recent.remove(s.path(7)); // not listed: nothing changes
    EXPECT_EQ(recent.list(), QStringList({s.path(3), s.path(1)}));
}

TEST(RecentFiles, KeptAcrossRunsInTheSettingsFile)
{
    Settings s;
    {
        RecentFiles recent(s.settings);
        recent.add(s.path(1));
        recent.add(s.path(2));
    }
    // A second QSettings object on the same file reads the list only through what the first one
    // wrote to that file.
    QSettings again(s.file, QSettings::IniFormat);
    EXPECT_EQ(RecentFiles(again).list(), QStringList({s.path(2), s.path(1)}));
}

TEST(RecentFiles, AHandEditedListIsCutToTheLimitWithoutBlanksOrRepeats)
{
    Settings s;
    // This gives 14 entries: a blank, path 1 twice, then 2 to 12. Dropping the blank and the
    // repeat leaves 1 to 12, and the limit keeps 1 to 8.
    QStringList stored{QString(), s.path(1), s.path(1)};
    for (int n = 2; n <= 12; ++n)
        stored << s.path(n);
    s.settings.setValue(QStringLiteral("recentFiles"), stored);
    const QStringList listed = RecentFiles(s.settings).list();
    // ASSERT stops the test here, so first() and last() below never run on an empty list.
    ASSERT_EQ(listed.size(), RecentFiles::Limit);
    EXPECT_EQ(listed.first(), s.path(1));
    EXPECT_EQ(listed.last(), s.path(8));
}
