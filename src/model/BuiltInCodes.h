// The built-in codes, slot by slot. Written by resources/make_pictures.py: edit the
// codes there and run it again.
#pragma once

#include "model/SmileyIndex.h"

constexpr const char *BuiltInCodes[SmileyCount] = {
    "Love",
    "Cool",
    "Mischief",
    "Angry",
    "Blush",
    "Laugh",
    "Wink",
    "Devil",
    "Grin",
    "Shocked",
    "Plain",
    "Sad",
    "Silly",
    "Confused",
    "Happy",
    "Cry",
};
