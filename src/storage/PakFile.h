// Forum smiley packs (.pak): the phpBB 3 format and the phpBB 2 one before it.
#pragma once

#include "storage/PackListing.h"

#include <QByteArrayView>
#include <QString>

namespace PakFile {

// Reads the bytes of the .pak at path (path only names it: the set after its file,
// "mypack.pak" -> "mypack", and the messages). The first line that is not blank tells
// the format, and every line must then be of it:
// - phpBB 3: six single-quoted fields 'file', 'width', 'height', 'display', 'emotion',
//   'code', separated by commas (a trailing one allowed), a backslash taking the next
//   character as it is; display "0" hides the code.
// - phpBB 2: file=+:emotion=+:code, more codes after more "=+:".
// The file is percent-decoded; the emotion is the title; the group is the set's name.
// A line that does not parse, an empty file or code, and a pack without a code raise
// FileError naming path and the line.
PackListing read(QByteArrayView bytes, const QString &path);

} // namespace PakFile
