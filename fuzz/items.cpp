// Arbitrary bytes as the item table after a project's cells (or a copy's, or the
// clipboard's cells): read, and when read whole, written back to the same bytes and used
// to turn cell values into items.
#include "text/ItemTable.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const ItemTableRead read = decodeItemTable(bytes);
    if (read.damaged)
        return 0;
    if (encodeItemTable(read.table) != bytes)
        std::abort(); // a table read whole is written back as it came
    std::vector<std::int32_t> values;
    for (std::int32_t v = -2; v < std::int32_t(read.table.size()) + 20; ++v)
        values.push_back(v);
    const std::vector<std::int32_t> cells = valuesFromFile(values.data(), values.size(), read.table);
    if (cells.size() != values.size())
        std::abort();
    return 0;
}
