// Reading and writing the project file, little-endian on any host.
#include "storage/ProjectFile.h"

#include "storage/BlockRead.h"
#include "storage/SafeWrite.h"

#include <QtEndian>

namespace ProjectFile {

// The cells become file values through valuesForFile, which also builds the item table; the 40,000
// cell bytes come first and the encoded table is appended after them.
QByteArray encodeProject(const TProjectGrid::Cells &cells, const SetNames &names)
{
    // An empty SetNames is never called: every set then gets an empty name.
    const ValuesOut out = valuesForFile(cells.data(), cells.size(), [&](const QString &id) {
        return names ? names(id) : QString();
    });
    // Left uninitialized because the next line writes all GridCells * 4 = FileBytes bytes.
    QByteArray bytes(FileBytes, Qt::Uninitialized);
    qToLittleEndian<qint32>(out.values.data(), GridCells, bytes.data());
    return bytes + encodeItemTable(out.table);
}

ProjectRead decodeProjectFile(QByteArrayView bytes)
{
    // Reading past a short block would take cells from beyond the caller's bytes.
    if (bytes.size() < FileBytes)
        qFatal("decodeProject: %lld bytes, a project needs %lld", qlonglong(bytes.size()), qlonglong(FileBytes));
    TProjectGrid::Cells raw;
    qFromLittleEndian<qint32>(bytes.data(), GridCells, raw.data());
    ProjectRead read;
    // Decoded before the cells, since valuesFromFile needs the table to turn stored values from 17
    // up into this run's values.
    ItemTableRead table = decodeItemTable(bytes.sliced(FileBytes));
    read.tableDamaged = table.damaged;
    read.table = std::move(table.table);
    const std::vector<std::int32_t> cells = valuesFromFile(raw.data(), raw.size(), read.table);
    std::copy(cells.begin(), cells.end(), read.cells.begin());
    return read;
}

TProjectGrid::Cells decodeProject(QByteArrayView bytes)
{
    return decodeProjectFile(bytes).cells;
}

void saveProject(const QString &path, const TProjectGrid &grid, const SetNames &names)
{
    FileRunTime::replaceFile(path, encodeProject(grid.cells(), names));
}

ProjectRead loadProjectFile(const QString &path)
{
    // Reads at least FileBytes and at most one byte beyond the largest allowed table.
    return decodeProjectFile(FileRunTime::readBlockAndMore(path, FileBytes, FileBytes + MostTableBytes + 1));
}

TProjectGrid::Cells loadProject(const QString &path)
{
    return loadProjectFile(path).cells;
}

} // namespace ProjectFile
