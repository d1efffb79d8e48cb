// Arbitrary bytes as a chat theme: refused with a message, or read into a listing that keeps its rules.
#include "PackChecks.h"
#include "storage/FileError.h"
#include "storage/ThemeFile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    try {
        checkListing(ThemeFile::read(QByteArrayView(data, qsizetype(size)), QStringLiteral("fuzz/theme")));
    } catch (const FileError &) {
    }
    return 0;
}
