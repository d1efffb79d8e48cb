// The conf folder under the current directory: the code record and the smiley pictures.
#pragma once

#include <array>
#include <cstddef>

// The whole content of conf/configuration.pmc: sixteen 256-byte entries, entry i
// holding slot i's code as a length byte and up to 255 Windows-1251 bytes; the rest
// of an entry keeps whatever it held before.
constexpr std::size_t ConfigEntrySize = 256;
constexpr std::size_t ConfigRecordSize = 16 * ConfigEntrySize; // 4,096

struct TConfigRecord {
    std::array<unsigned char, ConfigRecordSize> bytes{};
};
