// Small files read whole through a descriptor checked to be a regular file.
#include "storage/RegularFile.h"

#include "storage/FileError.h"
#include "storage/PosixFile.h"
#include "text/LocalName.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace RegularFile {

namespace {

[[noreturn]] void notRead(const QString &path, const QString &reason)
{
    throw FileError(QStringLiteral("Файл «%1» не прочитан: %2").arg(LocalName::display(path), reason));
}

} // namespace

// Checked in this order; a mode none of the tests match, such as a socket, gets the general text.
QString notAFile(mode_t mode)
{
    if (S_ISFIFO(mode))
        return QStringLiteral("Это не файл, а именованный канал");
    if (S_ISDIR(mode))
        return QStringLiteral("Это не файл, а папка");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("Это не файл, а устройство");
    return QStringLiteral("Это не обычный файл");
}

// The size from fstat turns an oversized file away before any read; readUpTo then asks for limit +
// 1 bytes, so a file that grew after fstat still shows as too long: with limit 100 and a file
// grown to 150 bytes, 101 come back and the result is nothing.
std::optional<QByteArray> read(const QString &path, qint64 limit)
{
    // Non-blocking: opening a named pipe would otherwise wait for a writer for ever.
    const PosixFile::Descriptor fd(PosixFile::openFile(LocalName::encode(path), O_RDONLY | O_NONBLOCK));
    if (fd.get() < 0)
        notRead(path, FileRunTime::systemDescription(errno));
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        notRead(path, FileRunTime::systemDescription(errno));
    // Refused before any read, so a device or folder is never read from.
    if (!S_ISREG(st.st_mode))
        notRead(path, notAFile(st.st_mode));
    if (st.st_size > limit)
        return std::nullopt;
    int err = 0;
    QByteArray bytes = PosixFile::readUpTo(fd.get(), limit + 1, err);
    if (err)
        notRead(path, FileRunTime::systemDescription(err));
    if (bytes.size() > limit)
        return std::nullopt;
    return bytes;
}

} // namespace RegularFile
