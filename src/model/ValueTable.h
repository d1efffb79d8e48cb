// Something kept per cell value (a picture at some size, a code's length, a colour), for
// the sixteen, the empty cell and every run value, found without a search.
#pragma once

#include "model/CellItems.h"

#include <array>
#include <optional>
#include <unordered_map>
#include <vector>

template <class T>
class ValueTable {
public:
    // What is kept for value, or null.
    const T *find(SmileyIndex value) const
    {
        const std::optional<T> *slot = at(value);
        return slot && *slot ? &**slot : nullptr;
    }
    T *find(SmileyIndex value)
    {
        std::optional<T> *slot = at(value);
        return slot && *slot ? &**slot : nullptr;
    }
    // Keeps thing for value, which must be 0..16 or a run value.
    T &put(SmileyIndex value, T thing)
    {
        if (value >= 0 && value <= EmptyCell)
            return small_[size_t(value)].emplace(std::move(thing));
        const size_t at = size_t(value - ItemValueBase);
        if (at >= DenseRun)
            return far_[value].emplace(std::move(thing));
        if (run_.size() <= at)
            run_.resize(at + 1);
        return run_[at].emplace(std::move(thing));
    }
    void forget(SmileyIndex value)
    {
        if (std::optional<T> *slot = at(value))
            slot->reset();
    }
    // Forgets what is kept for every value beyond the sixteen and the empty cell.
    void forgetRunValues()
    {
        run_.clear();
        far_.clear();
    }
    void clear()
    {
        for (auto &slot : small_)
            slot.reset();
        forgetRunValues();
    }
    // Whether value can be kept here.
    static bool holds(SmileyIndex value) { return (value >= 0 && value <= EmptyCell) || isRunValue(value); }

    // Calls f(value, thing) for each value with something kept.
    template <class F>
    void forEach(F &&f) const
    {
        for (size_t i = 0; i < small_.size(); ++i)
            if (small_[i])
                f(SmileyIndex(i), *small_[i]);
        for (size_t i = 0; i < run_.size(); ++i)
            if (run_[i])
                f(ItemValueBase + SmileyIndex(i), *run_[i]);
        for (const auto &[value, thing] : far_)
            if (thing)
                f(value, *thing);
    }

private:
    const std::optional<T> *at(SmileyIndex value) const
    {
        if (value >= 0 && value <= EmptyCell)
            return &small_[size_t(value)];
        if (!isRunValue(value))
            return nullptr;
        const size_t at = size_t(value - ItemValueBase);
        if (at >= DenseRun) {
            const auto found = far_.find(value);
            return found == far_.end() ? nullptr : &found->second;
        }
        return at < run_.size() ? &run_[at] : nullptr;
    }
    std::optional<T> *at(SmileyIndex value)
    {
        return const_cast<std::optional<T> *>(static_cast<const ValueTable *>(this)->at(value));
    }

    // Run values are handed out in order from the base: those close to it are kept in a
    // vector, the rare far ones (a file's values kept as they came) in a map.
    static constexpr size_t DenseRun = 1 << 16;
    std::array<std::optional<T>, EmptyCell + 1> small_{};
    std::vector<std::optional<T>> run_;
    std::unordered_map<SmileyIndex, std::optional<T>> far_;
};
