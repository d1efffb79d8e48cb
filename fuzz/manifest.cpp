// Arbitrary bytes as a set's manifest: refused with a message, or read into a set that,
// written and read again, is written the same.
#include "storage/FileError.h"
#include "storage/SetManifest.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    try {
        const QString path = QStringLiteral("fuzz/set.json");
        const SetManifest::Manifest manifest = SetManifest::read(QByteArrayView(data, qsizetype(size)), path);
        const QByteArray written = SetManifest::write(manifest.set, manifest.pictures);
        const SetManifest::Manifest again = SetManifest::read(written, path);
        if (SetManifest::write(again.set, again.pictures) != written)
            std::abort();
    } catch (const FileError &) {
    }
    return 0;
}
