// Arbitrary bytes as a recovery copy: refused, or decoded into a copy that encodes back
// to exactly those bytes.
#include "storage/Recovery.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<Recovery::Copy> copy = Recovery::decode(bytes);
    if (copy && Recovery::encode(*copy) != bytes)
        std::abort();
    return 0;
}
