// The project file: the grid's 10,000 cells as 40,000 bytes, then, only for a drawing that
// holds items beyond the sixteen, the table of those items.
#pragma once

#include "model/ProjectGrid.h"
#include "text/ItemTable.h"

#include <functional>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace ProjectFile {

// The layout: every cell a 32-bit signed little-endian integer, in the grid's storage
// order, so cell (x, y) sits at offset CellBytes * (y * 100 + x): 0..15 the sixteen, 16
// the empty cell, and values no item has as they stand. A drawing with items of other
// sets writes each as 17 + its entry in the item table that follows the 40,000 bytes
// (text/ItemTable.h); a drawing without writes the 40,000 bytes alone.
constexpr qsizetype CellBytes = 4;
constexpr qsizetype FileBytes = GridCells * CellBytes; // 40,000
// The most a table may take after the cells; a file with more has a damaged table.
constexpr qsizetype MostTableBytes = 8 * 1024 * 1024;

// The name of a set by its id, for the table (so a machine without the set can name it).
using SetNames = std::function<QString(const QString &setId)>;

QByteArray encodeProject(const TProjectGrid::Cells &cells, const SetNames &names = {});

// What a project's bytes held: the cells (items as this run's values) and the table.
struct ProjectRead {
    TProjectGrid::Cells cells{};
    ItemTable table;
    // Bytes followed the cells that are no whole table: the values from 17 up load as
    // values no item has, as they stood.
    bool tableDamaged = false;
};
// bytes must hold at least FileBytes (fewer is a programming error that stops the
// program); the rest is read as the table.
ProjectRead decodeProjectFile(QByteArrayView bytes);
TProjectGrid::Cells decodeProject(QByteArrayView bytes);

// Replaces the file at path whole, or leaves it as it was when the write fails; a
// failure rises as FileError with the run-time's text.
void saveProject(const QString &path, const TProjectGrid &grid, const SetNames &names = {});

// Opens the existing file for reading and writing (a read-only file is refused) and
// decodes it; a file shorter than FileBytes gives "Read beyond end of file".
// The caller's grid is not touched here, so a failed load cannot change it.
ProjectRead loadProjectFile(const QString &path);
TProjectGrid::Cells loadProject(const QString &path);

} // namespace ProjectFile
