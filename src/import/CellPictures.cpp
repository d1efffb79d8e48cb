// Cells drawn pixel by pixel: the key colour decides, so no blending ever happens.
#include "import/CellPictures.h"


#include <algorithm>
#include <cstring>

namespace {

constexpr QRgb White = 0xffffffff;

QImage whiteCell()
{
    QImage cell(CellPixels, CellPixels, QImage::Format_RGB32);
    cell.fill(White);
    return cell;
}

} // namespace

QImage cellPicture(const SmileyPicture &picture)
{
    QImage cell = whiteCell();
    if (picture.isNull())
        return cell;
    // Converted to RGB32 so each row reads as QRgb words. A larger corner is cut at CellPixels
    // each way; a smaller one leaves the rest of the cell white.
    const QImage source = picture.corner().convertToFormat(QImage::Format_RGB32);
    const QRgb key = picture.keyColour();
    const int width = std::min(source.width(), CellPixels);
    const int height = std::min(source.height(), CellPixels);
    for (int y = 0; y < height; ++y) {
        const auto *from = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        auto *to = reinterpret_cast<QRgb *>(cell.scanLine(y));
        // The source's alpha is forced opaque both for the comparison with the key and for the
        // written pixel. A pixel matching the key keeps the white, whatever its alpha was.
        for (int x = 0; x < width; ++x)
            if ((from[x] | 0xff000000) != key)
                to[x] = from[x] | 0xff000000;
    }
    return cell;
}

CellPictures cellPictures(const TSmileyPalette &palette)
{
    CellPictures pictures;
    for (int i = 0; i < SmileyCount; ++i)
        pictures[i] = cellPicture(palette.Picture(i));
    // The empty cell is set white after the slot loop, next to the sixteen slot pictures.
    pictures[EmptyCell] = whiteCell();
    return pictures;
}

CellPictures cellPictures(const TSmileyPalette &palette, const CellLooks &looks, const TProjectGrid &grid)
{
    CellPictures pictures = cellPictures(palette);
    // Only values the grid holds get a tile. The item check draws each value's tile once, however
    // many cells hold it. Values whose looks are Nothing get none and stay white.
    for (const SmileyIndex value : grid.cells())
        if (isRunValue(value) && !pictures.item(value) && looks.kind(value) != CellLooks::Kind::Nothing)
            pictures.putItem(value, looks.tile(value).convertToFormat(QImage::Format_RGB32));
    return pictures;
}

QImage drawCells(const SmileyIndex *cells, int columns, int rows, const CellPictures &pictures)
{
    QImage image(columns * CellPixels, rows * CellPixels, QImage::Format_RGB32);
    image.fill(White);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const SmileyIndex value = cells[row * columns + column];
            // Smiley values use their slot's picture. Other values use their item's cell when one
            // was put; otherwise the cell is skipped and keeps the white fill.
            const QImage *item = isSmiley(value) ? nullptr : pictures.item(value);
            if (!isSmiley(value) && !item)
                continue;
            const QImage &cell = item ? *item : pictures[value];
            // RGB32 takes four bytes a pixel, so each row of the cell is copied whole into the
            // image's row at byte offset column * CellPixels * 4.
            for (int y = 0; y < CellPixels; ++y)
                std::memcpy(image.scanLine(row * CellPixels + y) + column * CellPixels * 4, cell.constScanLine(y),
                            CellPixels * 4);
        }
    return image;
}
