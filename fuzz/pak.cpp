// Arbitrary bytes as a .pak: refused with a message, or read into a listing that keeps its rules.
#include "PackChecks.h"
#include "storage/FileError.h"
#include "storage/PakFile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    try {
        checkListing(PakFile::read(QByteArrayView(data, qsizetype(size)), QStringLiteral("fuzz.pak")));
    } catch (const FileError &) {
    }
    return 0;
}
