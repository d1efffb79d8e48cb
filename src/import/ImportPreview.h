// One update of the import's preview: the cells for the settings and the picture they
// make, reusing the picture prepared for the previous update while the size stays.
#pragma once

#include "import/PictureCells.h"

#include <QImage>

#include <memory>

// The largest a picture need be for any size in cells: 100 cells of 16 pixels.
constexpr int LargestScaledSide = GridSize * CellPixels;

// picture cut down to at most LargestScaledSide each way (each side on its own), so
// every later scaling starts from at most that; smaller pictures stay as they are.
QImage reducedForImport(const QImage &picture);

struct ImportPreview {
    std::shared_ptr<const PreparedPicture> prepared;
    CellArray cells;
    QImage picture; // the cells drawn with the smileys' pictures, 16 pixels a cell
};

// The preview of picture under settings. last (may be null) is the previous update's
// prepared picture (made with the same looks), used again when it has the size and
// was prepared for matching by picture or settings match by colour.
// Touches nothing shared, so it may run on any thread.
ImportPreview previewImport(const QImage &picture, const SmileyLooks &looks, const ImportSettings &settings,
                            std::shared_ptr<const PreparedPicture> last);
