// Safe writes on POSIX calls: a flushed temporary file beside the target renamed over
// it, or, where that would make another file, a write into the file after a backup.
#include "storage/SafeWrite.h"

#include "storage/FileError.h"
#include "storage/PosixFile.h"
#include "text/LocalName.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <cerrno>
#include <climits>
#include <limits>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace FileRunTime {
namespace {

using PosixFile::Descriptor;
using PosixFile::openFile;
using PosixFile::writeAll;

constexpr char TemporaryMark[] = ".pelmora-save-";
constexpr char BackupMark[] = ".pelmora-backup-";
constexpr int SuffixLength = 6;

// Where writing to path really goes: symbolic links followed to their final target,
// even when that target does not exist yet. Sets err and returns nothing on failure.
QByteArray finalTarget(const QString &path, int &err)
{
    constexpr int MaxLinks = 40; // as many as the system itself follows
    QByteArray name = LocalName::encode(path);
    for (int links = 0;; ++links) {
        struct stat st {};
        if (::lstat(name.constData(), &st) != 0) {
            err = errno == ENOENT ? 0 : errno;
            return err ? QByteArray() : name;
        }
        if (!S_ISLNK(st.st_mode))
            return name;
        if (links == MaxLinks) {
            err = ELOOP;
            return QByteArray();
        }
        QByteArray link(PATH_MAX, Qt::Uninitialized);
        const ssize_t n = ::readlink(name.constData(), link.data(), size_t(link.size()));
        if (n < 0 || n == link.size()) {
            err = n < 0 ? errno : ENAMETOOLONG;
            return QByteArray();
        }
        link.truncate(n);
        const qsizetype slash = name.lastIndexOf('/');
        if (!link.startsWith('/') && slash >= 0)
            link.prepend(name.left(slash + 1));
        name = link;
    }
}

QByteArray folderOf(const QByteArray &target)
{
    const qsizetype slash = target.lastIndexOf('/');
    return slash < 0 ? QByteArray() : target.left(slash + 1);
}

// "<folder>[.]<name><mark>", the name cut so that a suffix still fits in a folder entry.
QByteArray prefixIn(const QByteArray &folder, const QByteArray &target, const char *mark, bool hidden)
{
    const QByteArray base = target.mid(target.lastIndexOf('/') + 1);
    const qsizetype room = NAME_MAX - SuffixLength - qstrlen(mark) - (hidden ? 1 : 0);
    return folder + (hidden ? "." : "") + base.left(room) + mark;
}

QByteArray randomSuffix()
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray suffix(SuffixLength, '0');
    for (char &c : suffix)
        c = letters[QRandomGenerator::system()->bounded(int(sizeof letters - 1))];
    return suffix;
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A new file named prefix + a random suffix, locked, and removed again unless kept.
// The lock is taken before the file is trusted: a cleaner that took a file between its
// creation and its lock has removed the name, and another name is tried.
class NewFile {
public:
    NewFile(const QByteArray &prefix, mode_t mode) : fd_(-1)
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QByteArray name = prefix + randomSuffix();
            fd_.reset(openFile(name, O_RDWR | O_CREAT | O_EXCL, mode));
            if (fd_.get() < 0) {
                if (errno == EEXIST)
                    continue;
                break;
            }
            struct stat mine {}, named {};
            if (PosixFile::lockExclusive(fd_.get()) == 0 && ::fstat(fd_.get(), &mine) == 0
                && ::lstat(name.constData(), &named) == 0 && sameFile(mine, named)) {
                name_ = name;
                return;
            }
            fd_.reset(-1);
            errno = EEXIST;
        }
        error_ = errno;
    }
    ~NewFile() { remove(); }
    int error() const { return error_; }
    int fd() const { return fd_.get(); }
    Descriptor &descriptor() { return fd_; }
    const QByteArray &name() const { return name_; }
    void keep() { name_.clear(); }
    void remove()
    {
        if (!name_.isEmpty())
            ::unlink(name_.constData());
        name_.clear();
    }

private:
    Descriptor fd_;
    QByteArray name_;
    int error_ = 0;
};

// Removes the temporary files of target that no running save holds: ones left by a
// save that was killed. A file some save still writes is locked and stays.
void removeStaleTemporaryFiles(const QByteArray &target)
{
    const QByteArray folder = folderOf(target);
    const QByteArray prefix = temporaryPrefix(target).mid(folder.size());
    DIR *dir = ::opendir(folder.isEmpty() ? "." : folder.constData());
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (!name.startsWith(prefix) || name.size() != prefix.size() + SuffixLength)
            continue;
        const QByteArray path = folder + name;
        const Descriptor fd(openFile(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK));
        struct stat held {}, named {};
        if (fd.get() >= 0 && PosixFile::tryLockExclusive(fd.get()) && ::fstat(fd.get(), &held) == 0
            && S_ISREG(held.st_mode) && ::lstat(path.constData(), &named) == 0 && sameFile(held, named))
            ::unlink(path.constData());
    }
    ::closedir(dir);
}

// How replaceFile reports a failure: opening and creating in the form the caller asked
// for, everything else (and every failure under RunTime) with the run-time texts.
class ReplaceFailure {
public:
    ReplaceFailure(const QString &path, CreateFailure createFailure)
        : path_(path), createFailure_(createFailure) {}

    [[noreturn]] void creating(int err) const
    {
        if (createFailure_ == CreateFailure::CannotCreate)
            throw FileError(QStringLiteral("Cannot create file \"%1\". %2")
                                .arg(LocalName::display(QDir::cleanPath(QFileInfo(path_).absoluteFilePath())),
                                     systemDescription(err)));
        raise(err, target_.isEmpty() ? path_ : LocalName::decode(target_));
    }
    [[noreturn]] void writing(int err) const { raise(err, LocalName::decode(target_)); }
    // A write into the file itself that failed after its old content went to backup.
    [[noreturn]] void writingOver(int err, const QByteArray &backup) const
    {
        throw FileError(QStringLiteral("%1. The previous content is kept in \"%2\"")
                            .arg(errorText(err, LocalName::decode(target_)),
                                 LocalName::display(LocalName::decode(backup))));
    }
    void setTarget(const QByteArray &target) { target_ = target; }

private:
    QString path_;
    QByteArray target_;
    CreateFailure createFailure_;
};

// Devices and pipes are written where they are: renaming a file over them would
// replace the device rather than write to it. A pipe nobody reads is refused rather
// than waited for; one with a reader is then written at the reader's pace.
void writeDevice(const QByteArray &target, QByteArrayView bytes, const ReplaceFailure &fail)
{
    Descriptor fd(openFile(target, O_WRONLY | O_TRUNC | O_NONBLOCK));
    if (fd.get() < 0)
        fail.creating(errno);
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
    if (const int err = writeAll(fd.get(), bytes))
        fail.writing(err);
    if (const int err = fd.close())
        fail.writing(err);
}

bool refusesNewFiles(int err)
{
    return err == EACCES || err == EPERM;
}

// A flushed copy of target's content, beside it or else under the user's cache
// folder; its name, or nothing with err set.
QByteArray makeBackup(const QByteArray &target, int &err)
{
    int readError = 0;
    QByteArray old;
    {
        const Descriptor in(openFile(target, O_RDONLY | O_NONBLOCK));
        if (in.get() < 0) {
            err = errno;
            return QByteArray();
        }
        old = PosixFile::readUpTo(in.get(), std::numeric_limits<qint64>::max(), readError);
    }
    if (readError) {
        err = readError;
        return QByteArray();
    }
    const QByteArray cache = LocalName::encode(backupFolder());
    const QByteArray prefixes[] = {
        backupPrefix(target),
        prefixIn(cache + '/', target, BackupMark, false),
    };
    err = 0;
    for (const QByteArray &prefix : prefixes) {
        const bool inCache = &prefix != &prefixes[0];
        if (inCache && !QDir().mkpath(LocalName::decode(cache)))
            break;
        NewFile backup(prefix, 0600);
        if (backup.error()) {
            if (!err)
                err = backup.error();
            if (refusesNewFiles(backup.error()) || backup.error() == EROFS)
                continue;
            return QByteArray();
        }
        int writeError = writeAll(backup.fd(), old);
        if (!writeError)
            writeError = PosixFile::syncFile(backup.fd());
        if (!writeError)
            writeError = backup.descriptor().close();
        if (!writeError)
            writeError = PosixFile::syncFolderOf(backup.name());
        if (writeError) {
            err = writeError;
            return QByteArray();
        }
        const QByteArray name = backup.name();
        backup.keep();
        return name;
    }
    return QByteArray();
}

// Writes bytes into the existing file itself, keeping it the same file with all it
// carries, after its old content went to a flushed backup.
void writeOver(const QByteArray &target, QByteArrayView bytes, const ReplaceFailure &fail)
{
    int err = 0;
    const QByteArray backup = makeBackup(target, err);
    if (backup.isEmpty())
        fail.creating(err);
    Descriptor fd(openFile(target, O_WRONLY));
    if (fd.get() < 0) {
        // Nothing was written: the file holds its old content still.
        err = errno;
        ::unlink(backup.constData());
        fail.creating(err);
    }
    err = writeAll(fd.get(), bytes);
    if (!err && PosixFile::retried([&] { return ::ftruncate(fd.get(), off_t(bytes.size())); }) != 0)
        err = errno;
    if (!err)
        err = PosixFile::syncFile(fd.get());
    if (!err)
        err = fd.close();
    if (err)
        fail.writingOver(err, backup);
    ::unlink(backup.constData());
}

// Copies target's extended attributes, its ACL among them (system.posix_acl_access),
// onto fd; false when one of them cannot be set on the new file. An ACL the new file
// took from its folder's default ACL goes again when the old file had none.
bool copyAttributes(const QByteArray &target, int fd)
{
    QByteArray names;
    for (;;) {
        const ssize_t size = ::llistxattr(target.constData(), nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP || errno == ENOSYS;
        names.resize(size);
        const ssize_t got = ::llistxattr(target.constData(), names.data(), size_t(names.size()));
        if (got >= 0) {
            names.truncate(got);
            break;
        }
        if (errno != ERANGE)
            return false;
    }
    for (const QByteArray &name : names.split('\0')) {
        if (name.isEmpty())
            continue;
        QByteArray value;
        ssize_t size = ::lgetxattr(target.constData(), name.constData(), nullptr, 0);
        if (size < 0)
            return false;
        value.resize(size);
        size = ::lgetxattr(target.constData(), name.constData(), value.data(), size_t(value.size()));
        if (size < 0)
            return false;
        value.truncate(size);
        if (::fsetxattr(fd, name.constData(), value.constData(), size_t(value.size()), 0) != 0)
            return false;
    }
    constexpr char AccessAcl[] = "system.posix_acl_access";
    if (!names.split('\0').contains(AccessAcl) && ::fremovexattr(fd, AccessAcl) != 0 && errno != ENODATA
        && errno != ENOTSUP)
        return false;
    return true;
}

// Gives the new file all the old one had; false when the owner, the group or an
// attribute cannot be given, where only a write into the old file keeps them. Only
// root may give a file away; the mode comes after the owner because a change of owner
// clears the set-id bits, and the attributes last because the ACL sets the mode's
// group bits.
bool takeOver(int fd, const QByteArray &target, const struct stat &old)
{
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
        // Checked below: a change that was not needed may be refused too.
    }
    struct stat now {};
    if (::fstat(fd, &now) != 0 || now.st_uid != old.st_uid || now.st_gid != old.st_gid)
        return false;
    if (::fchmod(fd, old.st_mode & 07777) != 0)
        return false;
    return copyAttributes(target, fd);
}

} // namespace

void ignoreFileSizeSignal()
{
    ::signal(SIGXFSZ, SIG_IGN);
}

int replaceInFolder(int folderFd, const QByteArray &name, QByteArrayView bytes)
{
    ignoreFileSizeSignal();
    const QByteArray prefix = temporaryPrefix(name);
    QByteArray temp;
    Descriptor fd(-1);
    for (int attempt = 0; attempt < 100 && fd.get() < 0; ++attempt) {
        temp = prefix + randomSuffix();
        fd.reset(PosixFile::retried([&] {
            return ::openat(folderFd, temp.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        }));
        if (fd.get() < 0 && errno != EEXIST)
            return errno;
    }
    if (fd.get() < 0)
        return EEXIST;
    // Locked, so that a start tells this write from one a killed run left behind.
    int err = PosixFile::lockExclusive(fd.get());
    if (!err)
        err = writeAll(fd.get(), bytes);
    if (!err)
        err = PosixFile::syncFile(fd.get());
    if (!err && ::renameat(folderFd, temp.constData(), folderFd, name.constData()) != 0)
        err = errno;
    if (err) {
        ::unlinkat(folderFd, temp.constData(), 0);
        return err;
    }
    if (const int closeError = fd.close())
        return closeError;
    err = PosixFile::syncFile(folderFd);
    return err == EINVAL ? 0 : err;
}

QByteArray temporaryPrefix(const QByteArray &target)
{
    return prefixIn(folderOf(target), target, TemporaryMark, true);
}

QByteArray backupPrefix(const QByteArray &target)
{
    return prefixIn(folderOf(target), target, BackupMark, true);
}

QString backupFolder()
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return cache.isEmpty() ? QDir::homePath() + QStringLiteral("/.cache/pelmora/backup")
                           : cache + QStringLiteral("/pelmora/backup");
}

void replaceFile(const QString &path, QByteArrayView bytes, CreateFailure createFailure)
{
    ignoreFileSizeSignal();
    ReplaceFailure fail(path, createFailure);
    if (path.isEmpty())
        fail.creating(ENOENT);
    int err = 0;
    const QByteArray target = finalTarget(path, err);
    if (err)
        fail.creating(err);
    fail.setTarget(target);

    struct stat old {};
    const bool exists = ::stat(target.constData(), &old) == 0;
    if (!exists && errno != ENOENT)
        fail.creating(errno);
    if (exists && !S_ISREG(old.st_mode))
        return writeDevice(target, bytes, fail);
    if (exists) {
        // A direct write would have been refused here, so the replacement is too.
        Descriptor probe(openFile(target, O_WRONLY | O_NONBLOCK));
        if (probe.get() < 0)
            fail.creating(errno);
        // A new file would leave the other names with the old drawing.
        if (old.st_nlink > 1)
            return writeOver(target, bytes, fail);
    }

    removeStaleTemporaryFiles(target);
    NewFile temp(temporaryPrefix(target), exists ? 0600 : 0666);
    if (temp.error()) {
        if (exists && refusesNewFiles(temp.error()))
            return writeOver(target, bytes, fail);
        fail.creating(temp.error());
    }
    if (exists && !takeOver(temp.fd(), target, old)) {
        temp.remove();
        return writeOver(target, bytes, fail);
    }
    if (const int writeError = writeAll(temp.fd(), bytes))
        fail.writing(writeError);
    // Flushed before the rename, or a power cut after it may find the new name on a
    // file whose content never reached the disk.
    if (const int syncError = PosixFile::syncFile(temp.fd()))
        fail.writing(syncError);
    if (::rename(temp.name().constData(), target.constData()) != 0)
        fail.creating(errno);
    temp.keep();
    // The lock goes with the descriptor, after the rename: until then a cleaner sees a
    // save that is running.
    if (const int closeError = temp.descriptor().close())
        fail.writing(closeError);
    if (const int syncError = PosixFile::syncFolderOf(target))
        fail.writing(syncError);
}

} // namespace FileRunTime
