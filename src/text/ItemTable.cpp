// The table chunk: little-endian words, UTF-8 strings with their lengths, a CRC-32 over it all.
#include "text/ItemTable.h"

#include <QHash>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>

namespace {

constexpr char Magic[4] = {'P', 'M', 'I', 'T'};
constexpr std::uint32_t Version = 1;
// Sixteen bytes: the four magic bytes and three little-endian words.
constexpr qsizetype HeaderBytes = 16; // magic, version, payload length, CRC-32
// Far beyond a drawing's 10,000 cells, and what a string may take.
constexpr std::uint32_t MaxEntries = 1u << 16;
constexpr qsizetype MaxString = 4096;

enum : std::uint8_t { ItemEntry = 1, ForeignEntry = 2 };

void appendWord(QByteArray &bytes, std::uint32_t word)
{
    const qsizetype at = bytes.size();
    bytes.resize(at + 4);
    qToLittleEndian(word, bytes.data() + at);
}

void appendString(QByteArray &bytes, const QString &text)
{
    // The length word comes first, then the bytes, cut to MaxString, the most the reader accepts.
    const QByteArray utf8 = text.toUtf8().left(MaxString);
    appendWord(bytes, std::uint32_t(utf8.size()));
    bytes += utf8;
}

class Reader {
public:
    explicit Reader(QByteArrayView bytes) : bytes_(bytes) {}
    std::optional<std::uint32_t> word()
    {
        // With fewer than four bytes left the read fails and the position stays where it was.
        if (bytes_.size() - at_ < 4)
            return std::nullopt;
        const auto w = qFromLittleEndian<std::uint32_t>(bytes_.data() + at_);
        at_ += 4;
        return w;
    }
    std::optional<std::uint8_t> byte()
    {
        if (at_ >= bytes_.size())
            return std::nullopt;
        return std::uint8_t(bytes_[at_++]);
    }
    std::optional<QString> string()
    {
        const auto size = word();
        // A missing length, one above MaxString, or more bytes claimed than remain all fail.
        if (!size || *size > MaxString || bytes_.size() - at_ < qsizetype(*size))
            return std::nullopt;
        const QByteArrayView utf8 = bytes_.sliced(at_, *size);
        at_ += *size;
        // A table we wrote holds UTF-8 only: anything else is damage, never a name changed
        // by a replacement character.
        if (!utf8.isValidUtf8())
            return std::nullopt;
        return QString::fromUtf8(utf8);
    }
    bool atEnd() const { return at_ == bytes_.size(); }

private:
    QByteArrayView bytes_;
    qsizetype at_ = 0;
};

} // namespace

std::uint32_t crc32Of(QByteArrayView bytes)
{
    // crc32 with a null buffer gives zlib's starting value; each later call carries the running
    // CRC on.
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes at most 4 GiB a call; a chunk is far smaller, but stay within its type.
    for (qsizetype at = 0; at < bytes.size();) {
        const uInt part = uInt(std::min<qsizetype>(bytes.size() - at, 1 << 30));
        crc = crc32(crc, reinterpret_cast<const Bytef *>(bytes.data() + at), part);
        at += part;
    }
    return std::uint32_t(crc);
}

ValuesOut valuesForFile(const std::int32_t *cells, size_t count, const std::function<QString(const QString &)> &setName)
{
    ValuesOut out;
    out.values.assign(cells, cells + count);
    // Each distinct value gets one entry: the first item met becomes 17, the next distinct one 18,
    // and a repeat of the first gets 17 again.
    QHash<std::int32_t, std::int32_t> given; // cell value -> written value
    const auto add = [&](std::int32_t v, ItemTableEntry entry) {
        const auto written = FirstTableValue + std::int32_t(out.table.size());
        out.table.push_back(std::move(entry));
        given.insert(v, written);
        return written;
    };
    // The items first, in the order met, so the same drawing gives the same bytes.
    std::vector<size_t> foreignAt;
    for (size_t i = 0; i < count; ++i) {
        const std::int32_t v = cells[i];
        // The sixteen and the empty cell go as they are.
        if (v >= 0 && v <= 16)
            continue;
        if (const auto found = given.constFind(v); found != given.constEnd()) {
            out.values[i] = *found;
        } else if (const auto item = CellItems::itemOf(v)) {
            out.values[i] = add(v, {item, setName(item->set), 0});
        } else {
            // A foreign value is first written as it came; its place is kept for remapping once it
            // is known whether a table is needed.
            out.values[i] = CellItems::foreignOf(v).value_or(v);
            foreignAt.push_back(i);
        }
    }
    // With no items the table stays empty and every value, foreign ones too, goes unchanged.
    if (out.table.empty())
        return out;
    for (const size_t i : foreignAt) {
        const std::int32_t kept = out.values[i];
        // Foreign values below 17 cannot clash with table values and stay; those from 17 up get
        // foreign entries after all the items, so a reader never takes one for an item.
        if (kept < FirstTableValue)
            continue;
        const std::int32_t v = cells[i];
        const auto found = given.constFind(v);
        out.values[i] = found != given.constEnd() ? *found : add(v, {std::nullopt, QString(), kept});
    }
    return out;
}

std::vector<std::int32_t> valuesFromFile(const std::int32_t *values, size_t count, const ItemTable &table)
{
    std::vector<std::int32_t> cells(values, values + count);
    std::vector<std::int32_t> entryValue(table.size());
    for (size_t k = 0; k < table.size(); ++k)
        entryValue[k] = table[k].item ? CellItems::valueOf(*table[k].item) : CellItems::ofForeign(table[k].foreign);
    for (std::int32_t &v : cells) {
        if (v >= 0 && v <= 16)
            continue;
        // The subtraction is done in 64 bits so no value overflows: with a table of 2 entries, 18
        // is entry 1, while 19 or -5 is kept as foreign.
        const std::int64_t k = std::int64_t(v) - FirstTableValue;
        v = k >= 0 && k < std::int64_t(table.size()) ? entryValue[size_t(k)] : CellItems::ofForeign(v);
    }
    return cells;
}

QByteArray encodeItemTable(const ItemTable &table)
{
    // An empty table writes no chunk, so a drawing without items gives only the old bytes.
    if (table.empty())
        return {};
    QByteArray payload;
    appendWord(payload, std::uint32_t(table.size()));
    for (const ItemTableEntry &entry : table) {
        if (entry.item) {
            // An item entry is the kind byte, then set id, set name and item id as strings; a
            // foreign entry is the kind byte and its value as a word.
            payload += char(ItemEntry);
            appendString(payload, entry.item->set);
            appendString(payload, entry.setName);
            appendString(payload, entry.item->item);
        } else {
            payload += char(ForeignEntry);
            appendWord(payload, std::uint32_t(entry.foreign));
        }
    }
    QByteArray chunk(Magic, sizeof Magic);
    appendWord(chunk, Version);
    appendWord(chunk, std::uint32_t(payload.size()));
    // The CRC covers the payload only, not the header.
    appendWord(chunk, crc32Of(payload));
    return chunk + payload;
}

ItemTableRead decodeItemTable(QByteArrayView bytes)
{
    // Nothing after the old bytes means no table, not damage.
    if (bytes.isEmpty())
        return {};
    const ItemTableRead damaged{{}, true};
    if (bytes.size() < HeaderBytes || QByteArrayView(Magic, sizeof Magic) != bytes.first(sizeof Magic))
        return damaged;
    Reader header(bytes.sliced(sizeof Magic, HeaderBytes - sizeof Magic));
    const auto version = header.word();
    const auto length = header.word();
    const auto crc = header.word();
    // The length must match the bytes left exactly, so trailing bytes count as damage too.
    if (!version || *version != Version || !length || bytes.size() - HeaderBytes != qsizetype(*length))
        return damaged;
    const QByteArrayView payload = bytes.sliced(HeaderBytes);
    if (crc32Of(payload) != *crc)
        return damaged;
    Reader reader(payload);
    const auto count = reader.word();
    // A count of zero is refused, since an empty table writes no chunk at all.
    if (!count || *count == 0 || *count > MaxEntries)
        return damaged;
    ItemTableRead read;
    for (std::uint32_t k = 0; k < *count; ++k) {
        const auto kind = reader.byte();
        ItemTableEntry entry;
        // A missing kind byte matches neither kind and ends in damage.
        if (kind == ItemEntry) {
            const auto set = reader.string();
            const auto name = reader.string();
            const auto item = reader.string();
            // A set name may be empty; a set id or item id may not.
            if (!set || !name || !item || set->isEmpty() || item->isEmpty())
                return damaged;
            entry.item = ItemRef{*set, *item};
            entry.setName = *name;
        } else if (kind == ForeignEntry) {
            const auto value = reader.word();
            if (!value)
                return damaged;
            entry.foreign = std::int32_t(*value);
        } else {
            return damaged;
        }
        read.table.push_back(std::move(entry));
    }
    // Bytes left after the last entry mean the count and the payload disagree.
    if (!reader.atEnd())
        return damaged;
    return read;
}
