// Looks of items beyond the sixteen, made on first use.
#include "model/CellLooks.h"

#include <QPainter>

CellLooks::Kind CellLooks::kind(SmileyIndex value) const
{
    // The sixteen are answered without the cache, and any other value outside the run's range is
    // Nothing, also without touching it.
    if (isSmiley(value))
        return Kind::Smiley;
    if (!isRunValue(value))
        return Kind::Nothing;
    return look(value).kind;
}

const QImage &CellLooks::tile(SmileyIndex value) const
{
    // A reference must be returned, so values outside the run's range get this shared null image.
    static const QImage none;
    return isRunValue(value) ? look(value).tile : none;
}

QImage CellLooks::tile(SmileyIndex value, int side) const
{
    if (!isRunValue(value))
        return {};
    const Look &l = look(value);
    // A null tile (Kind::Nothing) or the native size needs no work, so the cached tile is
    // returned.
    if (l.tile.isNull() || side == CellPixels)
        return l.tile;
    // Only enlarging asks the set for a sharper drawing. It is painted over white so that the cell
    // stays opaque like tile().
    if (side > CellPixels && l.set && l.set->pictures) {
        const QImage sharp = l.set->pictures->sharpPicture(l.index, side);
        if (!sharp.isNull()) {
            QImage cell(side, side, QImage::Format_ARGB32_Premultiplied);
            cell.fill(Qt::white);
            QPainter painter(&cell);
            painter.drawImage(QRect(0, 0, side, side), sharp);
            return cell;
        }
    }
    // The fallback uses smooth filtering when shrinking and nearest pixel when enlarging.
    return l.tile.scaled(side, side, Qt::IgnoreAspectRatio,
                         side < CellPixels ? Qt::SmoothTransformation : Qt::FastTransformation);
}

QRgb CellLooks::mean(SmileyIndex value) const
{
    return isRunValue(value) ? look(value).mean : 0xffffffff;
}

const CellLooks::Look &CellLooks::look(SmileyIndex value) const
{
    // When the library's generation differs from the one seen last, every cached look is dropped,
    // so looks follow the sets as they stand.
    if (generation_ != library_.generation()) {
        looks_.clear();
        generation_ = library_.generation();
    }
    if (const Look *known = looks_.find(value))
        return *known;
    Look made;
    if (!CellItems::isItem(value)) {
        made.kind = Kind::Nothing;
    } else if (const auto found = library_.find(value)) {
        QImage picture;
        // With a request set, nullopt means the picture is not ready yet, while a ready but null
        // picture means it cannot be had.
        if (request_) {
            const std::optional<QImage> ready = request_(found->set, found->index);
            if (!ready) {
                // Drawn for a moment as an empty cell, kept for nobody: the arrival redraws it.
                static const Look pending{Kind::Item, whiteCellOf(QImage()), 0xffffffff, nullptr, -1};
                return pending;
            }
            picture = *ready;
        } else {
            picture = found->set->picture(found->index);
        }
        // A null picture from the set counts as missing and gets the hatching instead of a white
        // cell.
        made.kind = picture.isNull() ? Kind::Missing : Kind::Item;
        made.tile = picture.isNull() ? missingTile() : whiteCellOf(picture);
        made.set = found->set;
        made.index = found->index;
    } else {
        made.kind = Kind::Missing;
        made.tile = missingTile();
    }
    // Only Nothing leaves the tile null, and then the mean stays at the Look's default white.
    if (!made.tile.isNull())
        made.mean = meanColourOfImage(made.tile);
    return looks_.put(value, std::move(made));
}

const QImage &CellLooks::missingTile()
{
    // Built on the first call only; every later call returns the same image.
    static const QImage hatched = [] {
        QImage cell(CellPixels, CellPixels, QImage::Format_ARGB32_Premultiplied);
        cell.fill(Qt::white);
        QPainter painter(&cell);
        painter.setPen(QColor(0xb0, 0x30, 0x30));
        // Diagonals four pixels apart, each running from (d, bottom) to (d + CellPixels - 1, top).
        // Starting d at -CellPixels lets lines that begin left of the cell still cross its
        // lower-left half, so the whole square is covered.
        for (int d = -CellPixels; d < CellPixels; d += 4)
            painter.drawLine(d, CellPixels - 1, d + CellPixels - 1, 0);
        painter.setPen(QColor(0x80, 0x80, 0x80));
        painter.drawRect(0, 0, CellPixels - 1, CellPixels - 1);
        return cell;
    }();
    return hatched;
}

QImage whiteCellOf(const QImage &picture)
{
    QImage cell(CellPixels, CellPixels, QImage::Format_ARGB32_Premultiplied);
    cell.fill(Qt::white);
    if (picture.isNull())
        return cell;
    QImage fitted = picture;
    // Only larger pictures are scaled. A smaller one keeps its size and is centred by integer
    // division: 10 wide in a 16-pixel cell starts at (16 - 10) / 2 = 3.
    if (picture.width() > CellPixels || picture.height() > CellPixels)
        fitted = picture.scaled(CellPixels, CellPixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&cell);
    painter.drawImage((CellPixels - fitted.width()) / 2, (CellPixels - fitted.height()) / 2, fitted);
    return cell;
}

QRgb meanColourOfImage(const QImage &image)
{
    if (image.isNull())
        return 0xffffffff;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    // 64-bit sums; each channel is then rounded half up by adding n / 2 before dividing.
    quint64 r = 0, g = 0, b = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            r += quint64(qRed(row[x]));
            g += quint64(qGreen(row[x]));
            b += quint64(qBlue(row[x]));
        }
    }
    const quint64 n = quint64(rgb.width()) * quint64(rgb.height());
    return qRgb(int((r + n / 2) / n), int((g + n / 2) / n), int((b + n / 2) / n));
}
