// The bytes of one cache file of emoji pictures: a run of emoji, each with its picture and
// a checksum of both, so that a damaged entry is found and drawn again.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QString>

#include <vector>

namespace EmojiCacheFile {

struct Entry {
    QString emoji;
    // side x side, ARGB32 premultiplied.
    QImage picture;
};

// The file holding entries, every picture side x side (others are left out).
QByteArray encode(const std::vector<Entry> &entries, int side);

// The intact entries of a file written by encode for pictures of side: an entry whose
// checksum fails is left out, and so is everything after a length that cannot be; a
// file of another format, version or side gives none.
std::vector<Entry> decode(QByteArrayView bytes, int side);

} // namespace EmojiCacheFile
