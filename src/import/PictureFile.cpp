// Pictures read through QImageReader, whose own texts explain a failure.
#include "import/PictureFile.h"

#include "model/SmileyIndex.h"
#include "storage/FileError.h"

#include <QImageReader>

#include <algorithm>
#include <cmath>

QImage readPicture(const QString &path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true); // a photo shows the way up its camera recorded
    const QSize size = reader.size();
    const double pixels = double(size.width()) * size.height();
    const int allocationLimit = QImageReader::allocationLimit();
    if (size.isValid() && pixels > MaxDecodedPixels) {
        reader.setScaledSize(size * std::sqrt(MaxDecodedPixels / pixels));
        // Qt's guard judges the picture by its full size, which is not what is kept.
        QImageReader::setAllocationLimit(0);
    }
    QImage picture = reader.read();
    QImageReader::setAllocationLimit(allocationLimit);
    if (picture.isNull())
        FileRunTime::raiseUnreadablePicture(path, reader.errorString());
    return picture;
}

int keptAspect(QSize picture, int side, bool byHeight)
{
    const double ratio = byHeight ? double(picture.width()) / picture.height()
                                  : double(picture.height()) / picture.width();
    return std::clamp(int(std::lround(side * ratio)), 1, GridSize);
}

QSize defaultCellSize(QSize picture, QPoint topLeft)
{
    const int columns = std::clamp(std::min(MaxDefaultColumns, GridSize - topLeft.x()), 1, GridSize);
    const int rows = std::clamp(GridSize - topLeft.y(), 1, GridSize);
    if (double(columns) * picture.height() / picture.width() < rows + 0.5)
        return {columns, std::min(keptAspect(picture, columns, false), rows)};
    return {std::min(columns, keptAspect(picture, rows, true)), rows};
}
