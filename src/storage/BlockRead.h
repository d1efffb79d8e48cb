// Reading a fixed-size block from the start of an existing file, as projects and the
// code record are read.
#pragma once

#include <QByteArray>
#include <QString>

namespace FileRunTime {

// Opens an existing file for reading and writing (so a read-only file is refused with
// "File access denied") and reads exactly size bytes from its start; bytes after them
// are ignored. A shorter file gives "Read beyond end of file"; other failures rise as
// FileError with the run-time's texts.
QByteArray readBlock(const QString &path, qsizetype size);
// The same, with whatever follows the block up to most bytes in all.
QByteArray readBlockAndMore(const QString &path, qsizetype size, qsizetype most);
// The same read straight into the size bytes at data. A failing read (a short file
// among them) leaves in data the bytes read before it; the rest stays as it was.
void readBlockInto(const QString &path, char *data, qsizetype size);

} // namespace FileRunTime
