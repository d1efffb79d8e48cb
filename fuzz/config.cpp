// Arbitrary bytes as the configuration record: every entry becomes a slot's code, and
// writing those codes back must give the very same record.
#include "storage/ConfigStore.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Lives until the process ends: libFuzzer exits without unwinding.
TSmileyPalette *palette = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    palette = new TSmileyPalette;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const TConfigRecord record = configRecordFromBytes(QByteArrayView(data, qsizetype(size)));
    for (int i = 0; i < SmileyCount; ++i)
        palette->SetCode(i, entryCode(record, i));

    TConfigRecord written = record;
    for (int i = 0; i < SmileyCount; ++i) {
        if (palette->Code(i).size() != record.bytes[i * ConfigEntrySize])
            std::abort();
        setEntryCode(written, i, palette->Code(i));
    }
    if (written.bytes != record.bytes)
        std::abort();
    return 0;
}
