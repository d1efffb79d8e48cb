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
    items_.clear();
}

void CanvasTiles::pictureChanged(SmileyIndex slot)
{
    tiles_[slot] = QImage();
    means_[slot] = meanColourOf(palette_.Picture(slot));
}

const QImage &CanvasTiles::tile(SmileyIndex slot)
{
    if (!isSmiley(slot)) {
        if (const QImage *known = items_.find(slot))
            return *known;
        return items_.put(slot, looks_->tile(slot, side_).convertToFormat(QImage::Format_RGB32));
    }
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

// Cells wholly inside the area, one pixel row of each with its line pixel, for a side
// known when compiled: each run becomes a few wide moves instead of a library call.
template <int Side>
void writeWholeCells(QRgb *to, const CellSource *sources, int count, int inCell)
{
    for (const CellSource *source = sources; source != sources + count; ++source, to += Side + 1) {
        if (source->pixels)
            std::memcpy(to, source->pixels + inCell * Side, Side * sizeof(QRgb));
        else
            std::fill_n(to, Side, source->colour);
        to[Side] = GridLineRgb;
    }
}

// The same for any side, with or without lines, and for cells the area cuts: the part of
// each cell's run from pixel from to pixel end (exclusive, content coordinates).
void writeCells(QRgb *row, const CellSource *sources, int firstColumn, int lastColumn, int from, int end,
                int inCell, int side, int pitch)
{
    for (int column = firstColumn; column <= lastColumn; ++column) {
        const int start = column * pitch;
        const int runFrom = std::max(from, start);
        const int runEnd = std::min(end, start + side);
        if (runFrom < runEnd) {
            const CellSource &source = sources[column];
            if (source.pixels)
                std::memcpy(row + runFrom, source.pixels + inCell * side + (runFrom - start),
                            std::size_t(runEnd - runFrom) * sizeof(QRgb));
            else
                std::fill(row + runFrom, row + runEnd, source.colour);
        }
        if (pitch > side && start + side >= from && start + side < end)
            row[start + side] = GridLineRgb;
    }
}

// One pixel row of the cells between the area's edges, the whole cells at full speed.
void writeRow(QRgb *row, const CellSource *sources, int from, int end, int inCell, int side, int pitch)
{
    const int firstColumn = from / pitch;
    const int lastColumn = (end - 1) / pitch;
    const int firstWhole = (from + pitch - 1) / pitch; // the first cell starting inside
    const int lastWhole = end / pitch - 1;             // the last cell ending inside
    const int whole = lastWhole - firstWhole + 1;
    if (whole <= 0 || pitch == side || (side != 8 && side != 16 && side != 32 && side != 48)) {
        writeCells(row, sources, firstColumn, lastColumn, from, end, inCell, side, pitch);
        return;
    }
    writeCells(row, sources, firstColumn, firstWhole - 1, from, end, inCell, side, pitch);
    QRgb *to = row + firstWhole * pitch;
    const CellSource *first = sources + firstWhole;
    switch (side) {
    case 8: writeWholeCells<8>(to, first, whole, inCell); break;
    case 16: writeWholeCells<16>(to, first, whole, inCell); break;
    case 32: writeWholeCells<32>(to, first, whole, inCell); break;
    case 48: writeWholeCells<48>(to, first, whole, inCell); break;
    }
    writeCells(row, sources, lastWhole + 1, lastColumn, from, end, inCell, side, pitch);
}

} // namespace

// Cell row by cell row: each cell's source is looked up once, then each pixel row is
// written (writeRow). A row of lines is one fill; where every cell of a cell row is one
// colour (below the picture side, or a row without smileys) its first pixel row is
// copied down.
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
            const bool draws = tiles.draws(v);
            source = {nullptr, draws ? tiles.mean(v) : White};
            if (pictures && draws) {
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
            writeRow(row, sources.data(), area.left(), area.right() + 1, inCell, side, pitch);
        }
    }
}
