// The POSIX calls behind block reads, safe writes and picture reads.
#include "storage/PosixFile.h"

#include <QThread>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PosixFile {

// -1 marks no descriptor held, so nothing is closed then.
Descriptor::~Descriptor()
{
    if (fd_ >= 0)
        ::close(fd_);
}

// Any descriptor held before is closed before taking fd.
void Descriptor::reset(int fd)
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = fd;
}

int Descriptor::close()
{
    const int result = ::close(fd_);
    fd_ = -1;
    // fd_ becomes -1 whatever close returned, so the descriptor is never closed twice. EINTR is
    // reported as success.
    return result == 0 || errno == EINTR ? 0 : errno;
}

int openFile(const QByteArray &name, int flags, mode_t mode)
{
    // O_CLOEXEC keeps the descriptor out of child processes. O_NOCTTY stops a terminal from
    // becoming the controlling terminal.
    return retried([&] { return ::open(name.constData(), flags | O_CLOEXEC | O_NOCTTY, mode); });
}

QByteArray readUpTo(int fd, qint64 limit, int &err)
{
    QByteArray bytes;
    char chunk[64 * 1024];
    while (bytes.size() < limit) {
        // Each read asks for at most 64 KiB and never past limit. With limit 100000, reads ask
        // 65536 then 34464. End of file or an error stops the loop, keeping the bytes read so far;
        // an error also sets err.
        const ssize_t n = retried([&] { return ::read(fd, chunk, size_t(qMin<qint64>(sizeof chunk, limit - bytes.size()))); });
        if (n < 0)
            err = errno;
        if (n <= 0)
            break;
        bytes.append(chunk, n);
    }
    return bytes;
}

QByteArray currentDirectory(int &err)
{
    QByteArray name(PATH_MAX, Qt::Uninitialized);
    // The buffer starts at PATH_MAX and doubles on each ERANGE. Any other error sets err and gives
    // an empty name.
    while (::getcwd(name.data(), size_t(name.size())) == nullptr) {
        if (errno != ERANGE) {
            err = errno;
            return QByteArray();
        }
        name.resize(name.size() * 2);
    }
    // getcwd wrote a NUL-terminated name, so the buffer is cut to its real length.
    name.truncate(qsizetype(qstrlen(name.constData())));
    return name;
}

int writeAll(int fd, QByteArrayView bytes)
{
    const char *data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        // Short writes advance through the data. A write of zero bytes is reported as ENOSPC so
        // the loop cannot spin.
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

int syncFile(int fd)
{
    return retried([&] { return ::fsync(fd); }) == 0 ? 0 : errno;
}

int syncPath(const QByteArray &name)
{
    const Descriptor fd(openFile(name, O_RDONLY | O_NONBLOCK));
    if (fd.get() < 0)
        return errno;
    const int err = syncFile(fd.get());
    // O_NONBLOCK keeps opening a FIFO from waiting. An EINVAL from fsync, for a file that cannot
    // be synced, counts as done.
    return err == EINVAL ? 0 : err;
}

int syncTree(const QByteArray &folder)
{
    namespace fs = std::filesystem;
    std::error_code error;
    // Syncs every entry under folder in iteration order and stops at the first failure. An
    // iteration error is returned as its error value. The folder itself is synced last.
    for (fs::recursive_directory_iterator it(fs::path(folder.toStdString()), error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (const int err = syncPath(QByteArray::fromStdString(it->path().string())))
            return err;
    }
    return error ? error.value() : syncPath(folder);
}

int renameNoReplace(const QByteArray &from, const QByteArray &to)
{
    // When renameat2 fails with EINVAL or ENOSYS, the code falls back to lstat and plain rename.
    // Any existing name at to, a symlink included, then gives EEXIST.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    struct stat st {};
    if (::lstat(to.constData(), &st) == 0)
        return EEXIST;
    return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

int syncFolderOf(const QByteArray &name)
{
    const qsizetype slash = name.lastIndexOf('/');
    // "conf/a" gives "conf", "/a" gives "/", and "a" gives ".".
    return syncPath(slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : name.left(slash));
}

int lockExclusive(int fd)
{
    return retried([&] { return ::flock(fd, LOCK_EX); }) == 0 ? 0 : errno;
}

bool tryLockExclusive(int fd)
{
    // Returns false both when another run holds the lock and on any other failure; errno tells
    // which.
    return retried([&] { return ::flock(fd, LOCK_EX | LOCK_NB); }) == 0;
}

int lockExclusiveWithin(int fd, std::chrono::milliseconds wait)
{
    // flock has no time limit of its own: tried again every few milliseconds instead.
    using Clock = std::chrono::steady_clock;
    // The deadline uses steady_clock, so changes to the wall clock do not move it.
    const auto end = Clock::now() + wait;
    for (;;) {
        if (retried([&] { return ::flock(fd, LOCK_EX | LOCK_NB); }) == 0)
            return 0;
        if (errno != EWOULDBLOCK)
            return errno;
        if (Clock::now() >= end)
            return EWOULDBLOCK;
        // With a 2000 ms wait, this makes about 200 tries. Running out gives EWOULDBLOCK, and any
        // other error returns at once.
        QThread::msleep(10);
    }
}

} // namespace PosixFile
