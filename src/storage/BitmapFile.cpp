// Bitmap files checked against their own headers, then decoded by Qt into a zeroed image.
#include "storage/BitmapFile.h"

#include "storage/FileError.h"
#include "storage/PosixFile.h"
#include "text/LocalName.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>

namespace BitmapFile {
namespace {

const char NotValid[] = "Bitmap image is not valid";

constexpr qsizetype FileHeaderSize = 14;
constexpr quint32 CoreHeaderSize = 12;  // the oldest header: 16-bit width and height
constexpr quint32 FieldsHeaderSize = 40; // every field read below lies within these bytes
constexpr quint32 Rle8 = 1;
constexpr quint32 Rle4 = 2;

// The most a picture file can usefully hold: MaxPixels at 32 bits plus generous headers.
// Bytes past it are not read, so a huge file cannot exhaust memory either.
constexpr qint64 MaxFileBytes = MaxPixels * 4 + 1024 * 1024;

[[noreturn]] void refuse()
{
    throw FileError(QString::fromLatin1(NotValid));
}

template <typename T>
T field(QByteArrayView bytes, qsizetype at)
{
    return qFromLittleEndian<T>(bytes.data() + at);
}

// What the headers promise: the picture's size and how many bytes the file must hold.
struct Layout {
    int width;
    int height;
    qint64 requiredBytes;
};

// Nothing when the headers are cut short or the size is zero or absurd.
std::optional<Layout> layoutOf(QByteArrayView bytes)
{
    if (bytes.size() < FileHeaderSize + 4)
        return std::nullopt;
    const quint32 infoSize = field<quint32>(bytes, 14);
    const bool core = infoSize == CoreHeaderSize;
    if (!core && infoSize < 16)
        return std::nullopt;
    if (bytes.size() < FileHeaderSize + (core ? CoreHeaderSize : qMin(infoSize, FieldsHeaderSize)))
        return std::nullopt;
    const qint64 width = core ? field<quint16>(bytes, 18) : field<qint32>(bytes, 18);
    const qint64 height = core ? field<quint16>(bytes, 20) : field<qint32>(bytes, 22);
    const qint64 rows = qAbs(height); // a negative height stores the rows top-down
    if (width <= 0 || rows == 0 || width * rows > MaxPixels)
        return std::nullopt;

    const qint64 bitCount = field<quint16>(bytes, core ? 24 : 28);
    const quint32 compression = !core && infoSize >= 20 ? field<quint32>(bytes, 30) : 0;
    const qint64 sizeImage = !core && infoSize >= 24 ? field<quint32>(bytes, 34) : 0;
    // Run-length data has no size of its own but the one the header states; any other
    // kind is measured as uncompressed rows padded to four bytes (kinds the decoder
    // does not know are refused by it anyway).
    const bool runLength = compression == Rle8 || compression == Rle4;
    const qint64 pixelBytes = runLength ? sizeImage : (width * bitCount + 31) / 32 * 4 * rows;
    return Layout{int(width), int(rows), field<quint32>(bytes, 10) + pixelBytes};
}

// Qt's decoder fills the image it is given when size and format match, and leaves
// untouched what broken run-length data skips; an image it had to allocate itself
// could hold stale memory, so such a result is refused.
QImage decodeIntoZeroed(QByteArrayView bytes, const Layout &layout)
{
    QBuffer buffer;
    buffer.setData(QByteArray::fromRawData(bytes.data(), bytes.size()));
    buffer.open(QIODevice::ReadOnly);
    // No allocation limit is set: Qt keeps it for the whole process, and the image the
    // decoder fills is made here, within MaxPixels.
    QImageReader reader(&buffer, "BMP");
    const QImage::Format format = reader.imageFormat();
    if (format == QImage::Format_Invalid)
        refuse();
    QImage image(layout.width, layout.height, format);
    if (image.isNull())
        refuse();
    std::memset(image.bits(), 0, size_t(image.sizeInBytes())); // row padding too
    const uchar *const zeroed = image.constBits();
    if (!reader.read(&image) || image.constBits() != zeroed)
        refuse();
    return image;
}

[[noreturn]] void cannotOpen(const QString &path, int err)
{
    throw FileError(QStringLiteral("Cannot open file \"%1\". %2").arg(LocalName::display(path), FileRunTime::systemDescription(err)));
}

} // namespace

QImage decode(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return QImage();
    if (!bytes.startsWith("BM"))
        refuse();
    const std::optional<Layout> layout = layoutOf(bytes);
    if (!layout || bytes.size() < layout->requiredBytes)
        refuse();
    return decodeIntoZeroed(bytes, *layout);
}

QImage readPicture(const QString &path)
{
    QByteArray bytes;
    int err = 0;
    {
        // Non-blocking, so a pipe put in place of a picture cannot stall the start-up.
        const PosixFile::Descriptor fd(PosixFile::openFile(LocalName::encode(path), O_RDONLY | O_NONBLOCK));
        if (fd.get() < 0)
            cannotOpen(path, errno);
        bytes = PosixFile::readUpTo(fd.get(), MaxFileBytes, err);
    }
    if (err)
        cannotOpen(path, err);
    return decode(bytes);
}

} // namespace BitmapFile
