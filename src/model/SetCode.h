// What a code of a set's item may be.
#pragma once

#include "model/SmileyPalette.h"

#include <QString>

// A code lies within a line of the post: not empty, no line break or tab, and at most as
// long as a code of the sixteen.
inline bool validSetCode(const QString &code)
{
    return !code.isEmpty() && code.size() <= MaxCodeLength && !code.contains(u'\t') && !code.contains(u'\r')
        && !code.contains(u'\n');
}
