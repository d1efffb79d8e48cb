// Which smiley a cell value names. The sixteen of the conf folder are 0..15 and the empty
// cell 16, as they always were; an item of any other set gets a value of its own for the
// run, from ItemValueBase up, handed out on first use and the same every time after.
#pragma once

#include "model/SmileyIndex.h"

#include <QString>

#include <optional>

// An item of a set, by the set's id and the item's.
struct ItemRef {
    QString set;
    QString item;
    friend bool operator==(const ItemRef &a, const ItemRef &b) { return a.set == b.set && a.item == b.item; }
    friend bool operator!=(const ItemRef &a, const ItemRef &b) { return !(a == b); }
};

// The run's own values. A value a file brings that falls in this range is kept as it came
// and never handed out for an item; only one that this run already gave an item is kept
// through another value of the run that stands for it (CellItems::ofForeign).
constexpr SmileyIndex ItemValueBase = 0x40000000;
constexpr SmileyIndex MaxRunValues = 1 << 24;

constexpr bool isRunValue(SmileyIndex value) { return value >= ItemValueBase && value < ItemValueBase + MaxRunValues; }

namespace CellItems {

// The value of item: the sixteen's items ("1".."16" of the set "classic") are 0..15; any
// other item gets its run value. Thread-safe. Past MaxRunValues distinct items and
// foreign values in one run (never in practice) the answer is EmptyCell.
SmileyIndex valueOf(const ItemRef &item);

// The item a value names: 0..15 name the sixteen; run values name what they were given
// for. Nothing for the empty cell, for a foreign value and for a value no item has.
std::optional<ItemRef> itemOf(SmileyIndex value);

// Whether value names an item, of the sixteen or of another set.
bool isItem(SmileyIndex value);

// The value that keeps a file's value no item has: the value itself, but for one this
// run already gave an item, which gets a run value of its own that foreignOf gives back.
SmileyIndex ofForeign(SmileyIndex fileValue);
// The file's value a cell value stands for when it is no item and not the empty cell:
// the value itself, or the one a run value keeps. Nothing for items and the empty cell.
std::optional<SmileyIndex> foreignOf(SmileyIndex value);

} // namespace CellItems
