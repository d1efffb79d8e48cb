// A palette whose codes are the letters "A", "B", ... in slots 0, 1, ...: short and
// distinct, so expected texts stay readable.
#pragma once

#include "model/SmileyPalette.h"

inline TSmileyPalette letterPalette()
{
    TSmileyPalette palette;
    for (int i = 0; i < SmileyCount; ++i)
        palette.SetCode(i, QByteArray(1, char('A' + i)));
    return palette;
}
