// A smiley pack on disk (a forum's .pak, a chat theme, a folder of pictures) read into a
// set, every picture fitted to a cell, ready to install.
#pragma once

#include "model/SmileySet.h"

#include <QImage>
#include <QString>

struct ImportedPack {
    // No id until installed; StoredPictures; the quick items its first sixteen visible
    // items; the fill none.
    SmileySet set;
    // The codes left out because an earlier line gave them (the first one stands), for
    // the window to show after the import; empty when there were none.
    QString notice;
};

namespace PackImport {

// The most pixels a pack's picture may have: far beyond any smiley, and every picture
// of a pack read in well under a second each.
constexpr qint64 MaxPicturePixels = 16'000'000;

// picture as a set keeps it: a cell's size (CellPixels square), ARGB32 premultiplied,
// transparent around the picture, which sits centred in it (its own size when it fits,
// else scaled down smoothly, its aspect kept, to fit).
QImage fitToCell(const QImage &picture);

// The picture file at path (PNG, GIF, BMP, WebP, JPEG; of an animation the first frame)
// fitted to a cell, its transparency kept. A BMP is drawn as the conf's pictures are:
// its key colour (keyColourOf: white for two colours, else the bottom-left pixel's)
// becomes transparent. Only regular files of at most MaxPicturePixels are read; failures
// rise as FileError naming the picture ("Cannot read picture …").
QImage readCellPicture(const QString &path);

// Reads the pack at path: a folder is a folder of pictures (PNG, GIF, BMP, WebP, JPEG by
// their file names' endings, in name order, each one item ":name:" named after its file
// without the ending, its group the folder's name); a file ending in ".pak" (any case)
// is a .pak; any other file a theme. Items are named (their id) by their picture's path
// in the pack. Everything wrong raises FileError naming the pack and the line, and
// nothing is kept: a pack file beyond MaxPackBytes, a line that does not parse, a
// picture outside the pack's folder, missing or that does not decode, a pack without a
// smiley.
ImportedPack read(const QString &path);

// read(path), then SetFolder::install into setsRoot: the set returned has its new id.
ImportedPack install(const QString &path, const QString &setsRoot);

} // namespace PackImport
