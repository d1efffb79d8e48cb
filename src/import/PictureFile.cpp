// Pictures read through QImageReader from checked regular files, within a size and memory limit.
#include "import/PictureFile.h"

#include "import/ImportPreview.h"
#include "model/SmileyIndex.h"
#include "storage/FileError.h"
#include "storage/PosixFile.h"
#include "storage/RegularFile.h"
#include "text/LengthTexts.h"
#include "text/LocalName.h"

#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>

QSize decodedSize(QSize size)
{
    if (size.width() <= LargestScaledSide || size.height() <= LargestScaledSide)
        return size;
    const double scale = std::max(double(LargestScaledSide) / size.width(), double(LargestScaledSide) / size.height());
    return QSize(std::max(LargestScaledSide, int(std::lround(size.width() * scale))),
                 std::max(LargestScaledSide, int(std::lround(size.height() * scale))));
}

QString tooLargeText(QSize size, qint64 maxPixels)
{
    const qint64 pixels = qint64(size.width()) * size.height();
    const qint64 megapixels = (pixels + 999'999) / 1'000'000;
    return QStringLiteral("Картинка слишком большая: %1 × %2 точек (%3), можно не больше %4")
        .arg(LengthTexts::grouped(size.width()), LengthTexts::grouped(size.height()),
             LengthTexts::counted(megapixels, LengthTexts::Megapixels),
             LengthTexts::counted(maxPixels / 1'000'000, LengthTexts::Megapixels));
}

std::unique_ptr<QFile> openPictureFile(const QString &path)
{
    // Non-blocking: opening a named pipe would otherwise wait for a writer for ever.
    PosixFile::Descriptor fd(PosixFile::openFile(LocalName::encode(path), O_RDONLY | O_NONBLOCK));
    if (fd.get() < 0)
        FileRunTime::raiseUnreadablePicture(path, FileRunTime::systemDescription(errno));
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        FileRunTime::raiseUnreadablePicture(path, FileRunTime::systemDescription(errno));
    if (!S_ISREG(st.st_mode))
        FileRunTime::raiseUnreadablePicture(path, RegularFile::notAFile(st.st_mode));
    auto file = std::make_unique<QFile>();
    if (!file->open(fd.get(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        FileRunTime::raiseUnreadablePicture(path, file->errorString());
    fd.release();
    return file;
}

QImage decodePicture(QIODevice &device, const QString &path, const std::function<bool()> &stopped, qint64 maxPixels)
{
    // The conf pictures' reader or anything else may have left another limit.
    if (QImageReader::allocationLimit() != PictureAllocationMegabytes)
        QImageReader::setAllocationLimit(PictureAllocationMegabytes);
    QImageReader reader(&device);
    reader.setAutoTransform(true); // a photo shows the way up its camera recorded
    const QSize size = reader.size();
    QSize wanted = size;
    if (size.isValid()) {
        if (qint64(size.width()) * size.height() > maxPixels)
            FileRunTime::raiseUnreadablePicture(path, tooLargeText(size, maxPixels));
        wanted = decodedSize(size);
    }
    // JPEG and WebP decode smaller themselves, using less memory and time; any other
    // reader would decode the whole and scale it, which is done here instead so that a
    // stopped decode skips it.
    const QByteArray format = reader.format();
    const bool scalesWhileDecoding = format == "jpeg" || format == "jpg" || format == "webp";
    if (wanted != size && scalesWhileDecoding)
        reader.setScaledSize(wanted);
    QImage picture = reader.read();
    if (picture.isNull())
        FileRunTime::raiseUnreadablePicture(path, reader.errorString());
    if (wanted != size && !scalesWhileDecoding && !(stopped && stopped())) {
        // Turned by its orientation tag, the picture stands the other way.
        if (picture.size() == size.transposed() && size.width() != size.height())
            wanted.transpose();
        picture = picture.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return picture;
}

QImage readPicture(const QString &path)
{
    const std::unique_ptr<QFile> file = openPictureFile(path);
    return decodePicture(*file, path);
}

int keptAspect(QSize picture, int side, bool byHeight)
{
    const double ratio = byHeight ? double(picture.width()) / picture.height()
                                  : double(picture.height()) / picture.width();
    return std::clamp(int(std::lround(side * ratio)), 1, GridSize);
}

QSize keptAspectSize(QSize picture, int side, bool byHeight)
{
    const double ratio = byHeight ? double(picture.width()) / picture.height()
                                  : double(picture.height()) / picture.width();
    side = std::clamp(side, 1, GridSize);
    if (side * ratio >= GridSize + 0.5) // the largest side whose other rounds to 100
        side = std::clamp(int(std::ceil((GridSize + 0.5) / ratio)) - 1, 1, GridSize);
    const int other = keptAspect(picture, side, byHeight);
    return byHeight ? QSize(other, side) : QSize(side, other);
}

QSize defaultCellSize(QSize picture, QPoint topLeft, int maxColumns)
{
    const int columns = std::clamp(std::min(maxColumns, GridSize - topLeft.x()), 1, GridSize);
    const int rows = std::clamp(GridSize - topLeft.y(), 1, GridSize);
    if (double(columns) * picture.height() / picture.width() < rows + 0.5)
        return {columns, std::min(keptAspect(picture, columns, false), rows)};
    return {std::min(columns, keptAspect(picture, rows, true)), rows};
}
