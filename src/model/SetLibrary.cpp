// The sets in a list: few enough that a look along it costs nothing.
#include "model/SetLibrary.h"

#include <algorithm>

void SetLibrary::put(std::shared_ptr<const SmileySet> set)
{
    // Sets are matched by id, so replacing one keeps its place in sets().
    if (!set)
        return;
    const auto same = std::find_if(sets_.begin(), sets_.end(), [&](const auto &s) { return s->id == set->id; });
    if (same != sets_.end())
        *same = std::move(set);
    else
        sets_.push_back(std::move(set));
    // Every put steps the generation, even one with an unchanged set, so cached lookups go stale.
    ++generation_;
    listeners_.tell([](ModelListener &l) { l.setsChanged(); });
}

void SetLibrary::remove(const QString &id)
{
    const auto found = std::find_if(sets_.begin(), sets_.end(), [&](const auto &s) { return s->id == id; });
    if (found == sets_.end())
        return;
    // This is taken before the erase and through the fallback: while current_ names no set,
    // removing the first set counts as removing the current one.
    const bool wasCurrent = currentId() == id;
    sets_.erase(found);
    ++generation_;
    if (wasCurrent)
        current_ = sets_.empty() ? QString() : sets_.front()->id;
    // setsChanged comes first, so a listener told currentSetChanged already sees the library
    // without the set.
    listeners_.tell([](ModelListener &l) { l.setsChanged(); });
    if (wasCurrent)
        listeners_.tell([](ModelListener &l) { l.currentSetChanged(); });
}

std::shared_ptr<const SmileySet> SetLibrary::set(const QString &id) const
{
    const auto found = std::find_if(sets_.begin(), sets_.end(), [&](const auto &s) { return s->id == id; });
    return found == sets_.end() ? nullptr : *found;
}

std::shared_ptr<const SmileySet> SetLibrary::current() const
{
    // current_ may name a set since removed or never put; the first set then stands in.
    if (auto chosen = set(current_))
        return chosen;
    return sets_.empty() ? nullptr : sets_.front();
}

QString SetLibrary::currentId() const
{
    const auto now = current();
    return now ? now->id : QString();
}

void SetLibrary::setCurrent(const QString &id)
{
    // The comparison uses the fallback: choosing the first set while current_ names none leaves
    // current_ as it is and tells nothing.
    if (!set(id) || id == currentId())
        return;
    current_ = id;
    listeners_.tell([](ModelListener &l) { l.currentSetChanged(); });
}

std::optional<SetLibrary::Found> SetLibrary::find(SmileyIndex value) const
{
    // Values the table cannot keep are looked up afresh every time.
    if (!ValueTable<Found>::holds(value)) {
        const auto item = CellItems::itemOf(value);
        return item ? find(*item) : std::nullopt;
    }
    if (found_.generation != generation_) {
        found_.table.clear();
        found_.generation = generation_;
    }
    if (const Found *known = found_.table.find(value))
        return known->set ? std::optional(*known) : std::nullopt;
    const auto item = CellItems::itemOf(value);
    const std::optional<Found> found = item ? find(*item) : std::nullopt;
    // A miss is kept as a Found with no set, so it is not searched again either.
    found_.table.put(value, found.value_or(Found{}));
    return found;
}

std::optional<SetLibrary::Found> SetLibrary::find(const ItemRef &item) const
{
    auto holder = set(item.set);
    if (!holder)
        return std::nullopt;
    const int index = holder->indexOf(item.item);
    if (index < 0)
        return std::nullopt;
    return Found{std::move(holder), index};
}
