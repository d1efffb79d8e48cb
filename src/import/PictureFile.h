// Reading a picture to import, and the size in cells it starts with.
#pragma once

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

// The picture at path, in any format Qt's image readers know. A file that cannot be
// read or decoded rises as FileError naming the file and the reader's reason. A picture
// of more than MaxDecodedPixels is decoded smaller, aspect kept, where its reader can
// (JPEG can), since no import needs more than 1,600 pixels a side.
constexpr qint64 MaxDecodedPixels = 32 * 1024 * 1024;
QImage readPicture(const QString &path);

// The widest cells' size, at most MaxDefaultColumns wide, that keeps picture's aspect
// (cells are square) and fits the grid from cell topLeft; each side at least 1.
constexpr int MaxDefaultColumns = 40;
QSize defaultCellSize(QSize picture, QPoint topLeft);

// The other side for one side of a size kept in picture's aspect: the height for width
// columns (or, with byHeight, the width for so many rows), rounded, within 1..100.
int keptAspect(QSize picture, int side, bool byHeight);
