// The built-in palette and the slot bookkeeping.
#include "model/SmileyPalette.h"

#include "model/BuiltInCodes.h"

#include <QString>

// Slot i's built-in picture is resource :/smileys/<i + 1>.bmp; both it and the codes
// come from resources/make_pictures.py.

TSmileyPalette::TSmileyPalette()
{
    // Each of the sixteen slots starts with its built-in code and picture; the current choice
    // stays EmptyCell.
    for (int i = 0; i < SmileyCount; ++i) {
        slots_[i].code = builtInCode(i);
        slots_[i].picture = SmileyPicture(builtInPicture(i));
    }
}

void TSmileyPalette::SetCode(int i, const SmileyCode &code)
{
    Q_ASSERT(code.size() <= MaxCodeLength);
    // Q_ASSERT does nothing in release builds, where left() cuts a longer code to 255 bytes
    // instead.
    slots_[i].code = code.left(MaxCodeLength);
    // Listeners are told even when the code is the same as before.
    listener_.tell([i](ModelListener &l) { l.codeChanged(i); });
}

void TSmileyPalette::SetPicture(int i, const QImage &original)
{
    slots_[i].picture = SmileyPicture(original);
    listener_.tell([i](ModelListener &l) { l.pictureChanged(i); });
}

void TSmileyPalette::SelectSmiley(SmileyIndex i)
{
    // Selecting the current value again tells nothing.
    if (i == current_)
        return;
    current_ = i;
    listener_.tell([i](ModelListener &l) { l.currentSmileyChanged(i); });
}

const SmileyPicture &TSmileyPalette::CurrentPicture() const
{
    static const SmileyPicture eraser(eraserPicture());
    // Any value outside 0..15, not only 16, shows the eraser; the eraser SmileyPicture is built
    // once, on the first call.
    return isSmiley(current_) ? slots_[current_].picture : eraser;
}

SmileyCode TSmileyPalette::builtInCode(int i)
{
    return SmileyCode(BuiltInCodes[i]);
}

QImage TSmileyPalette::builtInPicture(int i)
{
    // Slot 0 loads ":/smileys/1.bmp".
    return QImage(QStringLiteral(":/smileys/%1.bmp").arg(i + 1), "BMP");
}

const QImage &TSmileyPalette::eraserPicture()
{
    static const QImage eraser(QStringLiteral(":/eraser.bmp"), "BMP");
    return eraser;
}
