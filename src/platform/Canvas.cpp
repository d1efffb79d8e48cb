// The drawing surface: masked and opaque pictures, clearing, and the changed area.
#include "platform/Canvas.h"

#include "model/SmileyPicture.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr QRgb Opaque = 0xff000000;

// Premultiplied source-over, dst = src + dst * (255 - alpha) / 255, with two 8-bit
// channels per multiply.
QRgb scaled(QRgb pixel, uint factor)
{
    uint redBlue = (pixel & 0xff00ff) * factor;
    redBlue = ((redBlue + ((redBlue >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    uint alphaGreen = ((pixel >> 8) & 0xff00ff) * factor;
    alphaGreen = (alphaGreen + ((alphaGreen >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return alphaGreen | redBlue;
}

// A masked picture has only fully opaque and fully transparent pixels, in runs the
// branches predict well (measured three times faster than blending every pixel).
void blendRow(QRgb *dst, const QRgb *src, int count)
{
    for (int i = 0; i < count; ++i) {
        const QRgb pixel = src[i];
        const uint alpha = qAlpha(pixel);
        if (alpha == 255)
            dst[i] = pixel;
        else if (alpha != 0)
            dst[i] = pixel + scaled(dst[i], 255 - alpha);
    }
}

} // namespace

QImage maskedPicture(const QImage &picture, QRgb key)
{
    if (picture.isNull())
        return {};
    QImage masked = opaqueColours(picture).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < masked.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(masked.scanLine(y));
        std::replace(row, row + masked.width(), key, QRgb(0));
    }
    // Every pixel is now fully opaque or fully transparent: already premultiplied.
    masked.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    return masked;
}

QImage maskedPicture(const QImage &picture)
{
    return maskedPicture(picture, keyColourOf(picture));
}

Canvas::Canvas(QSize size) : image_(size, QImage::Format_ARGB32_Premultiplied)
{
    image_.fill(Qt::transparent);
}

QRect Canvas::onSurface(QPoint pixel, QSize size) const
{
    // The view redraws ask this for thousands of cells that fall outside the surface.
    if (size.width() <= 0 || pixel.x() >= image_.width() || pixel.y() >= image_.height()
        || pixel.x() + size.width() <= 0 || pixel.y() + size.height() <= 0)
        return QRect();
    return QRect(pixel, size) & image_.rect();
}

bool Canvas::drawPicture(QPoint pixel, const QImage &picture, bool transparent)
{
    const QRect target = onSurface(pixel, picture.size());
    if (target.isEmpty())
        return false;
    const QPoint from = target.topLeft() - pixel;
    const QImage::Format format = picture.format();
    if (format == QImage::Format_ARGB32_Premultiplied || (!transparent && format == QImage::Format_RGB32))
        copyPixels(target, picture, from, transparent);
    else
        paintPixels(target, picture, from, transparent);
    return addChanged(target);
}

bool Canvas::drawKeyed(QPoint pixel, const QImage &picture, QRgb key)
{
    const QRect target = onSurface(pixel, picture.size());
    if (target.isEmpty())
        return false;
    const QPoint from = target.topLeft() - pixel;
    const qsizetype dstStride = image_.bytesPerLine() / sizeof(QRgb);
    auto *dst = reinterpret_cast<QRgb *>(image_.bits()) + target.top() * dstStride + target.left();
    if (picture.format() == QImage::Format_Indexed8) {
        // Each index looked up once: its opaque colour, or 0 for the key colour.
        std::array<QRgb, 256> colours{};
        const QList<QRgb> table = picture.colorTable();
        for (int i = 0; i < int(colours.size()); ++i) {
            const QRgb colour = (i < table.size() ? table[i] : 0) | Opaque;
            colours[i] = colour == key ? 0 : colour;
        }
        for (int y = 0; y < target.height(); ++y, dst += dstStride) {
            const uchar *src = picture.constScanLine(from.y() + y) + from.x();
            for (int x = 0; x < target.width(); ++x)
                if (const QRgb colour = colours[src[x]])
                    dst[x] = colour;
        }
    } else {
        Q_ASSERT(picture.format() == QImage::Format_RGB32);
        for (int y = 0; y < target.height(); ++y, dst += dstStride) {
            const auto *src = reinterpret_cast<const QRgb *>(picture.constScanLine(from.y() + y)) + from.x();
            for (int x = 0; x < target.width(); ++x)
                if (const QRgb colour = src[x] | Opaque; colour != key)
                    dst[x] = colour;
        }
    }
    return addChanged(target);
}

bool Canvas::clear(const QRect &area)
{
    const QRect target = area & image_.rect();
    if (target.isEmpty())
        return false;
    for (int y = target.top(); y <= target.bottom(); ++y)
        std::memset(image_.scanLine(y) + target.left() * sizeof(QRgb), 0, target.width() * sizeof(QRgb));
    return addChanged(target);
}

// Qt merges every update() into the widget's dirty region at a cost that grows with the
// number of separate rectangles in it, and redrawing the view after a scroll is 625 of
// them. Growing one rectangle keeps each draw constant-time; the price is that the gaps
// between scattered draws are repainted too, in the one paint that follows.
bool Canvas::addChanged(const QRect &area)
{
    if (changed_.contains(area))
        return false;
    changed_ |= area;
    return true;
}

// Both formats hold one QRgb per pixel, so rows copy or blend directly.
void Canvas::copyPixels(const QRect &target, const QImage &picture, QPoint from, bool transparent)
{
    const qsizetype dstStride = image_.bytesPerLine() / sizeof(QRgb);
    const qsizetype srcStride = picture.bytesPerLine() / sizeof(QRgb);
    auto *dst = reinterpret_cast<QRgb *>(image_.bits()) + target.top() * dstStride + target.left();
    const auto *src = reinterpret_cast<const QRgb *>(picture.constBits()) + from.y() * srcStride + from.x();
    for (int y = 0; y < target.height(); ++y, dst += dstStride, src += srcStride) {
        if (transparent)
            blendRow(dst, src, target.width());
        else
            std::memcpy(dst, src, target.width() * sizeof(QRgb));
    }
}

void Canvas::paintPixels(const QRect &target, const QImage &picture, QPoint from, bool transparent)
{
    QPainter painter(&image_);
    if (!transparent)
        painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(target.topLeft(), picture, QRect(from, target.size()));
}
