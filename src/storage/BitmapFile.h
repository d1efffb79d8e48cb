// Smiley pictures from Windows bitmap files, read so that a broken file is refused and
// an accepted picture never shows bytes the file did not supply.
#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QString>

namespace BitmapFile {

// The most pixels a picture may have; a larger one is refused before any memory is
// set aside for it (a smiley cell is 16 x 16, so this only stops absurd headers).
constexpr qint64 MaxPixels = qint64(4096) * 4096;

// Decodes the bytes of a whole bitmap file. No bytes give a null QImage, the empty
// picture. Raises FileError "Bitmap image is not valid" when the bytes do not start
// with "BM", the headers promise more bytes than there are, the size is zero or
// beyond MaxPixels, or the decoder refuses them. Pixels the decoder leaves unwritten
// (broken run-length data) are colour 0, never stale memory.
QImage decode(QByteArrayView bytes);

// Reads the file at path, opened for reading only, and decodes it as above. A file that
// cannot be opened or read raises FileError "Cannot open file "<path>". <system text>".
QImage readPicture(const QString &path);

} // namespace BitmapFile
