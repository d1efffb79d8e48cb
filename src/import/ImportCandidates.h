// The smileys a picture may turn into: each a cell value with its picture, whatever set
// it comes from, and which of them a conversion may use.
#pragma once

#include "model/SmileySet.h"
#include "model/SmileyPalette.h"

#include <QImage>
#include <QString>

#include <vector>

// One smiley the import may write into a cell.
struct ImportCandidate {
    // What the cell takes: 0..15 the sixteen, EmptyCell the empty cell, any other value
    // an item of another set.
    SmileyIndex value = EmptyCell;
    // At most CellPixels square, drawn from the cell's top-left corner; transparent
    // pixels (and the rest of the cell) show the post's background. Null: nothing drawn.
    QImage picture;
    // How the dialog names it (a code or a title), and the group it offers it under.
    QString name;
    QString group;
    // 0..15 when it is one of its set's quick items, else -1.
    int quickSlot = -1;
};
using ImportCandidates = std::vector<ImportCandidate>;

// The sixteen of palette, in palette order, each its own quick item and named by its
// code: each picture's key colour and what lies beyond its top-left cell are transparent,
// so over white they look exactly as cellPicture draws them.
ImportCandidates paletteCandidates(const TSmileyPalette &palette);
// The items of set a picture may turn into: those not hidden, in the set's order, each
// named by its first code (or title), with its picture (asked of the set here).
ImportCandidates setCandidates(const SmileySet &set);

// Which candidates a conversion may use, by value: every smiley and not the empty cell,
// unless told otherwise value by value.
class AllowedSmileys {
public:
    AllowedSmileys() = default;
    // None at all, the empty cell included.
    static AllowedSmileys none();
    // Exactly values, and the empty cell as emptyCell says.
    static AllowedSmileys only(std::vector<SmileyIndex> values, bool emptyCell);

    bool allows(SmileyIndex value) const;
    bool operator()(SmileyIndex value) const { return allows(value); }
    void set(SmileyIndex value, bool allowed);

    friend bool operator==(const AllowedSmileys &a, const AllowedSmileys &b)
    {
        return a.smileys_ == b.smileys_ && a.emptyCell_ == b.emptyCell_ && a.except_ == b.except_;
    }
    friend bool operator!=(const AllowedSmileys &a, const AllowedSmileys &b) { return !(a == b); }

private:
    bool smileys_ = true; // what a smiley not in except_ is
    bool emptyCell_ = false;
    std::vector<SmileyIndex> except_; // sorted, the smileys that are not as smileys_ says
};
