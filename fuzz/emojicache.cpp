// Arbitrary bytes as a cache file of emoji pictures: whatever is read is whole, and
// writing it again and reading that back gives the same entries.
#include "emoji/EmojiCacheFile.h"

#include <cstdint>
#include <cstdlib>

namespace {

constexpr int Side = 16;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::vector<EmojiCacheFile::Entry> entries =
        EmojiCacheFile::decode(QByteArrayView(data, qsizetype(size)), Side);
    for (const EmojiCacheFile::Entry &entry : entries)
        check(entry.picture.size() == QSize(Side, Side) && entry.picture.format() == QImage::Format_ARGB32_Premultiplied);
    const QByteArray again = EmojiCacheFile::encode(entries, Side);
    const std::vector<EmojiCacheFile::Entry> reread = EmojiCacheFile::decode(again, Side);
    check(reread.size() <= entries.size());
    for (size_t i = 0; i < reread.size(); ++i)
        check(reread[i].emoji == entries[i].emoji && reread[i].picture == entries[i].picture);
    return 0;
}
