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

// Opened without following a link: a link planted in the folder is never taken for one
// of its files.
constexpr int NoLink = O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;

// Whether a running window holds the lock of the copy named copyName.
bool isHeld(const QByteArray &copyName)
{
    const PosixFile::Descriptor fd(PosixFile::openFile(lockName(copyName), O_RDONLY | O_NONBLOCK | O_NOFOLLOW));
    return fd.get() >= 0 && !PosixFile::tryLockExclusive(fd.get());
}

bool isOwn(const struct stat &st)
{
    return st.st_uid == ::geteuid();
}

// The recovery folder opened without following a link, made first (0700) when create is
// set; 0 or the error number: ELOOP or ENOTDIR for a link or something else in its
// place, EPERM for a folder another user owns. A folder of the user's that others may
// write is made private again.
int openFolder(PosixFile::Descriptor &fd, bool create)
{
    const QString recovery = folder();
    const QByteArray name = LocalName::encode(recovery);
    if (create) {
        // Where the folders above cannot be made, the last step says why.
        QDir().mkpath(recovery.left(recovery.lastIndexOf(QLatin1Char('/'))));
        if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
            return errno;
    }
    fd.reset(PosixFile::openFile(name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW));
    if (fd.get() < 0)
        return errno;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return errno;
    if (!isOwn(st))
        return EPERM;
    if ((st.st_mode & 077) && ::fchmod(fd.get(), 0700) != 0)
        return errno;
    return 0;
}

// The copy name a temporary file name of a copy's write stands for; empty for any other name.
QByteArray copyOfTemporary(const QByteArray &name)
{
    const qsizetype at = name.indexOf(QByteArray(CopyExtension) + '.');
    if (!name.startsWith('.') || at < 0)
        return QByteArray();
    const QByteArray copy = name.mid(1, at + qsizetype(qstrlen(CopyExtension)) - 1);
    const QByteArray prefix = FileRunTime::temporaryPrefix(copy);
    return name.startsWith(prefix) && name.size() > prefix.size() ? copy : QByteArray();
}

// A temporary file a killed write left in the folder open as dirFd: a whole copy takes
// the place of its copy, anything else goes. One a running write holds stays.
void settleTemporary(int dirFd, const QByteArray &dirName, const QByteArray &name, const QByteArray &copy)
{
    const PosixFile::Descriptor fd(PosixFile::retried([&] { return ::openat(dirFd, name.constData(), O_RDONLY | O_NONBLOCK | NoLink); }));
    struct stat held {}, named {};
    if (fd.get() < 0 || !PosixFile::tryLockExclusive(fd.get()) || ::fstat(fd.get(), &held) != 0 || !S_ISREG(held.st_mode)
        || !isOwn(held) || ::fstatat(dirFd, name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0
        || held.st_ino != named.st_ino || held.st_dev != named.st_dev || isHeld(dirName + '/' + copy))
        return;
    int err = 0;
    const QByteArray bytes = PosixFile::readUpTo(fd.get(), HeaderBytes + MaxNameBytes + ProjectFile::FileBytes + ProjectFile::MostTableBytes + 1, err);
    if (!err && decode(bytes))
        ::renameat(dirFd, name.constData(), dirFd, copy.constData());
    else if (!err)
        ::unlinkat(dirFd, name.constData(), 0);
}

// The names in the folder open as dirFd, listed through the system, since QDir leaves
// out names that are not UTF-8.
QList<QByteArray> namesIn(int dirFd)
{
    QList<QByteArray> names;
    if (DIR *listing = ::fdopendir(::dup(dirFd))) {
        // A duplicate shares the folder's reading position: from the start each time.
        ::rewinddir(listing);
        while (const dirent *entry = ::readdir(listing))
            names << QByteArray(entry->d_name);
        ::closedir(listing);
    }
    return names;
}

// Moves the file at name aside to the first free "<name>.damaged[-N]"; its new name, or
// nothing when it could not be moved.
QByteArray keepAside(const QByteArray &name)
{
    for (int n = 1; n < 1000; ++n) {
        const QByteArray aside = name + ".damaged" + (n > 1 ? "-" + QByteArray::number(n) : QByteArray());
        // A hard link, so that an existing file of that name is never replaced.
        if (::link(name.constData(), aside.constData()) == 0) {
            ::unlink(name.constData());
            return aside;
        }
        if (errno != EEXIST)
            break;
    }
    return QByteArray();
}

[[noreturn]] void writeFailed(const QByteArray &path, int err)
{
    throw FileError(QStringLiteral("Копия несохранённого рисунка не записана в «%1»: %2")
                        .arg(LocalName::display(LocalName::decode(path)), FileRunTime::systemDescription(err)));
}

} // namespace

QByteArray encode(const Copy &copy, const ProjectFile::SetNames &names)
{
    const QByteArray name = LocalName::encode(copy.sourceName).left(MaxNameBytes);
    QByteArray bytes(Magic, MagicBytes);
    char number[8];
    qToLittleEndian<qint64>(copy.time.toMSecsSinceEpoch(), number);
    bytes.append(number, 8);
    qToLittleEndian<quint32>(quint32(name.size()), number);
    bytes.append(number, 4);
    bytes += name;
    bytes += ProjectFile::encodeProject(copy.cells, names);
    return bytes;
}

std::optional<Copy> decode(QByteArrayView bytes)
{
    if (bytes.size() < HeaderBytes || bytes.first(MagicBytes) != QByteArrayView(Magic, MagicBytes))
        return std::nullopt;
    const qint64 msecs = qFromLittleEndian<qint64>(bytes.data() + MagicBytes);
    const quint32 nameBytes = qFromLittleEndian<quint32>(bytes.data() + MagicBytes + 8);
    if (nameBytes > MaxNameBytes || bytes.size() < HeaderBytes + qsizetype(nameBytes) + ProjectFile::FileBytes)
        return std::nullopt;
    Copy copy;
    // A time no copy can have (before 1970 or past the year 9999) is unknown; the cells
    // are what matters.
    constexpr qint64 LastTime = 253402300799999; // 9999-12-31 23:59:59.999 UTC
    if (msecs >= 0 && msecs <= LastTime)
        copy.time = QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
    copy.sourceName = LocalName::decode(bytes.sliced(HeaderBytes, nameBytes));
    const ProjectFile::ProjectRead cells = ProjectFile::decodeProjectFile(bytes.sliced(HeaderBytes + nameBytes));
    if (cells.tableDamaged)
        return std::nullopt;
    copy.cells = cells.cells;
    copy.table = cells.table;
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
    PosixFile::Descriptor dirFd(-1);
    if (openFolder(dirFd, false) != 0)
        return {};
    QList<QByteArray> names = namesIn(dirFd.get());
    bool settled = false;
    for (const QByteArray &name : names)
        if (const QByteArray copy = copyOfTemporary(name); !copy.isEmpty()) {
            settleTemporary(dirFd.get(), dirName, name, copy);
            settled = true;
        }
    // A temporary file that became its copy is offered now, not only at the next start.
    if (settled)
        names = namesIn(dirFd.get());

    QList<std::pair<qint64, QString>> found;
    for (const QByteArray &name : names) {
        if (!name.endsWith(CopyExtension) || name.startsWith('.'))
            continue;
        const QByteArray path = dirName + '/' + name;
        struct stat st {};
        if (::fstatat(dirFd.get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)
            || !isOwn(st) || isHeld(path))
            continue;
        found.append({qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, LocalName::decode(path)});
    }
    std::sort(found.begin(), found.end());
    QStringList paths;
    for (const auto &[time, path] : found)
        paths << path;
    return paths;
}

ReadResult readCopy(const QString &path)
{
    const QByteArray name = LocalName::encode(path);
    QByteArray bytes;
    {
        const PosixFile::Descriptor fd(PosixFile::openFile(name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW));
        if (fd.get() < 0)
            FileRunTime::raise(errno, path);
        struct stat st {};
        if (::fstat(fd.get(), &st) != 0)
            FileRunTime::raise(errno, path);
        if (!S_ISREG(st.st_mode) || !isOwn(st))
            FileRunTime::raise(EACCES, path);
        int err = 0;
        // One byte more than the largest copy, so that a longer file is told apart.
        bytes = PosixFile::readUpTo(fd.get(), HeaderBytes + MaxNameBytes + ProjectFile::FileBytes + ProjectFile::MostTableBytes + 1, err);
        if (err)
            FileRunTime::raise(err, path);
    }
    ReadResult result;
    result.copy = decode(bytes);
    if (!result.copy)
        result.keptAside = LocalName::decode(keepAside(name));
    return result;
}

std::optional<Copy> read(const QString &path)
{
    return readCopy(path).copy;
}

QString damagedText(const QString &keptAside)
{
    return QStringLiteral("Копия несохранённого рисунка повреждена и не восстановлена; она сохранена как «%1»")
        .arg(LocalName::display(keptAside));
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
    const int fd = PosixFile::openFile(lockName(name), O_RDWR | O_CREAT | O_NOFOLLOW, 0600);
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
    folder_ = LocalName::encode(folder());
    name_ = LocalName::encode(QStringLiteral("%1-%2").arg(QCoreApplication::applicationPid()).arg(
        QRandomGenerator::system()->generate64(), 0, 36));
}

Keeper::~Keeper()
{
    if (lockFd_ >= 0) {
        // Without a copy the lock file has nothing left to guard.
        struct stat st {};
        if (::fstatat(folderFd_, (name_ + CopyExtension).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT)
            ::unlinkat(folderFd_, (name_ + LockExtension).constData(), 0);
        ::close(lockFd_);
    }
    if (folderFd_ >= 0)
        ::close(folderFd_);
}

void Keeper::write(const Copy &copy, const ProjectFile::SetNames &names)
{
    const QByteArray copyPath = folder_ + '/' + name_ + CopyExtension;
    if (folderFd_ < 0) {
        PosixFile::Descriptor dir(-1);
        if (const int err = openFolder(dir, true))
            writeFailed(copyPath, err);
        folderFd_ = dir.release();
    }
    if (lockFd_ < 0) {
        // Claimed before the copy exists, so no start ever sees it unheld.
        const QByteArray lock = name_ + LockExtension;
        PosixFile::Descriptor fd(PosixFile::retried(
            [&] { return ::openat(folderFd_, lock.constData(), O_RDWR | O_CREAT | O_NONBLOCK | NoLink, 0600); }));
        if (fd.get() < 0)
            writeFailed(copyPath, errno);
        struct stat st {};
        if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || !isOwn(st))
            writeFailed(copyPath, EPERM);
        if (const int err = PosixFile::lockExclusive(fd.get()))
            writeFailed(copyPath, err);
        lockFd_ = fd.release();
    }
    if (const int err = FileRunTime::replaceInFolder(folderFd_, name_ + CopyExtension, encode(copy, names)))
        writeFailed(copyPath, err);
}

void Keeper::remove()
{
    if (folderFd_ >= 0)
        ::unlinkat(folderFd_, (name_ + CopyExtension).constData(), 0);
}

QString Keeper::path() const
{
    return LocalName::decode(folder_ + '/' + name_ + CopyExtension);
}

} // namespace Recovery
