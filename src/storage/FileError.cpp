// The file run-time on POSIX calls, so every failure keeps its exact error number.
#include "storage/FileError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FileError::FileError(QString text) : text_(std::move(text)), utf8_(text_.toUtf8()) {}

namespace FileRunTime {
namespace {

const char InvalidFilename[] = "Invalid filename";
const char ReadBeyondEnd[] = "Read beyond end of file";
const char DiskFull[] = "Disk full";

struct ErrnoText {
    int err;
    const char *text;
};

// ENOENT is not here: whether it means a missing file or a missing folder depends on the path.
const ErrnoText errnoTexts[] = {
    {ENOTDIR, InvalidFilename},
    {EACCES, "File access denied"},
    {EPERM, "File access denied"},
    {EROFS, "File access denied"},
    {EISDIR, "File access denied"},
    {EMFILE, "Too many open files"},
    {ENFILE, "Too many open files"},
    {ENOSPC, DiskFull},
    {EFBIG, DiskFull},
    {EDQUOT, DiskFull},
};

bool folderExists(const QString &path)
{
    const QString folder = QFileInfo(path).absolutePath();
    struct stat st {};
    return ::stat(QFile::encodeName(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Runs a system call again for as long as a signal interrupts it.
template <typename Call>
auto retried(Call call)
{
    decltype(call()) result;
    do
        result = call();
    while (result == -1 && errno == EINTR);
    return result;
}

// An open descriptor, closed when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }
    void reset(int fd)
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }
    // Closes now, so a failing close can be reported; returns errno or 0.
    int close()
    {
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0 || errno == EINTR ? 0 : errno;
    }

private:
    int fd_;
};

int openFile(const QByteArray &name, int flags, mode_t mode = 0)
{
    return retried([&] { return ::open(name.constData(), flags | O_CLOEXEC | O_NOCTTY, mode); });
}

// Writes all of bytes, continuing after partial writes; returns 0 or the error number,
// with a write that makes no progress counted as a full disk.
int writeAll(int fd, QByteArrayView bytes)
{
    const char *data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = retried([&] { return ::write(fd, data, size_t(left)); });
        if (n < 0)
            return errno;
        if (n == 0)
            return ENOSPC;
        data += n;
        left -= n;
    }
    return 0;
}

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

} // namespace

QString errorText(int err, const QString &path)
{
    if (err == ENOENT)
        return QString::fromLatin1(!path.isEmpty() && folderExists(path) ? "File not found" : InvalidFilename);
    for (const ErrnoText &entry : errnoTexts)
        if (entry.err == err)
            return QString::fromLatin1(entry.text);
    return QStringLiteral("I/O error %1").arg(err);
}

void raise(int err, const QString &path)
{
    throw FileError(errorText(err, path));
}

QString systemDescription(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

QByteArray readBlock(const QString &path, qsizetype size)
{
    // Non-blocking so an empty pipe fails at once instead of freezing the program.
    Descriptor fd(openFile(QFile::encodeName(path), O_RDWR | O_NONBLOCK));
    if (fd.get() < 0)
        raise(errno, path);
    QByteArray block(size, Qt::Uninitialized);
    qsizetype done = 0;
    while (done < size) {
        const ssize_t n = retried([&] { return ::read(fd.get(), block.data() + done, size_t(size - done)); });
        if (n < 0)
            raise(errno, path);
        if (n == 0)
            throw FileError(QString::fromLatin1(ReadBeyondEnd));
        done += n;
    }
    return block;
}

void replaceFile(const QString &path, QByteArrayView bytes, CreateFailure createFailure)
{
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
