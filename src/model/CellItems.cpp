// The run's table of item values: handed out in order from ItemValueBase, skipping the
// values files brought as they stood, so that a file's value is kept as it came unless
// it is one this run already gave an item.
#include "model/CellItems.h"

#include <QHash>
#include <QSet>

#include <mutex>

namespace {

struct Entry {
    std::optional<ItemRef> item; // else a file's value that a value of the run stands for
    SmileyIndex foreign = 0;
};

struct Table {
    std::mutex mutex;
    QHash<SmileyIndex, Entry> entries;
    QHash<QString, SmileyIndex> byItem; // "set\nitem" -> value
    QHash<SmileyIndex, SmileyIndex> byForeign;
    QSet<SmileyIndex> keptAsTheyCame; // files' values in the run's range, never handed out
    SmileyIndex next = ItemValueBase;

    // The next value free for an entry, or EmptyCell when the range is used up.
    SmileyIndex add(Entry entry)
    {
        while (isRunValue(next) && keptAsTheyCame.contains(next))
            ++next;
        if (!isRunValue(next))
            return EmptyCell;
        entries.insert(next, std::move(entry));
        return next++;
    }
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
    const SmileyIndex value = t.add({item, 0});
    if (value != EmptyCell)
        t.byItem.insert(k, value);
    return value;
}

std::optional<ItemRef> itemOf(SmileyIndex value)
{
    if (isSmiley(value))
        return ItemRef{QStringLiteral("classic"), QString::number(value + 1)};
    if (!isRunValue(value))
        return std::nullopt;
    Table &t = table();
    const std::lock_guard lock(t.mutex);
    const auto found = t.entries.constFind(value);
    return found == t.entries.constEnd() ? std::nullopt : found->item;
}

bool isItem(SmileyIndex value)
{
    return isSmiley(value) || (isRunValue(value) && itemOf(value));
}

SmileyIndex ofForeign(SmileyIndex fileValue)
{
    if (!isRunValue(fileValue))
        return fileValue;
    Table &t = table();
    const std::lock_guard lock(t.mutex);
    if (!t.entries.contains(fileValue)) {
        t.keptAsTheyCame.insert(fileValue);
        return fileValue;
    }
    if (const auto found = t.byForeign.constFind(fileValue); found != t.byForeign.constEnd())
        return *found;
    const SmileyIndex value = t.add({std::nullopt, fileValue});
    if (value != EmptyCell)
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
    const auto found = t.entries.constFind(value);
    if (found == t.entries.constEnd())
        return value; // a value as a file brought it
    if (found->item)
        return std::nullopt;
    return found->foreign;
}

} // namespace CellItems
