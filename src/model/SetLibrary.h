// The smiley sets this run knows, which one is current, and which item a cell value names.
#pragma once

#include "model/CellItems.h"
#include "model/ModelListener.h"
#include "model/SmileySet.h"
#include "model/ValueTable.h"

#include <memory>
#include <optional>
#include <vector>

class SetLibrary {
public:
    // Who hears of sets put or removed (setsChanged) and of another current set
    // (currentSetChanged), from now on.
    void addListener(ModelListener *listener) { listeners_.add(listener); }
    void removeListener(ModelListener *listener) { listeners_.remove(listener); }

    // Adds set, or replaces the one with its id (in its place). Tells setsChanged.
    void put(std::shared_ptr<const SmileySet> set);
    // Removes the set with this id, if any; when it was current, the first set left
    // becomes current. Tells setsChanged (and currentSetChanged).
    void remove(const QString &id);

    // In the order put, the first put first.
    const std::vector<std::shared_ptr<const SmileySet>> &sets() const { return sets_; }
    std::shared_ptr<const SmileySet> set(const QString &id) const;

    // The current set: the one made current last, else the first. Null while there is none.
    std::shared_ptr<const SmileySet> current() const;
    QString currentId() const;
    // Makes the set with this id current (an id not here changes nothing). Tells
    // currentSetChanged when it changed.
    void setCurrent(const QString &id);

    // The set and the position of the item value names, when that set is here and holds it.
    struct Found {
        std::shared_ptr<const SmileySet> set;
        int index = -1;
        const SetItem &item() const { return set->item(index); }
    };
    // Found once per value while the sets stay as they are (an export asks for every cell);
    // like the rest of the library, for one thread at a time.
    std::optional<Found> find(SmileyIndex value) const;
    std::optional<Found> find(const ItemRef &item) const;

    // Pictures that were being drawn are at hand: told as picturesArrived.
    void picturesArrived()
    {
        ++generation_;
        listeners_.tell([](ModelListener &l) { l.picturesArrived(); });
    }

    // Counts every change of the sets: a cache of what values look like or write is
    // still good while this is what it was when the cache was made.
    quint64 generation() const { return generation_; }

private:
    std::vector<std::shared_ptr<const SmileySet>> sets_;
    QString current_;
    quint64 generation_ = 0;
    ListenerList listeners_;
    // What find(value) gave, kept for one generation (Found with no set: nothing). A copy
    // of the library (a worker's snapshot) starts without it.
    struct FoundCache {
        ValueTable<Found> table;
        quint64 generation = 0;
        FoundCache() = default;
        FoundCache(const FoundCache &) {}
        FoundCache &operator=(const FoundCache &) { return *this; }
    };
    mutable FoundCache found_;
};
