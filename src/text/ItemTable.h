// Cell values beyond the sixteen in bytes that keep the old rules: 0..15 are the sixteen
// and 16 the empty cell, as ever; any other item is written as 17 + its place in a table
// that follows the old bytes as a chunk of its own, which a reader of the old bytes
// never looks at. Shared by the project file, the recovery copy and the clipboard's cells.
#pragma once

#include "model/CellItems.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// One row of the table: an item (with its set's name, to name a set this machine lacks),
// or a value no item has that a file brought and that must go back as it came.
struct ItemTableEntry {
    std::optional<ItemRef> item;
    QString setName;
    std::int32_t foreign = 0;
    friend bool operator==(const ItemTableEntry &a, const ItemTableEntry &b)
    {
        return a.item == b.item && a.setName == b.setName && a.foreign == b.foreign;
    }
};
using ItemTable = std::vector<ItemTableEntry>;

// The first value the table's entries take.
constexpr std::int32_t FirstTableValue = 17;

// Cell values turned into the values written. Without items beyond the sixteen, every
// value goes as it is (the sixteen, the empty cell, and whatever a file brought) and the
// table is empty. With some, every item and every foreign value from 17 up is written as
// 17 + its entry, so no value written can be taken for another; foreign values below 17
// go as they are.
struct ValuesOut {
    std::vector<std::int32_t> values;
    ItemTable table;
};
// setName(set id) gives the names to record.
ValuesOut valuesForFile(const std::int32_t *cells, size_t count, const std::function<QString(const QString &)> &setName);

// Written values turned back into cell values under table (empty for old bytes): entries
// become their items' values (CellItems), every other value is kept (CellItems::ofForeign).
std::vector<std::int32_t> valuesFromFile(const std::int32_t *values, size_t count, const ItemTable &table);

// The chunk: "PMIT", version, payload length and CRC-32, then the entries. Empty for an
// empty table.
QByteArray encodeItemTable(const ItemTable &table);

// What the bytes after the old ones held.
struct ItemTableRead {
    ItemTable table;
    // The bytes held something that is not a whole, undamaged chunk of a version known
    // here: the values beyond the sixteen cannot be told (they load as values no item has).
    bool damaged = false;
};
// Reads the chunk at the start of bytes; no bytes give an empty table, undamaged.
ItemTableRead decodeItemTable(QByteArrayView bytes);

// The CRC-32 (ISO 3309, as zlib computes it) of bytes.
std::uint32_t crc32Of(QByteArrayView bytes);
