// Cache files: a header, then per entry the emoji's UTF-8 length and bytes, the pixels as
// little-endian 32-bit words and an MD5 of the two.
#include "emoji/EmojiCacheFile.h"

#include <QCryptographicHash>
#include <QtEndian>

namespace EmojiCacheFile {
namespace {

constexpr char Magic[4] = {'P', 'M', 'E', 'C'};
// Raised whenever the format or the way pictures are drawn changes: older files are then
// drawn again rather than read.
constexpr quint32 Version = 1;
constexpr qsizetype HeaderBytes = 4 + 4 + 4;
// No emoji comes near this; a longer length means the bytes are damaged.
constexpr quint32 MaxEmojiBytes = 256;
constexpr qsizetype ChecksumBytes = 16;
// Far above any side cached, and small enough that a side's pixels fit a size.
constexpr int MaxSide = 1024;

void put32(QByteArray &bytes, quint32 value)
{
    char word[4];
    qToLittleEndian(value, word);
    bytes.append(word, 4);
}

quint32 get32(QByteArrayView bytes, qsizetype at) { return qFromLittleEndian<quint32>(bytes.data() + at); }

QByteArray checksum(QByteArrayView text, QByteArrayView pixels)
{
    QCryptographicHash hash(QCryptographicHash::Md5);
    hash.addData(text);
    hash.addData(pixels);
    return hash.result();
}

QByteArray pixelsOf(const QImage &picture)
{
    QByteArray pixels;
    pixels.reserve(picture.width() * picture.height() * 4);
    for (int y = 0; y < picture.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            put32(pixels, row[x]);
    }
    return pixels;
}

QImage pictureOf(QByteArrayView pixels, int side)
{
    QImage picture(side, side, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < side; ++y) {
        auto *row = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < side; ++x)
            row[x] = get32(pixels, (qsizetype(y) * side + x) * 4);
    }
    return picture;
}

} // namespace

QByteArray encode(const std::vector<Entry> &entries, int side)
{
    QByteArray bytes(Magic, 4);
    if (side < 1 || side > MaxSide)
        return bytes;
    put32(bytes, Version);
    put32(bytes, quint32(side));
    for (const Entry &entry : entries) {
        const QByteArray text = entry.emoji.toUtf8();
        if (entry.picture.size() != QSize(side, side) || text.isEmpty() || quint32(text.size()) > MaxEmojiBytes)
            continue;
        const QByteArray pixels =
            pixelsOf(entry.picture.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        put32(bytes, quint32(text.size()));
        bytes += text;
        bytes += pixels;
        bytes += checksum(text, pixels);
    }
    return bytes;
}

std::vector<Entry> decode(QByteArrayView bytes, int side)
{
    std::vector<Entry> entries;
    if (side < 1 || side > MaxSide || bytes.size() < HeaderBytes || !bytes.startsWith(QByteArrayView(Magic, 4))
        || get32(bytes, 4) != Version || get32(bytes, 8) != quint32(side))
        return entries;
    const qsizetype pixelBytes = qsizetype(side) * side * 4;
    for (qsizetype at = HeaderBytes; bytes.size() - at >= 4;) {
        const quint32 textBytes = get32(bytes, at);
        if (textBytes == 0 || textBytes > MaxEmojiBytes || bytes.size() - at - 4 < textBytes + pixelBytes + ChecksumBytes)
            break;
        const QByteArrayView text = bytes.sliced(at + 4, textBytes);
        const QByteArrayView pixels = bytes.sliced(at + 4 + textBytes, pixelBytes);
        const QByteArrayView sum = bytes.sliced(at + 4 + textBytes + pixelBytes, ChecksumBytes);
        at += 4 + textBytes + pixelBytes + ChecksumBytes;
        if (sum == checksum(text, pixels))
            entries.push_back(Entry{QString::fromUtf8(text), pictureOf(pixels, side)});
    }
    return entries;
}

} // namespace EmojiCacheFile
