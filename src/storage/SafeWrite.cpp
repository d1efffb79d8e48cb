// Safe writes on POSIX calls: a temporary file beside the target, renamed over it.
#include "storage/SafeWrite.h"

#include "storage/FileError.h"
#include "storage/PosixFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileRunTime {
namespace {

using PosixFile::Descriptor;
using PosixFile::openFile;
using PosixFile::writeAll;

// Where writing to path really goes: symbolic links followed to their final target,
// even when that target does not exist yet. Sets err and returns nothing on failure.
QByteArray finalTarget(const QString &path, int &err)
{
    constexpr int MaxLinks = 40; // as many as the system itself follows
    QByteArray name = QFile::encodeName(path);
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

// A new file beside target, named after it and hidden; removed again unless kept.
class TempFile {
public:
    TempFile(const QByteArray &target, mode_t mode) : fd_(-1)
    {
        const qsizetype slash = target.lastIndexOf('/');
        const QByteArray folder = slash < 0 ? QByteArray() : target.left(slash + 1);
        // Keeps ".<name>.XXXXXX" within the longest name a folder entry may have.
        const QByteArray base = target.mid(slash + 1).left(NAME_MAX - 8);
        for (int attempt = 0; attempt < 100; ++attempt) {
            name_ = folder + '.' + base + '.' + randomSuffix();
            fd_.reset(openFile(name_, O_WRONLY | O_CREAT | O_EXCL, mode));
            if (fd_.get() >= 0)
                return;
            if (errno != EEXIST)
                break;
        }
        error_ = errno;
        name_.clear();
    }
    ~TempFile()
    {
        if (!name_.isEmpty())
            ::unlink(name_.constData());
    }
    int error() const { return error_; }
    Descriptor &descriptor() { return fd_; }
    const QByteArray &name() const { return name_; }
    void keep() { name_.clear(); }

private:
    static QByteArray randomSuffix()
    {
        static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        QByteArray suffix(6, '0');
        for (char &c : suffix)
            c = letters[QRandomGenerator::system()->bounded(int(sizeof letters - 1))];
        return suffix;
    }

    Descriptor fd_;
    QByteArray name_;
    int error_ = 0;
};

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
                                .arg(QDir::cleanPath(QFileInfo(path_).absoluteFilePath()), systemDescription(err)));
        raise(err, target_.isEmpty() ? path_ : QFile::decodeName(target_));
    }
    [[noreturn]] void writing(int err) const { raise(err, QFile::decodeName(target_)); }
    void setTarget(const QByteArray &target) { target_ = target; }

private:
    QString path_;
    QByteArray target_;
    CreateFailure createFailure_;
};

// Devices and pipes are written where they are: renaming a file over them would
// replace the device rather than write to it. A pipe nobody reads is refused rather
// than waited for; one with a reader is then written at the reader's pace.
void writeInPlace(const QByteArray &target, QByteArrayView bytes, const ReplaceFailure &fail)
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

// Gives the temporary file the replaced file's owner and mode. Only root may give a
// file away; anyone else's replacement stays their own, as a newly written file would.
// The mode comes second because a change of owner clears the set-id bits.
void copyOwnerAndMode(int fd, const struct stat &old)
{
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
        // Not ours to give away.
    }
    ::fchmod(fd, old.st_mode & 07777);
}

// A write beyond the process's file-size limit (ulimit -f) ends the program with
// SIGXFSZ, losing the drawing and leaving the temporary file behind. Ignored, the write
// fails with EFBIG instead, which is reported as a full disk. Set before every write,
// since nothing else in the program depends on that signal.
void ignoreFileSizeSignal()
{
    ::signal(SIGXFSZ, SIG_IGN);
}

} // namespace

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
        return writeInPlace(target, bytes, fail);
    if (exists) {
        // A direct write would have been refused here, so the replacement is too.
        Descriptor probe(openFile(target, O_WRONLY));
        if (probe.get() < 0)
            fail.creating(errno);
    }

    TempFile temp(target, exists ? 0600 : 0666);
    if (temp.error())
        fail.creating(temp.error());
    if (exists)
        copyOwnerAndMode(temp.descriptor().get(), old);
    if (const int writeError = writeAll(temp.descriptor().get(), bytes))
        fail.writing(writeError);
    // No fsync: it stalls a save for a whole disk flush (about 10 ms here, the length
    // of a redraw tick) while the rename below already guarantees that a failed or
    // interrupted save leaves the old file; after a power loss, file systems that
    // flush a file renamed over another before the rename (ext4, btrfs) keep either
    // the old or the new contents.
    if (const int closeError = temp.descriptor().close())
        fail.writing(closeError);
    if (::rename(temp.name().constData(), target.constData()) != 0)
        fail.creating(errno);
    temp.keep();
}

} // namespace FileRunTime
