// The sixteen smileys: their codes (Windows-1251 bytes), their pictures, and the current choice.
#pragma once

#include "model/ModelListener.h"
#include "model/SmileyIndex.h"
#include "model/SmileyPicture.h"

#include <QByteArray>
#include <QImage>

#include <array>

// A smiley's text code: 0..255 single bytes in the Windows-1251 code page.
using SmileyCode = QByteArray;
constexpr int MaxCodeLength = 255;

class TSmileyPalette {
public:
    // Starts with the built-in codes and pictures, and CurrentSmiley = EmptyCell.
    TSmileyPalette();

    // Who hears of every replaced code or picture from now on.
    void addListener(ModelListener *listener) { listener_.add(listener); }
    void removeListener(ModelListener *listener) { listener_.remove(listener); }

    // i in 0..15.
    const SmileyCode &Code(int i) const { return slots_[i].code; }
    // The code must be at most MaxCodeLength bytes; longer input is a programming
    // error upstream (the prompt and the configuration record cannot produce it).
    void SetCode(int i, const SmileyCode &code);

    // i in 0..15. A null picture is an empty one that draws nothing.
    const SmileyPicture &Picture(int i) const { return slots_[i].picture; }
    // Keeps what can be seen of original (see SmileyPicture).
    void SetPicture(int i, const QImage &original);

    SmileyIndex CurrentSmiley() const { return current_; }
    // i in 0..16; 16 selects the eraser. The listeners hear of a change.
    void SelectSmiley(SmileyIndex i);
    // The picture the current-smiley indicator shows: slot i's, or the eraser's for 16.
    const SmileyPicture &CurrentPicture() const;

    // The built-in code and picture of slot i, and the eraser (opaque white 16 x 16).
    static SmileyCode builtInCode(int i);
    static QImage builtInPicture(int i);
    static const QImage &eraserPicture();

private:
    struct Slot {
        SmileyCode code;
        SmileyPicture picture;
    };
    std::array<Slot, SmileyCount> slots_;
    SmileyIndex current_ = EmptyCell;
    ListenerList listener_;
};
