// Recovery copies on the disk: their layout, their folder, their locks.
#include "storage/Recovery.h"

#include "storage/FileError.h"
#include "storage/PosixFile.h"
#include "storage/ProjectFile.h"
#include "storage/SafeWrite.h"
#include "text/LocalName.h"

#include <QCoreApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Recovery {
namespace {

constexpr char CopyExtension[] = ".pmr";
constexpr char LockExtension[] = ".lock";
constexpr qsizetype HeaderBytes = MagicBytes + 8 + 4;

QByteArray lockName(const QByteArray &copyName)
{
    return copyName.left(copyName.size() - qsizetype(qstrlen(CopyExtension))) + LockExtension;
}

// Whether a running window holds the lock of the copy named copyName.
bool isHeld(const QByteArray &copyName)
{
    const PosixFile::Descriptor fd(PosixFile::openFile(lockName(copyName), O_RDONLY | O_NONBLOCK));
    return fd.get() >= 0 && !PosixFile::tryLockExclusive(fd.get());
}

} // namespace

QByteArray encode(const Copy &copy)
{
    const QByteArray name = LocalName::encode(copy.sourceName).left(MaxNameBytes);
    QByteArray bytes(Magic, MagicBytes);
    char number[8];
    qToLittleEndian<qint64>(copy.time.toMSecsSinceEpoch(), number);
    bytes.append(number, 8);
    qToLittleEndian<quint32>(quint32(name.size()), number);
    bytes.append(number, 4);
    bytes += name;
    bytes += ProjectFile::encodeProject(copy.cells);
    return bytes;
}

std::optional<Copy> decode(QByteArrayView bytes)
{
    if (bytes.size() < HeaderBytes || bytes.first(MagicBytes) != QByteArrayView(Magic, MagicBytes))
        return std::nullopt;
    const qint64 msecs = qFromLittleEndian<qint64>(bytes.data() + MagicBytes);
    const quint32 nameBytes = qFromLittleEndian<quint32>(bytes.data() + MagicBytes + 8);
    if (nameBytes > MaxNameBytes || bytes.size() != HeaderBytes + qsizetype(nameBytes) + ProjectFile::FileBytes)
        return std::nullopt;
    Copy copy;
    copy.time = QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
    if (!copy.time.isValid())
        return std::nullopt;
    copy.sourceName = LocalName::decode(bytes.sliced(HeaderBytes, nameBytes));
    copy.cells = ProjectFile::decodeProject(bytes.sliced(HeaderBytes + nameBytes));
    return copy;
}

QString folder()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || !QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/pelmora/recovery");
}

QStringList orphaned()
{
    const QByteArray dirName = LocalName::encode(folder());
    QList<std::pair<qint64, QString>> found;
    // Listed through the system, since QDir leaves out names that are not UTF-8.
    if (DIR *listing = ::opendir(dirName.constData())) {
        while (const dirent *entry = ::readdir(listing)) {
            const QByteArray name(entry->d_name);
            if (!name.endsWith(CopyExtension) || name.startsWith('.'))
                continue;
            const QByteArray path = dirName + '/' + name;
            struct stat st {};
            if (::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode) || isHeld(path))
                continue;
            found.append({qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, LocalName::decode(path)});
        }
        ::closedir(listing);
    }
    std::sort(found.begin(), found.end());
    QStringList paths;
    for (const auto &[time, path] : found)
        paths << path;
    return paths;
}

std::optional<Copy> read(const QString &path)
{
    const PosixFile::Descriptor fd(PosixFile::openFile(LocalName::encode(path), O_RDONLY | O_NONBLOCK));
    if (fd.get() < 0)
        FileRunTime::raise(errno, path);
    int err = 0;
    // One byte more than the largest copy, so that a longer file is told apart.
    const QByteArray bytes = PosixFile::readUpTo(fd.get(), HeaderBytes + MaxNameBytes + ProjectFile::FileBytes + 1, err);
    if (err)
        FileRunTime::raise(err, path);
    return decode(bytes);
}

void remove(const QString &path)
{
    const QByteArray name = LocalName::encode(path);
    ::unlink(name.constData());
    if (name.endsWith(CopyExtension))
        ::unlink(lockName(name).constData());
}

Claim::Claim(const QString &path)
{
    const QByteArray name = LocalName::encode(path);
    if (!name.endsWith(CopyExtension))
        return;
    const int fd = PosixFile::openFile(lockName(name), O_RDWR | O_CREAT, 0600);
    if (fd >= 0 && PosixFile::tryLockExclusive(fd))
        fd_ = fd;
    else if (fd >= 0)
        ::close(fd);
}

Claim::~Claim()
{
    if (fd_ >= 0)
        ::close(fd_);
}

Keeper::Keeper()
{
    const QString name = QStringLiteral("%1-%2").arg(QCoreApplication::applicationPid()).arg(
        QRandomGenerator::system()->generate64(), 0, 36);
    base_ = LocalName::encode(folder() + QLatin1Char('/') + name);
}

Keeper::~Keeper()
{
    if (lockFd_ < 0)
        return;
    // Without a copy the lock file has nothing left to guard.
    struct stat st {};
    if (::lstat((base_ + CopyExtension).constData(), &st) != 0 && errno == ENOENT)
        ::unlink((base_ + LockExtension).constData());
    ::close(lockFd_);
}

void Keeper::write(const Copy &copy)
{
    if (lockFd_ < 0) {
        // Claimed before the copy exists, so no start ever sees it unheld.
        // Private: the drawings of whoever runs the program.
        const QString recovery = folder();
        if (!QDir().mkpath(recovery.left(recovery.lastIndexOf(QLatin1Char('/'))))
            || (::mkdir(LocalName::encode(recovery).constData(), 0700) != 0 && errno != EEXIST))
            FileRunTime::raise(errno ? errno : EACCES, recovery + QStringLiteral("/x"));
        const int fd = PosixFile::openFile(base_ + LockExtension, O_RDWR | O_CREAT, 0600);
        if (fd < 0)
            FileRunTime::raise(errno, LocalName::decode(base_ + LockExtension));
        if (const int err = PosixFile::lockExclusive(fd)) {
            ::close(fd);
            FileRunTime::raise(err, LocalName::decode(base_ + LockExtension));
        }
        lockFd_ = fd;
    }
    FileRunTime::replaceFile(path(), encode(copy));
}

void Keeper::remove()
{
    ::unlink((base_ + CopyExtension).constData());
}

QString Keeper::path() const
{
    return LocalName::decode(base_ + CopyExtension);
}

} // namespace Recovery
