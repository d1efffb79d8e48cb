// Tiles of the palette's pictures at a cell side, and the rows of the drawing written
// from them.
#include "view/CanvasPixels.h"

#include "platform/Canvas.h"
#include "platform/CellGrid.h"
#include "view/OverviewWidget.h"

#include <QPainter>

#include <algorithm>
#include <cstring>

namespace {

constexpr QRgb White = 0xffffffff;

QImage tileOf(const SmileyPicture &picture, int side)
{
    QImage cell(CellPixels, CellPixels, QImage::Format_RGB32);
    cell.fill(White);
    if (!picture.isNull()) {
        const QImage &corner = picture.corner();
        QPainter(&cell).drawImage(0, 0, maskedPicture(corner.copy(corner.rect() & cell.rect()), picture.keyColour()));
    }
    if (side < CellPixels)
        return cell.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB32);
    const int factor = side / CellPixels;
    const QImage scaled = cell.scaled(CellPixels * factor, CellPixels * factor, Qt::IgnoreAspectRatio,
                                      Qt::FastTransformation);
    QImage tile(side, side, QImage::Format_RGB32);
    tile.fill(White);
    QPainter(&tile).drawImage(0, 0, scaled);
    return tile;
}

} // namespace

CanvasTiles::CanvasTiles(const TSmileyPalette &palette) : palette_(palette)
{
    for (SmileyIndex i = 0; i < SmileyCount; ++i)
        means_[i] = meanColourOf(palette_.Picture(i));
}

void CanvasTiles::setSide(int side)
{
    if (side == side_)
        return;
    side_ = side;
    tiles_ = {};
}

void CanvasTiles::pictureChanged(SmileyIndex slot)
{
    tiles_[slot] = QImage();
    means_[slot] = meanColourOf(palette_.Picture(slot));
}

const QImage &CanvasTiles::tile(SmileyIndex slot)
{
    QImage &tile = tiles_[slot];
    if (tile.isNull())
        tile = tileOf(palette_.Picture(slot), side_);
    return tile;
}

namespace {

// What one cell of a cell row gives each of its pixel rows: a row of its tile, or one colour.
struct CellSource {
    const QRgb *pixels; // the tile's first row, or null for a colour
    QRgb colour;
};

// n pixels of a cell's run; a whole run of the common sides is a copy of known size,
// which the compiler turns into a few wide moves instead of a library call.
template <int N> void copyWhole(QRgb *to, const QRgb *from) { std::memcpy(to, from, N * sizeof(QRgb)); }
template <int N> void fillWhole(QRgb *to, QRgb colour) { std::fill_n(to, N, colour); }

void writeRun(QRgb *to, const CellSource &source, int from, int n, int side)
{
    if (source.pixels) {
        const QRgb *pixels = source.pixels + from;
        if (n == side) {
            switch (side) {
            case 16: return copyWhole<16>(to, pixels);
            case 32: return copyWhole<32>(to, pixels);
            case 48: return copyWhole<48>(to, pixels);
            }
        }
        std::memcpy(to, pixels, std::size_t(n) * sizeof(QRgb));
        return;
    }
    if (n == side) {
        switch (side) {
        case 16: return fillWhole<16>(to, source.colour);
        case 32: return fillWhole<32>(to, source.colour);
        case 48: return fillWhole<48>(to, source.colour);
        }
    }
    std::fill_n(to, n, source.colour);
}

} // namespace

// Cell row by cell row: each cell's source is looked up once, then each pixel row is
// written cell by cell, a run from its tile's row (or its colour) and its line pixel.
// A row of lines is one fill; where every cell of a cell row is one colour (below the
// picture side, or a row without smileys) its first pixel row is copied down.
void writeDrawing(const TProjectGrid &grid, CanvasTiles &tiles, const CanvasGeometry &geometry,
                  const PixelTarget &target, QRect area)
{
    area &= QRect(QPoint(0, 0), geometry.contentSize());
    if (area.isEmpty())
        return;
    const int side = geometry.cellSide();
    const int pitch = geometry.pitch();
    const bool pictures = geometry.showsPictures();
    const auto rowOf = [&](int y) {
        return reinterpret_cast<QRgb *>(target.bits + (y - target.at.y()) * target.stride) - target.at.x();
    };
    const int firstColumn = area.left() / pitch;
    const int lastColumn = area.right() / pitch;
    std::array<CellSource, GridSize> sources;
    for (int cellRow = area.top() / pitch; cellRow <= area.bottom() / pitch; ++cellRow) {
        bool flat = true;
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const SmileyIndex v = grid.Cell(column, cellRow);
            CellSource &source = sources[column];
            source = {nullptr, isSmiley(v) ? tiles.mean(v) : White};
            if (pictures && isSmiley(v)) {
                source.pixels = reinterpret_cast<const QRgb *>(tiles.tile(v).constBits());
                flat = false;
            }
        }
        const int top = std::max(area.top(), cellRow * pitch);
        const int bottom = std::min(area.bottom(), cellRow * pitch + pitch - 1);
        for (int y = top; y <= bottom; ++y) {
            QRgb *row = rowOf(y);
            const int inCell = y - cellRow * pitch;
            if (inCell == side) { // the line under the cell row
                std::fill(row + area.left(), row + area.right() + 1, GridLineRgb);
                continue;
            }
            if (flat && y > top) {
                std::memcpy(row + area.left(), rowOf(y - 1) + area.left(), std::size_t(area.width()) * sizeof(QRgb));
                continue;
            }
            for (int column = firstColumn; column <= lastColumn; ++column) {
                const int start = column * pitch;
                const int from = std::max(area.left(), start);
                const int end = std::min(area.right() + 1, start + side); // past the run
                if (from < end) {
                    CellSource source = sources[column];
                    if (source.pixels)
                        source.pixels += inCell * side;
                    writeRun(row + from, source, from - start, end - from, side);
                }
                if (pitch > side && start + side >= area.left() && start + side <= area.right())
                    row[start + side] = GridLineRgb;
            }
        }
    }
}
