// The palette read as a set.
#include "text/ClassicSet.h"

#include "model/BuiltInCodes.h"
#include "text/AnsiText.h"

#include <QPainter>

namespace {

// The part of slot's picture a cell shows, with its key colour transparent.
QImage cellShown(const SmileyPicture &picture)
{
    // A null picture gives a null cell, which still takes its slot's place among the pictures.
    if (picture.isNull())
        return {};
    const QImage &corner = picture.corner();
    // Only the top-left corner, at most CellPixels square, is shown; ARGB32 lets each pixel's
    // alpha be set on its own below.
    QImage cell = corner.copy(0, 0, std::min(corner.width(), CellPixels), std::min(corner.height(), CellPixels))
                      .convertToFormat(QImage::Format_ARGB32);
    const QRgb key = picture.keyColour();
    for (int y = 0; y < cell.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(cell.scanLine(y));
        // A pixel that equals the key colour once its alpha is forced opaque becomes fully
        // transparent; every other pixel is forced opaque, whatever alpha it had.
        for (int x = 0; x < cell.width(); ++x)
            if ((row[x] | 0xff000000) == key)
                row[x] = 0;
            else
                row[x] |= 0xff000000;
    }
    return cell.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

std::shared_ptr<const SmileySet> classicSet(const TSmileyPalette &palette, const SetFill &fill)
{
    auto set = std::make_shared<SmileySet>();
    set->id = ClassicSetId;
    set->name = ClassicSetName;
    set->fill = fill;
    std::vector<QImage> pictures;
    for (int i = 0; i < SmileyCount; ++i) {
        SetItem item;
        // Slot i gets the id i + 1, so slot 0 is item "1", and quick slot i points at that same
        // item.
        item.id = QString::number(i + 1);
        if (!palette.Code(i).isEmpty())
            item.codes << AnsiText::toUnicode(palette.Code(i));
        item.title = QString::fromLatin1(BuiltInCodes[i]);
        item.group = ClassicSetName;
        set->quick[size_t(i)] = item.id;
        set->addItem(std::move(item));
        pictures.push_back(cellShown(palette.Picture(i)));
    }
    // The pictures were pushed in item order, one per slot.
    set->pictures = std::make_shared<StoredPictures>(std::move(pictures));
    return set;
}
