// The project file: the grid's 10,000 cells as 40,000 bytes and nothing else.
#pragma once

#include "model/ProjectGrid.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace ProjectFile {

// The layout: every cell a 32-bit signed little-endian integer, in the grid's storage
// order, so cell (x, y) sits at offset CellBytes * (y * 100 + x). No header, no
// checksum; values are stored and loaded as they stand, including ones outside 0..16.
constexpr qsizetype CellBytes = 4;
constexpr qsizetype FileBytes = GridCells * CellBytes; // 40,000

QByteArray encodeProject(const TProjectGrid::Cells &cells);

// bytes must hold at least FileBytes (fewer is a programming error that stops the
// program); those after the first FileBytes are ignored.
TProjectGrid::Cells decodeProject(QByteArrayView bytes);

// Replaces the file at path whole, or leaves it as it was when the write fails; a
// failure rises as FileError with the run-time's text.
void saveProject(const QString &path, const TProjectGrid &grid);

// Opens the existing file for reading and writing (a read-only file is refused) and
// decodes its first FileBytes bytes; a shorter file gives "Read beyond end of file".
// The caller's grid is not touched here, so a failed load cannot change it.
TProjectGrid::Cells loadProject(const QString &path);

} // namespace ProjectFile
