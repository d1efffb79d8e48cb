// The palette's pictures prepared for masked drawing on the canvas, renewed only when a
// slot's picture is replaced.
#pragma once

#include "model/SmileyPalette.h"

#include <QImage>

#include <array>

class MaskedPictures {
public:
    // Prepares every slot marked stale; at first all are.
    void update(const TSmileyPalette &palette);
    // Slot's picture was replaced: prepare it again at the next update.
    void stale(SmileyIndex slot) { entries_[slot].ready = false; }

    // The palette's picture: what can reach the surface, and its key colour.
    const SmileyPicture &source(SmileyIndex slot) const { return entries_[slot].source; }
    // Whether slot has a masked copy: only pictures that fit in a cell get one, so the
    // copies stay small whatever the pictures' sizes; a larger picture is drawn keyed
    // straight from source().corner().
    bool hasMasked(SmileyIndex slot) const { return !entries_[slot].masked.isNull(); }
    // The masked copy of a picture that fits in a cell.
    const QImage &picture(SmileyIndex slot) const { return entries_[slot].masked; }
    // The masked copy already drawn over the eraser's blank, to be copied opaque onto a
    // blank cell with the same pixels as drawing it masked there.
    const QImage &overBlank(SmileyIndex slot) const { return entries_[slot].overBlank; }
    // Some picture is wider or taller than a cell, so it can cover neighbouring cells.
    bool spillsOverCells() const { return spills_; }

private:
    struct Entry {
        SmileyPicture source;
        QImage masked;
        QImage overBlank;
        bool ready = false;
    };
    std::array<Entry, SmileyCount> entries_{};
    bool spills_ = false;
};
