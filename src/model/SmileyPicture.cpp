// Reducing a picture to what can be seen of it, and its transparent colour.
#include "model/SmileyPicture.h"

#include <QList>
#include <QRect>

#include <algorithm>

namespace {

// ORed into a pixel, this sets the alpha byte to 0xff and keeps the colours.
constexpr QRgb Opaque = 0xff000000;
constexpr QRgb White = 0xffffffff;

bool indexed(const QImage &picture)
{
    const QImage::Format format = picture.format();
    return format == QImage::Format_Mono || format == QImage::Format_MonoLSB || format == QImage::Format_Indexed8;
}

// The pixels of original that a centred box of ImageBoxPixels shows, and where in the
// box they go.
QRect middleOf(QSize size, QPoint &at)
{
    // Example: a width of 30 gives start -5, so the part starts at pixel 5, is 20 wide and is
    // drawn at 0; a width of 7 gives start 6, so the part is all 7 pixels, drawn at 6.
    at = {centredStart(ImageBoxPixels, size.width()), centredStart(ImageBoxPixels, size.height())};
    const QRect part(-std::min(at.x(), 0), -std::min(at.y(), 0), std::min(size.width(), ImageBoxPixels),
                     std::min(size.height(), ImageBoxPixels));
    at = {std::max(at.x(), 0), std::max(at.y(), 0)};
    return part;
}

} // namespace

QImage opaqueColours(const QImage &picture)
{
    if (indexed(picture)) {
        QImage result = picture.convertToFormat(QImage::Format_Indexed8);
        QList<QRgb> table = picture.colorTable();
        // Padding the table to 256 entries with opaque black makes any index that the picture's
        // table does not cover draw black.
        table.resize(256, Opaque);
        for (QRgb &colour : table)
            colour |= Opaque;
        result.setColorTable(table);
        return result;
    }
    // Non-premultiplied channels are the colours as stored; a conversion to RGB32 would
    // blend them with the alpha, which is no transparency here.
    QImage rgb = picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // This relabels the bytes without converting them, so the stored colour channels stay
    // unblended; the loop below then forces each alpha byte to 0xff.
    rgb.reinterpretAsFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(rgb.scanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            row[x] |= Opaque;
    }
    return rgb;
}

QRgb keyColourOf(const QImage &picture)
{
    if (picture.isNull())
        return Opaque;
    // A 1-bit picture's key is white, whatever its colour table holds.
    if (picture.depth() == 1)
        return White;
    const QPoint bottomLeft(0, picture.height() - 1);
    if (indexed(picture)) {
        const int index = picture.pixelIndex(bottomLeft);
        return index < picture.colorCount() ? picture.color(index) | Opaque : Opaque;
    }
    if (picture.format() == QImage::Format_ARGB32 || picture.format() == QImage::Format_RGB32)
        return reinterpret_cast<const QRgb *>(picture.constScanLine(bottomLeft.y()))[0] | Opaque;
    return picture.copy(QRect(bottomLeft, QSize(1, 1))).convertToFormat(QImage::Format_ARGB32).pixel(0, 0) | Opaque;
}

int centredStart(int box, int size)
{
    const int spare = box - size;
    // An oversized picture rounds toward minus infinity: spare -5 gives -((1 + 5) / 2) = -3, the
    // floor of -2.5.
    return spare >= 0 ? spare / 2 : -((1 - spare) / 2);
}

SmileyPicture::SmileyPicture(const QImage &original) : size_(original.size()), key_(keyColourOf(original))
{
    if (original.isNull())
        return;
    const QRect corner(0, 0, std::min(original.width(), PictureReach), std::min(original.height(), PictureReach));
    // A picture within the reach is converted whole, without a copy first.
    corner_ = opaqueColours(corner == original.rect() ? original : original.copy(corner));
    const QRect middle = middleOf(original.size(), middleAt_);
    // The middle reuses the converted corner when it is the same rectangle or lies inside it; only
    // a middle reaching past the corner is converted from the original.
    middle_ = middle == corner ? corner_ : corner.contains(middle) ? corner_.copy(middle) : opaqueColours(original.copy(middle));
}
