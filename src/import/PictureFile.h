// Reading a picture to import, and the size in cells it starts with.
#pragma once

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class QFile;
class QIODevice;

// The most pixels a picture to import may have: every camera's photo fits. A larger one
// is refused from its header, before any memory is set aside for its pixels.
constexpr qint64 MaxPicturePixels = 100'000'000;
// The most memory Qt's readers may set aside for one picture's pixels: four bytes a
// pixel of the largest picture accepted. Qt keeps this limit for the whole process, so
// every picture read sets it again for itself.
constexpr int PictureAllocationMegabytes = int((MaxPicturePixels * 4 + (1 << 20) - 1) >> 20);

// The size a picture of size is decoded at: the whole, or where both sides are longer
// than the import ever uses (LargestScaledSide), smaller in its aspect, its shorter side
// that long. JPEG and WebP decode smaller directly; other formats are scaled after.
QSize decodedSize(QSize size);

// "Картинка слишком большая: 30 000 × 30 000 точек (900 мегапикселей), можно не больше
// 100 мегапикселей" (or maxPixels).
QString tooLargeText(QSize size, qint64 maxPixels = MaxPicturePixels);

// The file at path opened for reading without waiting on it: a named pipe, a device or a
// folder is refused at once (nothing is read from it), so it cannot stall the program.
// Failures rise as FileError naming the file; the file is read through the descriptor
// that was checked.
std::unique_ptr<QFile> openPictureFile(const QString &path);

// Decodes the picture device holds (in any format Qt's image readers know, turned the
// way up its camera recorded), at decodedSize. A picture of more than maxPixels is
// refused from its header with tooLargeText. A picture that cannot be decoded rises as
// FileError naming path and the reader's reason. Once stopped (if given) says so, the
// work after decoding is left out: the caller wants no picture any more.
QImage decodePicture(QIODevice &device, const QString &path, const std::function<bool()> &stopped = {},
                     qint64 maxPixels = MaxPicturePixels);

// openPictureFile, then decodePicture: on the calling thread.
QImage readPicture(const QString &path);

// The widest cells' size, at most maxColumns wide, that keeps picture's aspect (cells are
// square) and fits the grid from cell topLeft; each side at least 1.
constexpr int MaxDefaultColumns = 40;
QSize defaultCellSize(QSize picture, QPoint topLeft, int maxColumns = MaxDefaultColumns);

// The other side for one side of a size kept in picture's aspect: the height for width
// columns (or, with byHeight, the width for so many rows), rounded, within 1..100.
int keptAspect(QSize picture, int side, bool byHeight);
// The size in picture's aspect for a side typed: that side and the nearest whole number
// for the other; when the other would pass 100 it is 100 and the typed side the nearest
// whole number for it, so the size keeps the aspect as closely as the grid allows.
QSize keptAspectSize(QSize picture, int side, bool byHeight);
