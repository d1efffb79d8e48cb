// Codes per value: the sixteen converted once, other items looked up on first use.
#include "text/PostCodes.h"

#include "text/AnsiText.h"

namespace {
// Run values beyond this many are found in the table alone.
constexpr size_t DenseCodes = 1 << 16;
} // namespace

PostCodes::PostCodes(const TSmileyPalette &palette) : palette_(palette)
{
    // The palette-only form leaves library_ null, so refresh sets the generation to 0 and the fill
    // to empty, and itemCode always answers empty.
    refresh();
}

PostCodes::PostCodes(const TSmileyPalette &palette, const SetLibrary &library) : palette_(palette), library_(&library)
{
    refresh();
}

// dense_ holds views into items_'s strings, so both are cleared together; clearing only items_
// would leave dense_ pointing at freed text.
void PostCodes::refresh()
{
    for (int i = 0; i < SmileyCount; ++i)
        classic_[size_t(i)] = AnsiText::toUnicode(palette_.Code(i));
    items_.clear();
    dense_.clear();
    generation_ = library_ ? library_->generation() : 0;
    fill_ = library_ ? fillText(*library_) : QString();
}

QStringView PostCodes::itemCode(SmileyIndex value) const
{
    if (!library_ || !isRunValue(value))
        return {};
    // A new library generation means the sets changed, so every cached item code is dropped before
    // this lookup.
    if (generation_ != library_->generation()) {
        items_.clear();
        dense_.clear();
        generation_ = library_->generation();
    }
    if (const QString *known = items_.find(value))
        return *known;
    QString code;
    // An item without codes is cached as an empty string too, so the next call finds it in items_
    // without searching the library again.
    if (const auto found = library_->find(value); found && !found->item().codes.isEmpty())
        code = found->item().codes.front();
    const QString &kept = items_.put(value, code);
    // For example, value ItemValueBase + 5 gives at 5; dense_ grows to six entries, and entries
    // 0..4 stay null until they are met.
    const size_t at = size_t(value - ItemValueBase);
    if (at < DenseCodes) {
        if (dense_.size() <= at)
            dense_.resize(at + 1);
        // An item that writes nothing is met all the same: an empty view that is no null one.
        dense_[at] = kept.isEmpty() ? QStringView(u"", 0) : QStringView(kept);
    }
    return kept;
}

bool PostCodes::fitsCodePage(const TProjectGrid &grid) const
{
    if (!AnsiText::isRepresentable(fill_))
        return false;
    // Each distinct run value is converted and checked once, however many cells hold it.
    ValueTable<bool> checked;
    for (const SmileyIndex value : grid.cells()) {
        if (isSmiley(value) || !isRunValue(value) || checked.find(value))
            continue;
        checked.put(value, true);
        if (!AnsiText::isRepresentable(code(value).toString()))
            return false;
    }
    return true;
}

QString fillText(const SetLibrary &library)
{
    const auto set = library.current();
    if (!set)
        return {};
    switch (set->fill.kind) {
    case SetFill::None:
        return {};
    case SetFill::Text:
        return set->fill.value;
    case SetFill::Item: {
        // The fill names an item of the current set; a name the set lacks (index -1), or an item
        // without codes, gives an empty fill.
        const int index = set->indexOf(set->fill.value);
        return index >= 0 && !set->item(index).codes.isEmpty() ? set->item(index).codes.front() : QString();
    }
    }
    return {};
}
