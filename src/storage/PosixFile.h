// POSIX file calls as the storage code uses them: retried when a signal interrupts
// them, descriptors closed on every path, and every failure kept as its error number.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cerrno>
#include <chrono>
#include <sys/types.h>

namespace PosixFile {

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
    ~Descriptor();
    int get() const { return fd_; }
    void reset(int fd);
    // Gives the descriptor up to another owner, without closing it.
    int release()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    // Closes now, so a failing close can be reported; returns errno or 0.
    int close();

private:
    int fd_;
};

// open(2) with O_CLOEXEC and O_NOCTTY added; -1 with errno set on failure.
int openFile(const QByteArray &name, int flags, mode_t mode = 0);

// Reads from fd until its end or until limit bytes; err is set to the error number
// when a read fails (the bytes read before it are returned).
QByteArray readUpTo(int fd, qint64 limit, int &err);

// The current directory as the system reports it (getcwd); err is set when it cannot
// tell, as for a folder that was deleted.
QByteArray currentDirectory(int &err);

// Writes all of bytes, continuing after partial writes; returns 0 or the error number,
// with a write that makes no progress counted as a full disk.
int writeAll(int fd, QByteArrayView bytes);

// fsync(2) of fd; returns 0 or the error number.
int syncFile(int fd);

// Flushes the folder entry of name to the disk: fsync of the folder holding name (the
// current directory for a name without a slash). A file system that cannot flush a
// folder (EINVAL) counts as done. Returns 0 or the error number.
int syncFolderOf(const QByteArray &name);
// fsync of the file or folder name itself; 0 or the error number.
int syncPath(const QByteArray &name);
// Flushes every file and folder under folder, and folder itself, to the disk, so that
// a copy is on the disk before its name says it is whole. 0 or the error number.
int syncTree(const QByteArray &folder);

// rename(2) that never replaces: a target that exists gives EEXIST, whatever it is (a
// plain rename would put a folder over an empty one). Where the file system cannot
// tell (renameat2 unsupported), a target seen existing just before gives EEXIST.
int renameNoReplace(const QByteArray &from, const QByteArray &to);

// flock(2): an exclusive advisory lock, waited for; 0 or the error number.
int lockExclusive(int fd);
// The same lock only if no one holds it now.
bool tryLockExclusive(int fd);
// The same lock, tried for at most wait: 0, EWOULDBLOCK when another holder kept it all
// that time, or another error number.
int lockExclusiveWithin(int fd, std::chrono::milliseconds wait);

} // namespace PosixFile
