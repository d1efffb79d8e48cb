// Pasted text read back into smileys: the smile source, or a post copied from a forum.
#pragma once

#include "model/SmileyPalette.h"
#include "text/CellBlock.h"

#include <QString>

// What a text turned into. Characters are counted as Unicode code points (a character
// outside the Basic Multilingual Plane counts once); line breaks are never counted.
struct SmilePaste {
    // One row per line, its cells the smileys read from left to right; every value
    // is 0..15. At most 100 rows of at most 100 cells: nothing beyond can land.
    CellBlock block;
    // Cells in block.
    int smileys = 0;
    // Characters read that started no code.
    int skipped = 0;
    // Characters left unread: after a line's 100th smiley, and every line after the 100th.
    int beyond = 0;
};

// Reads text under palette's sixteen codes (Windows-1251 bytes). CR LF, LF and CR each
// end a line, and a line break at the very end starts no further row; an empty text
// gives no rows. Within a line, at each place the longest code found there is read
// (two slots with the same code: the lower slot; empty codes never match); where no
// code starts, one character is skipped. A character Windows-1251 cannot hold matches
// nothing, so no code is read across one, and a code holding CR or LF never matches.
// A smile source BuildSmileSource wrote reads back as its rows' smileys, as far as the
// codes can tell them apart.
SmilePaste readSmileSource(const QString &text, const TSmileyPalette &palette);
