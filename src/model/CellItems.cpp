// The run's table of item values: one list, appended to and never reordered.
#include "model/CellItems.h"

#include <QHash>

#include <deque>
#include <mutex>

namespace {

struct Entry {
    std::optional<ItemRef> item; // else a foreign value
    SmileyIndex foreign = 0;
};

struct Table {
    std::mutex mutex;
    std::deque<Entry> entries;
    QHash<QString, SmileyIndex> byItem; // "set\nitem" -> value
    QHash<SmileyIndex, SmileyIndex> byForeign;
};

Table &table()
{
    static Table t;
    return t;
}

QString key(const ItemRef &item) { return item.set + QLatin1Char('\n') + item.item; }

// The sixteen's item ids are their conf pictures' numbers, "1".."16".
std::optional<SmileyIndex> classicValue(const ItemRef &item)
{
    if (item.set != QLatin1String("classic"))
        return std::nullopt;
    bool ok = false;
    const int n = item.item.toInt(&ok);
    if (!ok || n < 1 || n > SmileyCount || item.item != QString::number(n))
        return std::nullopt;
    return n - 1;
}

const Entry *entryOf(Table &t, SmileyIndex value)
{
    if (!isRunValue(value))
        return nullptr;
    const size_t at = size_t(value - ItemValueBase);
    return at < t.entries.size() ? &t.entries[at] : nullptr;
}

} // namespace

namespace CellItems {

SmileyIndex valueOf(const ItemRef &item)
{
    if (const auto classic = classicValue(item))
        return *classic;
    Table &t = table();
    const std::lock_guard lock(t.mutex);
    const QString k = key(item);
    if (const auto found = t.byItem.constFind(k); found != t.byItem.constEnd())
        return *found;
    if (t.entries.size() >= size_t(MaxRunValues))
        return EmptyCell;
    const SmileyIndex value = ItemValueBase + SmileyIndex(t.entries.size());
    t.entries.push_back({item, 0});
    t.byItem.insert(k, value);
    return value;
}

std::optional<ItemRef> itemOf(SmileyIndex value)
{
    if (isSmiley(value))
        return ItemRef{QStringLiteral("classic"), QString::number(value + 1)};
    Table &t = table();
    const std::lock_guard lock(t.mutex);
    const Entry *entry = entryOf(t, value);
    return entry ? entry->item : std::nullopt;
}

bool isItem(SmileyIndex value)
{
    if (isSmiley(value))
        return true;
    Table &t = table();
    const std::lock_guard lock(t.mutex);
    const Entry *entry = entryOf(t, value);
    return entry && entry->item;
}

SmileyIndex ofForeign(SmileyIndex fileValue)
{
    if (!isRunValue(fileValue))
        return fileValue;
    Table &t = table();
    const std::lock_guard lock(t.mutex);
    if (const auto found = t.byForeign.constFind(fileValue); found != t.byForeign.constEnd())
        return *found;
    if (t.entries.size() >= size_t(MaxRunValues))
        return EmptyCell;
    const SmileyIndex value = ItemValueBase + SmileyIndex(t.entries.size());
    t.entries.push_back({std::nullopt, fileValue});
    t.byForeign.insert(fileValue, value);
    return value;
}

std::optional<SmileyIndex> foreignOf(SmileyIndex value)
{
    if (isSmiley(value) || value == EmptyCell)
        return std::nullopt;
    if (!isRunValue(value))
        return value;
    Table &t = table();
    const std::lock_guard lock(t.mutex);
    const Entry *entry = entryOf(t, value);
    if (!entry)
        return value; // a run value nothing was given: a value like any other no item has
    if (entry->item)
        return std::nullopt;
    return entry->foreign;
}

} // namespace CellItems
