// The exported area cut from the grid, drawn cell by cell and enlarged by whole pixels.
#include "import/DrawingPicture.h"

#include "storage/SafeWrite.h"

#include <QBuffer>

#include <vector>

QSize exportedArea(const TProjectGrid &grid)
{
    int rows = 0;
    int columns = 0;
    // Rows count down while their leftmost cell is not empty. Each row is scanned from the right
    // edge but only right of the widest so far, so the width only grows. Example: smileys reaching
    // x 4 in row 0 and x 2 in row 1 give 5 columns.
    while (rows < GridSize && grid.Cell(0, rows) != EmptyCell) {
        for (int x = GridSize - 1; x >= columns; --x)
            if (isSmiley(grid.Cell(x, rows))) {
                columns = x + 1;
                break;
            }
        ++rows;
    }
    // When the counted rows hold no smiley, the result is an invalid QSize, and isEmpty() reports
    // it as empty.
    return columns ? QSize(columns, rows) : QSize();
}

QImage drawingPicture(const TProjectGrid &grid, const CellPictures &pictures, int scale)
{
    const QSize area = exportedArea(grid);
    if (area.isEmpty())
        return {};
    std::vector<SmileyIndex> cells;
    cells.reserve(size_t(area.width() * area.height()));
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x)
            cells.push_back(grid.Cell(x, y));
    const QImage picture = drawCells(cells.data(), area.width(), area.height(), pictures);
    // FastTransformation repeats pixels, so at scale 2 each 16-pixel cell becomes 32 pixels with
    // no blur.
    return scale == 1 ? picture : picture.scaled(picture.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

void writePngFile(const QString &path, const QImage &picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The PNG is encoded into memory first, so replaceFile is handed the whole file at once.
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    FileRunTime::replaceFile(path, bytes, FileRunTime::CreateFailure::CannotCreate);
}
