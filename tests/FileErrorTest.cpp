// The file run-time: each error made real on disk, block reads, and the safe replace.
#include "storage/BlockRead.h"
#include "storage/FileError.h"
#include "storage/SafeWrite.h"

#include "support/FailureText.h"
#include "support/Files.h"
#include "support/Printing.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

using namespace FileRunTime;

namespace {

// Byte i is first plus i modulo 50, so the values repeat every 50 bytes; pattern(3, 'a') is "abc".
// A shorter pattern with the same first byte is always a prefix of a longer one, which the
// block-read test relies on when it compares the first 40 of 50 bytes.
QByteArray pattern(int size, char first)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(first + i % 50);
    return bytes;
}

// Uses lstat, so a symbolic link reports its own mode and not its target's. A missing entry gives
// 0, and every S_IS check on 0 is false.
mode_t modeOf(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
}

// Every entry under dir, hidden ones included, with its mode and (for files) bytes.
std::map<QString, std::pair<mode_t, QByteArray>> snapshot(const QString &dir)
{
    // A std::map keyed by relative path makes two snapshots compare equal regardless of the order
    // the iterator visits entries in.
    std::map<QString, std::pair<mode_t, QByteArray>> entries;
    // System is needed for the fifo to be listed. Only regular files have their bytes read, so the
    // snapshot never opens the pipe, where a read with no writer would block.
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const mode_t mode = modeOf(path);
        entries[QDir(dir).relativeFilePath(path)] = {mode, S_ISREG(mode) ? readFile(path) : QByteArray()};
    }
    return entries;
}

// A folder anyone may write to, so an unprivileged child meets only the denials a
// case sets up, with a few files in it.
class Workspace {
public:
    // The QTemporaryDir and everything in it are removed when the Workspace goes out of scope, so
    // each case starts from an empty folder.
    Workspace()
    {
        EXPECT_TRUE(dir_.isValid());
        ::chmod(QFile::encodeName(dir_.path()).constData(), 0777);
    }
    QString path(const QString &name) const { return dir_.filePath(name); }
    QString root() const { return dir_.path(); }

    // Each entry backs failure cases: old.bin is 200 bytes, more than the 100-byte size limit;
    // readonly.bin is 0444 for the unprivileged child; short.bin has 5 bytes, so a 6-byte read
    // runs past its end; folder is 0755, so another user cannot create files in it; the pipe has
    // neither reader nor writer.
    void fill() const
    {
        writeFile(path("old.bin"), pattern(200, 'a'));
        writeFile(path("readonly.bin"), pattern(200, 'A'), 0444);
        writeFile(path("short.bin"), "12345");
        writeFile(path("empty.bin"), "");
        // A failed ASSERT here returns only from fill, not from the test that called it.
        ASSERT_TRUE(QDir(root()).mkdir("folder"));
        ::chmod(QFile::encodeName(path("folder")).constData(), 0755);
        ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe")).constData(), 0666), 0);
    }

private:
    QTemporaryDir dir_;
};

struct FailureCase {
    const char *name;
    ChildRestrictions restrictions;
    std::function<void(const Workspace &)> action;
    QString expected; // "{dir}" stands for the workspace's path
};

// Captures by value because the returned function runs later, in the child. The name is a string
// literal, so copying the pointer is enough.
std::function<void(const Workspace &)> reading(const char *name, qsizetype size)
{
    return [=](const Workspace &w) { readBlock(w.path(name), size); };
}

std::function<void(const Workspace &)> replacing(const char *name, qsizetype size,
                                                 CreateFailure how = CreateFailure::RunTime)
{
    return [=](const Workspace &w) { replaceFile(w.path(name), pattern(int(size), '0'), how); };
}

} // namespace

// The texts of the errors a user meets are made real on disk below; here what the
// number alone does not decide: a missing entry is a missing file or a missing folder,
// and an error without a text of its own is given by its number.
TEST(FileErrorText, TellsAMissingFileFromAMissingFolderAndFallsBackToTheNumber)
{
    // A file of this name under the temp folder is expected to be absent, while its folder exists,
    // which is what makes the first case "File not found" rather than "Invalid filename".
    const QString existingFolder = QDir::tempPath() + "/x.bin";
    const struct {
        int err;
        QString path;
        const char *expected;
    } cases[] = {
        {ENOENT, existingFolder, "File not found"},
        {ENOENT, QDir::tempPath() + "/no such folder/x.bin", "Invalid filename"},
        {ENOENT, QString(), "Invalid filename"},
        {EIO, existingFolder, "I/O error 5"},
        {EINVAL, existingFolder, "I/O error 22"},
    };
    // Each errno goes through both errorText and a raised failure, so the two paths must give the
    // same text.
    for (const auto &c : cases) {
        EXPECT_EQ(errorText(c.err, c.path), c.expected) << "errno " << c.err;
        EXPECT_EQ(failureOf([&] { raise(c.err, c.path); }), c.expected) << "errno " << c.err;
    }
}

// Each failure made real on disk, some in a child that is unprivileged or short of
// resources; whatever fails, nothing in the folder may change.
TEST(FileRunTime, FailuresOnDiskGiveTheirTextsAndChangeNothing)
{
    // fileSize(100) cuts a 1000-byte write short, and openFiles(0) makes every open fail, so the
    // disk-full and too-many-files texts can be produced without filling a disk.
    const ChildRestrictions none = ChildRestrictions::none();
    const ChildRestrictions unprivileged = ChildRestrictions::unprivileged();
    const ChildRestrictions smallFiles = ChildRestrictions::fileSize(100);
    const ChildRestrictions noFileHandles = ChildRestrictions::openFiles(0);
    // "{dir}" stays literal until each case has a workspace. The %2 is the system's own
    // description, so the expected text follows the platform's wording.
    const QString cannotCreate = QStringLiteral("Cannot create file \"{dir}/%1\". %2");
    const FailureCase cases[] = {
        {"missing file", none, reading("nothing.bin", 10), "File not found"},
        {"missing folder", none, reading("nowhere/x.bin", 10), "Invalid filename"},
        {"file used as folder", none, reading("old.bin/x.bin", 10), "Invalid filename"},
        {"folder read as file", none, reading("folder", 10), "File access denied"},
        {"short file", none, reading("short.bin", 6), "Read beyond end of file"},
        {"empty file", none, reading("empty.bin", 1), "Read beyond end of file"},
        {"read-only file opened to read", unprivileged, reading("readonly.bin", 10), "File access denied"},
        {"no file handles to read", noFileHandles, reading("old.bin", 10), "Too many open files"},
        {"short write", smallFiles, replacing("old.bin", 1000), "Disk full"},
        {"short write of a new file", smallFiles, replacing("new.bin", 1000), "Disk full"},
        {"read-only target", unprivileged, replacing("readonly.bin", 10), "File access denied"},
        {"read-only target, create texts", unprivileged, replacing("readonly.bin", 10, CreateFailure::CannotCreate),
         cannotCreate.arg("readonly.bin", systemDescription(EACCES))},
        {"folder not writable", unprivileged, replacing("folder/new.bin", 10), "File access denied"},
        {"target in missing folder", none, replacing("nowhere/x.bin", 10), "Invalid filename"},
        {"target in missing folder, create texts", none, replacing("nowhere/x.bin", 10, CreateFailure::CannotCreate),
         cannotCreate.arg("nowhere/x.bin", systemDescription(ENOENT))},
        {"folder as target", none, replacing("folder", 10), "File access denied"},
        {"no file handles to write", noFileHandles, replacing("old.bin", 10), "Too many open files"},
        {"pipe nobody writes to", none, reading("pipe", 10), QStringLiteral("I/O error %1").arg(EAGAIN)},
        {"pipe nobody reads", none, replacing("pipe", 10), QStringLiteral("I/O error %1").arg(ENXIO)},
        {"empty name to read", none, [](const Workspace &) { readBlock(QString(), 10); }, "Invalid filename"},
        {"empty name to write", none, [](const Workspace &) { replaceFile(QString(), "a"); }, "Invalid filename"},
    };
    // Every case gets a fresh, filled workspace, so one failure cannot leave state that another
    // case sees.
    for (const FailureCase &c : cases) {
        SCOPED_TRACE(c.name);
        const Workspace workspace;
        workspace.fill();
        const auto before = snapshot(workspace.root());
        // The action runs in a child under the case's restrictions, and the failure text it ends
        // with comes back as a string.
        const QString text = failureInChild(c.restrictions, [&] { c.action(workspace); });
        // The expected text is copied into a QString first because replace changes its string in
        // place and c is const.
        EXPECT_EQ(text, QString(c.expected).replace("{dir}", workspace.root()));
        // Comparing the whole tree, modes and bytes included, shows that a failed read or replace
        // left no extra file behind and did not touch old.bin, readonly.bin or the pipe.
        EXPECT_TRUE(snapshot(workspace.root()) == before);
    }
}

TEST(FileRunTime, ReadBlockReturnsExactlyTheFirstBytes)
{
    const Workspace workspace;
    writeFile(workspace.path("long.bin"), pattern(50, 'a'));
    EXPECT_EQ(readBlock(workspace.path("long.bin"), 40), pattern(40, 'a'));
    EXPECT_EQ(readBlock(workspace.path("long.bin"), 50), pattern(50, 'a'));
    // A size of 0 gives an empty array.
    EXPECT_EQ(readBlock(workspace.path("long.bin"), 0), QByteArray());
}

TEST(ReplaceFile, WritesExactlyTheBytesAndNothingElse)
{
    const struct {
        const char *name;
        // A value of -1 leaves no file before the replace, so creation is tested along with
        // overwriting.
        int oldSize; // -1: no file yet
        int newSize;
    } cases[] = {
        {"new file", -1, 300},
        {"longer file shrinks", 5000, 300},
        {"shorter file grows", 10, 300},
        {"empty bytes empty the file", 300, 0},
        {"empty new file", -1, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Workspace workspace;
        const QString target = workspace.path("target.bin");
        if (c.oldSize >= 0)
            writeFile(target, pattern(c.oldSize, 'x'));
        replaceFile(target, pattern(c.newSize, 'a'));
        EXPECT_EQ(readFile(target), pattern(c.newSize, 'a'));
        // Exactly one entry must be left, so no temporary or backup file may remain beside the
        // target.
        EXPECT_EQ(QDir(workspace.root()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"target.bin"});
    }
}

TEST(ReplaceFile, NewFileGetsTheUsualModeUnderTheUmask)
{
    const Workspace workspace;
    // Restored before any EXPECT, and the call is wrapped in failureOf, so a throw cannot leave
    // the process umask changed for later tests.
    const mode_t saved = ::umask(027);
    const QString text = failureOf([&] { replaceFile(workspace.path("new.bin"), "abc"); });
    ::umask(saved);
    EXPECT_EQ(text, NoError);
    // Masking with 07777 drops the file-type bits. The expected mode is 0666 under umask 027: 0666
    // & ~027 = 0640.
    EXPECT_EQ(modeOf(workspace.path("new.bin")) & 07777, 0640u);
}

TEST(ReplaceFile, KeepsTheModeOfAnExistingFile)
{
    // The list includes executable and read-only modes; each one must come through the replace
    // unchanged.
    for (const mode_t mode : {0600, 0604, 0640, 0755, 0444}) {
        SCOPED_TRACE(mode);
        const Workspace workspace;
        const QString target = workspace.path("target.bin");
        writeFile(target, "old", mode);
        replaceFile(target, "new");
        EXPECT_EQ(readFile(target), "new");
        EXPECT_EQ(modeOf(target) & 07777, mode);
    }
}

TEST(ReplaceFile, RootKeepsAnotherUsersOwnership)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    const Workspace workspace;
    const QString target = workspace.path("theirs.bin");
    writeFile(target, "old");
    // After root gives the file to another user and group, the replace must not hand it to root.
    ASSERT_EQ(::chown(QFile::encodeName(target).constData(), UnprivilegedId, UnprivilegedId), 0);
    replaceFile(target, "new");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
    EXPECT_EQ(st.st_uid, UnprivilegedId);
    EXPECT_EQ(st.st_gid, UnprivilegedId);
}

TEST(ReplaceFile, WritesThroughSymbolicLinksAndKeepsThem)
{
    const struct {
        const char *name;
        std::vector<std::pair<const char *, const char *>> links; // link name, what it points to
        const char *written;                                      // the link replaceFile is given
        const char *target;                                       // the file that must get the bytes
        bool targetExists;
    } cases[] = {
        {"relative link", {{"link", "target.bin"}}, "link", "target.bin", true},
        {"absolute link", {{"link", "{dir}/folder/target.bin"}}, "link", "folder/target.bin", true},
        {"link into a folder", {{"folder/link", "../target.bin"}}, "folder/link", "target.bin", true},
        {"chain of links", {{"a", "b"}, {"b", "folder/target.bin"}}, "a", "folder/target.bin", true},
        {"dangling link", {{"link", "folder/new.bin"}}, "link", "folder/new.bin", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Workspace workspace;
        ASSERT_TRUE(QDir(workspace.root()).mkdir("folder"));
        if (c.targetExists)
            writeFile(workspace.path(c.target), "old contents");
        for (const auto &[name, pointee] : c.links) {
            // Replacing "{dir}" turns the absolute-link case into a real path inside this
            // workspace.
            const QByteArray to = QString::fromLatin1(pointee).replace("{dir}", workspace.root()).toLocal8Bit();
            ASSERT_EQ(::symlink(to.constData(), QFile::encodeName(workspace.path(name)).constData()), 0);
        }
        // Reads every link's target again; comparing this with the targets read before shows the
        // replace neither redirected nor replaced any link.
        const auto links = [&] {
            QStringList found;
            for (const auto &[name, pointee] : c.links)
                found << QFile(workspace.path(name)).symLinkTarget();
            return found;
        };
        const QStringList linksBefore = links();

        replaceFile(workspace.path(c.written), "new");

        EXPECT_EQ(readFile(workspace.path(c.target)), "new");
        // modeOf uses lstat, so this shows the bytes went into a regular file at the end of the
        // chain and not into a new link.
        EXPECT_TRUE(S_ISREG(modeOf(workspace.path(c.target))));
        for (const auto &[name, pointee] : c.links)
            EXPECT_TRUE(S_ISLNK(modeOf(workspace.path(name)))) << name;
        EXPECT_EQ(links(), linksBefore);
        // No file whose name contains ".bin." may be left in either folder.
        EXPECT_EQ(QDir(workspace.path("folder")).entryList(QDir::Files | QDir::Hidden).filter(".bin."), QStringList());
        EXPECT_EQ(QDir(workspace.root()).entryList(QDir::Files | QDir::Hidden).filter(".bin."), QStringList());
    }
}

TEST(ReplaceFile, CannotCreateNamesTheFullCleanPath)
{
    const Workspace workspace;
    const QString expected = QStringLiteral("Cannot create file \"%1\". %2")
                                 .arg(workspace.path("nowhere/x.txt"), systemDescription(ENOENT));
    // The path holds "other/..", and the text must name the cleaned absolute path.
    EXPECT_EQ(failureOf([&] {
                  replaceFile(workspace.path("other/../nowhere/x.txt"), "a", CreateFailure::CannotCreate);
              }),
              expected);

    const QString saved = QDir::currentPath();
    // Run with a relative path from inside the workspace, the same failure must name the same
    // absolute path. The previous current folder is restored before the check.
    ASSERT_TRUE(QDir::setCurrent(workspace.root()));
    const QString relative =
        failureOf([&] { replaceFile(QStringLiteral("nowhere/x.txt"), "a", CreateFailure::CannotCreate); });
    QDir::setCurrent(saved);
    EXPECT_EQ(relative, expected);
    // Guards against the expected text matching only because the description is empty.
    EXPECT_FALSE(systemDescription(ENOENT).isEmpty());
}

// Renaming a file over a pipe or device would replace it rather than write to it.
TEST(ReplaceFile, WritesIntoAPipeWhereItIs)
{
    const Workspace workspace;
    const QByteArray fifo = QFile::encodeName(workspace.path("pipe"));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    // Opening the read end with O_NONBLOCK returns at once. Because a reader exists, the writer's
    // open does not fail the way it does in the "pipe nobody reads" case.
    const int reader = ::open(fifo.constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);

    replaceFile(workspace.path("pipe"), "through the pipe");

    char buffer[64] = {};
    // A failed read returns -1, which the next check clamps to 0, giving an empty array.
    const ssize_t n = ::read(reader, buffer, sizeof buffer);
    ::close(reader);
    EXPECT_EQ(QByteArray(buffer, int(std::max<ssize_t>(n, 0))), "through the pipe");
    // The pipe must still be a fifo, not a regular file put in its place.
    EXPECT_TRUE(S_ISFIFO(modeOf(workspace.path("pipe"))));
}
