// Masked pictures and their copies over the eraser's blank, per palette slot.
#include "view/MaskedPictures.h"

#include "platform/Canvas.h"

#include <QPainter>

namespace {

// Returns a null image for a null picture, which is what update() passes for a picture too large
// for a cell. Otherwise it crops the eraser's picture to the masked picture's size, converts it to
// premultiplied ARGB and paints the masked picture over it, so that its transparent pixels show
// the blank.
QImage drawnOverBlank(const QImage &masked)
{
    if (masked.isNull())
        return {};
    QImage drawn = TSmileyPalette::eraserPicture().copy(QRect(QPoint(0, 0), masked.size()));
    drawn = drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter(&drawn).drawImage(0, 0, masked);
    return drawn;
}

} // namespace

void MaskedPictures::update(const TSmileyPalette &palette)
{
    bool changed = false;
    // Only slots whose ready flag is false are prepared again; when none were, the spill flag is
    // left as it was.
    for (SmileyIndex i = 0; i < SmileyCount; ++i) {
        Entry &entry = entries_[i];
        if (entry.ready)
            continue;
        entry.source = palette.Picture(i);
        const QImage &corner = entry.source.corner();
        // A picture exactly CellPixels wide and high still fits.
        const bool fits = corner.width() <= CellPixels && corner.height() <= CellPixels;
        entry.masked = fits ? maskedPicture(corner, entry.source.keyColour()) : QImage();
        entry.overBlank = drawnOverBlank(entry.masked);
        entry.ready = true;
        changed = true;
    }
    if (!changed)
        return;
    // Every slot is rechecked, not only the renewed ones, because replacing the one oversized
    // picture must clear the flag.
    spills_ = false;
    for (const Entry &entry : entries_)
        spills_ = spills_ || entry.source.corner().width() > CellPixels || entry.source.corner().height() > CellPixels;
}
