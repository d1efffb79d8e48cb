// What each cell writes in the post, and what an empty cell writes: the sixteen by the
// palette's codes, every other item by its set's first code, the empty cell by the
// current set's fill.
#pragma once

#include "model/ProjectGrid.h"
#include "model/SetLibrary.h"
#include "model/SmileyPalette.h"
#include "model/ValueTable.h"

#include <QString>
#include <QStringView>

#include <array>
#include <vector>

class PostCodes {
public:
    // The sixteen alone, by palette's codes; an empty cell writes nothing.
    PostCodes(const TSmileyPalette &palette); // NOLINT: implicit, where only the sixteen count
    // Every item: the sixteen by palette, others by library's sets; an empty cell by the
    // fill of library's current set. Both must outlive it.
    PostCodes(const TSmileyPalette &palette, const SetLibrary &library);

    // Reads the codes and the fill again (they changed).
    void refresh();

    // What a cell holding value writes, in Unicode; empty when nothing: the empty cell, a
    // value no item has, an item whose set is not here, a smiley whose code is empty.
    QStringView code(SmileyIndex value) const
    {
        if (isSmiley(value))
            return classic_[size_t(value)];
        // An item met before in this export, while the sets are as they were: no search.
        const size_t at = size_t(value) - size_t(ItemValueBase);
        if (value >= ItemValueBase && at < dense_.size() && !dense_[at].isNull() && generation_ == library_->generation())
            return dense_[at];
        return itemCode(value);
    }
    bool writes(SmileyIndex value) const { return !code(value).isEmpty(); }

    // What an empty cell writes; empty when the current set has no fill, and then the
    // text ends at the first row whose leftmost cell is empty.
    const QString &fill() const { return fill_; }
    bool hasFill() const { return !fill_.isEmpty(); }

    // Every code fits Windows-1251 (checked on the codes the cells of grid write, and the
    // fill): the text can be written in that code page, byte for byte.
    bool fitsCodePage(const TProjectGrid &grid) const;

    const TSmileyPalette &palette() const { return palette_; }
    const SetLibrary *library() const { return library_; }

private:
    QStringView itemCode(SmileyIndex value) const;

    const TSmileyPalette &palette_;
    const SetLibrary *library_ = nullptr;
    std::array<QString, SmileyCount> classic_;
    mutable ValueTable<QString> items_;
    // The codes of the first run values met (views of items_'s), by value - ItemValueBase,
    // for the loop over every cell of an export; null for a value not met yet.
    mutable std::vector<QStringView> dense_;
    mutable quint64 generation_ = 0;
    QString fill_;
};

// The current set's fill in library as text: the fill item's first code, the typed
// text, or empty.
QString fillText(const SetLibrary &library);
