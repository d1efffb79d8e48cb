// Block reads on POSIX calls, so every failure keeps its exact error number.
#include "storage/BlockRead.h"

#include "storage/FileError.h"
#include "storage/PosixFile.h"
#include "text/LocalName.h"

#include <QFile>

#include <cstring>
#include <fcntl.h>

namespace FileRunTime {

QByteArray readBlock(const QString &path, qsizetype size)
{
    QByteArray block(size, Qt::Uninitialized);
    readBlockInto(path, block.data(), size);
    return block;
}

QByteArray readBlockAndMore(const QString &path, qsizetype size, qsizetype most)
{
    const PosixFile::Descriptor fd(PosixFile::openFile(LocalName::encode(path), O_RDWR | O_NONBLOCK));
    if (fd.get() < 0)
        raise(errno, path);
    int err = 0;
    QByteArray bytes = PosixFile::readUpTo(fd.get(), most, err);
    if (err)
        raise(err, path);
    if (bytes.size() < size)
        raiseReadBeyondEnd();
    return bytes;
}

void readBlockInto(const QString &path, char *data, qsizetype size)
{
    // Non-blocking so an empty pipe fails at once instead of freezing the program.
    const PosixFile::Descriptor fd(PosixFile::openFile(LocalName::encode(path), O_RDWR | O_NONBLOCK));
    if (fd.get() < 0)
        raise(errno, path);
    int err = 0;
    const QByteArray block = PosixFile::readUpTo(fd.get(), size, err);
    std::memcpy(data, block.constData(), size_t(block.size()));
    if (err)
        raise(err, path);
    if (block.size() < size)
        raiseReadBeyondEnd();
}

} // namespace FileRunTime
