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
    QImage picture = reader.read();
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
