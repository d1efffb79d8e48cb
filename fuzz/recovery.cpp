// Arbitrary bytes as a recovery copy: refused, or decoded into a copy that encodes back
// to exactly those bytes (but for a time no copy can have, which is read as unknown and
// written as such).
#include "storage/Recovery.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<Recovery::Copy> copy = Recovery::decode(bytes);
    if (!copy)
        return 0;
    const QByteArray again = Recovery::encode(*copy);
    constexpr qsizetype TimeAt = Recovery::MagicBytes, TimeBytes = 8;
    const bool same = copy->time.isValid()
                          ? again == bytes
                          : again.size() == bytes.size() && again.first(TimeAt) == bytes.first(TimeAt)
                                && again.sliced(TimeAt + TimeBytes) == bytes.sliced(TimeAt + TimeBytes);
    if (!same)
        std::abort();
    return 0;
}
