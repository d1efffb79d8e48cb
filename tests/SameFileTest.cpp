// The safe replace keeps the file itself: what the old file carried (ACL, extended
// attributes, other names, owner), where its folder refuses new files, and what its
// temporary files look like to the next save.
#include "storage/SafeWrite.h"

#include "support/FailureText.h"
#include "support/Files.h"
#include "support/Printing.h"
#include "support/RestrictedChild.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <tuple>
#include <fcntl.h>
#include <functional>
#include <map>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace FileRunTime;

namespace {

const QByteArray OldContent = "the old drawing";
const QByteArray NewContent = "the new drawing, longer than the old one";

QByteArray local(const QString &path)
{
    return QFile::encodeName(path);
}

struct stat statOf(const QString &path)
{
    struct stat st {};
    EXPECT_EQ(::lstat(local(path).constData(), &st), 0) << path.toStdString();
    return st;
}

// Every extended attribute of path, the ACL (system.posix_acl_access) among them.
std::map<QByteArray, QByteArray> attributes(const QString &path)
{
    std::map<QByteArray, QByteArray> found;
    QByteArray names(4096, '\0');
    const ssize_t size = ::llistxattr(local(path).constData(), names.data(), size_t(names.size()));
    if (size <= 0)
        return found;
    names.truncate(size);
    for (const QByteArray &name : names.split('\0')) {
        if (name.isEmpty())
            continue;
        QByteArray value(4096, '\0');
        const ssize_t n = ::lgetxattr(local(path).constData(), name.constData(), value.data(), size_t(value.size()));
        found[name] = n >= 0 ? value.left(n) : QByteArray("<unreadable>");
    }
    return found;
}

// An ACL in the form the system keeps it as an extended attribute: a version, then
// (tag, permissions, id) entries in tag order.
QByteArray acl(std::initializer_list<std::tuple<quint16, quint16, quint32>> entries)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian<quint32>(2, bytes.data());
    for (const auto &[tag, permissions, id] : entries) {
        char entry[8];
        qToLittleEndian<quint16>(tag, entry);
        qToLittleEndian<quint16>(permissions, entry + 2);
        qToLittleEndian<quint32>(id, entry + 4);
        bytes.append(entry, 8);
    }
    return bytes;
}
constexpr quint16 UserObj = 0x01, User = 0x02, GroupObj = 0x04, Mask = 0x10, Other = 0x20;
constexpr quint32 NoId = 0xFFFFFFFF;

void setAttribute(const QString &path, const char *name, const QByteArray &value)
{
    ASSERT_EQ(::lsetxattr(local(path).constData(), name, value.constData(), size_t(value.size()), 0), 0)
        << name << ": " << std::strerror(errno);
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// A folder anyone may enter, holding target.pmp with the old content.
class Folder {
public:
    Folder()
    {
        ::chmod(local(dir_.path()).constData(), 0777);
        writeFile(target(), OldContent, 0644);
    }
    QString path(const QString &name) const { return dir_.filePath(name); }
    QString root() const { return dir_.path(); }
    QString target() const { return path(QStringLiteral("target.pmp")); }

private:
    QTemporaryDir dir_;
};

} // namespace

// Each case sets up what a new file could not carry, replaces the target and checks
// that the file, whatever became of its inode, still carries all of it and nothing was
// left beside it.
TEST(SameFile, AReplaceKeepsWhatTheOldFileCarried)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the cases give files to another user and drop to that user";
    struct Case {
        const char *name;
        std::function<void(const Folder &)> setup;
        ChildRestrictions restrictions;
        bool sameInode; // only a write into the file itself can keep it
    };
    const ChildRestrictions none = ChildRestrictions::none();
    const ChildRestrictions unprivileged = ChildRestrictions::unprivileged();
    const Case cases[] = {
        {"ACL",
         [](const Folder &f) {
             // user::rw-, user:nobody:rw-, group::r--, mask::rw-, other::r--
             setAttribute(f.target(), "system.posix_acl_access",
                          acl({{UserObj, 6, NoId}, {User, 6, 65534}, {GroupObj, 4, NoId}, {Mask, 6, NoId}, {Other, 4, NoId}}));
         },
         none, false},
        {"no ACL in a folder with a default ACL",
         [](const Folder &f) {
             setAttribute(f.root(), "system.posix_acl_default",
                          acl({{UserObj, 7, NoId}, {User, 7, 65534}, {GroupObj, 5, NoId}, {Mask, 7, NoId}, {Other, 5, NoId}}));
         },
         none, false},
        {"extended attributes",
         [](const Folder &f) {
             setAttribute(f.target(), "user.origin", "archive");
             setAttribute(f.target(), "user.empty", QByteArray());
         },
         none, false},
        {"another hard link",
         [](const Folder &f) { ASSERT_EQ(::link(local(f.target()).constData(), local(f.path("other name")).constData()), 0); },
         none, true},
        {"folder refusing new files, the file writable",
         [](const Folder &f) {
             ::chmod(local(f.target()).constData(), 0666);
             ::chmod(local(f.root()).constData(), 0755);
         },
         unprivileged, true},
        {"owner that cannot be given to a new file",
         [](const Folder &f) { ::chmod(local(f.target()).constData(), 0666); }, unprivileged, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Folder folder;
        const QTemporaryDir cache; // where a refused backup goes
        ::chmod(local(cache.path()).constData(), 0777);
        qputenv("XDG_CACHE_HOME", local(cache.path()));
        c.setup(folder);
        const struct stat before = statOf(folder.target());
        const auto attributesBefore = attributes(folder.target());
        const QStringList entriesBefore = entries(folder.root());

        EXPECT_EQ(failureInChild(c.restrictions, [&] { replaceFile(folder.target(), NewContent); }), NoError);

        qunsetenv("XDG_CACHE_HOME");
        const struct stat after = statOf(folder.target());
        EXPECT_EQ(readFile(folder.target()), NewContent);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_gid, before.st_gid);
        EXPECT_EQ(after.st_nlink, before.st_nlink);
        EXPECT_TRUE(attributes(folder.target()) == attributesBefore);
        if (c.sameInode) {
            EXPECT_EQ(after.st_ino, before.st_ino);
        }
        if (before.st_nlink > 1) {
            EXPECT_EQ(readFile(folder.path("other name")), NewContent);
        }
        EXPECT_EQ(entries(folder.root()), entriesBefore);
        // The backup went once the new content was on the disk.
        EXPECT_TRUE(QDir(cache.path() + "/pelmora/backup").isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    }
}

// A write into the file itself that fails has cut the old drawing short: the error
// names the backup, which holds it whole.
TEST(SameFile, AFailedWriteInPlaceNamesTheBackupThatHoldsTheOldContent)
{
    const Folder folder;
    ASSERT_EQ(::link(local(folder.target()).constData(), local(folder.path("other name")).constData()), 0);
    const QString text = failureInChild(ChildRestrictions::fileSize(20),
                                        [&] { replaceFile(folder.target(), NewContent.repeated(4)); });

    const QRegularExpression expected(QStringLiteral("^Disk full\\. The previous content is kept in \"(%1/\\.target\\.pmp\\.pelmora-backup-[A-Za-z0-9]{6})\"$")
                                          .arg(QRegularExpression::escape(folder.root())));
    const QRegularExpressionMatch match = expected.match(text);
    ASSERT_TRUE(match.hasMatch()) << text.toStdString();
    EXPECT_EQ(readFile(match.captured(1)), OldContent);
}

// Temporary files of a save are ".<name>.pelmora-save-XXXXXX", locked while written.
// A killed save leaves one unlocked, which the next save of the same target removes;
// one that a running save holds, another target's and look-alikes stay.
TEST(SameFile, ASaveRemovesStaleTemporaryFilesAndLeavesLiveOnes)
{
    const Folder folder;
    const QByteArray prefix = temporaryPrefix(local(folder.target()));
    EXPECT_EQ(prefix, local(folder.path(QStringLiteral(".target.pmp.pelmora-save-"))));
    const QString stale = QFile::decodeName(prefix + "Stale1");
    const QString live = QFile::decodeName(prefix + "Live00");
    const QString otherTarget = folder.path(QStringLiteral(".other.pmp.pelmora-save-Stale1"));
    const QString lookAlike = QFile::decodeName(prefix + "toolong");
    for (const QString &name : {stale, live, otherTarget, lookAlike})
        writeFile(name, "left over");
    const int held = ::open(local(live).constData(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    replaceFile(folder.target(), NewContent);
    ::close(held);

    EXPECT_EQ(readFile(folder.target()), NewContent);
    EXPECT_FALSE(QFile::exists(stale));
    EXPECT_TRUE(QFile::exists(live));
    EXPECT_TRUE(QFile::exists(otherTarget));
    EXPECT_TRUE(QFile::exists(lookAlike));
}
