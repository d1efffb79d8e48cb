// The drawing as a picture: the area the smile source covers, as cells leave the
// program (see CellPictures.h), for a PNG file or the clipboard.
#pragma once

#include "import/CellPictures.h"
#include "model/ProjectGrid.h"

#include <QImage>
#include <QSize>
#include <QString>

// The exported area in cells: the rows the smile source covers (down to the first row
// whose leftmost cell is empty), as wide as the rightmost smiley among them reaches.
// Empty when cell (0, 0) is empty.
QSize exportedArea(const TProjectGrid &grid);

// The exported area drawn, each cell CellPixels * scale square (scale 1..3, pixels
// repeated, no smoothing), smileys as on the grid, empty cells and values outside
// 0..15 white, no grid lines. A null image when the area is empty.
QImage drawingPicture(const TProjectGrid &grid, const CellPictures &pictures, int scale);

// Writes picture to path as PNG, replacing the file whole or leaving it untouched;
// failures rise as FileError.
void writePngFile(const QString &path, const QImage &picture);
