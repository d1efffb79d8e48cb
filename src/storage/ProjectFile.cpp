// Reading and writing the 40,000-byte project file, little-endian on any host.
#include "storage/ProjectFile.h"

#include "storage/BlockRead.h"
#include "storage/SafeWrite.h"

#include <QtEndian>

namespace ProjectFile {

QByteArray encodeProject(const TProjectGrid::Cells &cells)
{
    QByteArray bytes(FileBytes, Qt::Uninitialized);
    qToLittleEndian<qint32>(cells.data(), GridCells, bytes.data());
    return bytes;
}

TProjectGrid::Cells decodeProject(QByteArrayView bytes)
{
    // Reading past a short block would take cells from beyond the caller's bytes.
    if (bytes.size() < FileBytes)
        qFatal("decodeProject: %lld bytes, a project needs %lld", qlonglong(bytes.size()), qlonglong(FileBytes));
    TProjectGrid::Cells cells;
    qFromLittleEndian<qint32>(bytes.data(), GridCells, cells.data());
    return cells;
}

void saveProject(const QString &path, const TProjectGrid &grid)
{
    FileRunTime::replaceFile(path, encodeProject(grid.cells()));
}

TProjectGrid::Cells loadProject(const QString &path)
{
    return decodeProject(FileRunTime::readBlock(path, FileBytes));
}

} // namespace ProjectFile
