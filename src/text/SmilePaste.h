// Pasted text read back into smileys: the smile source, or a post copied from a forum.
#pragma once

#include "model/SmileySet.h"
#include "model/SmileyPalette.h"
#include "text/CellBlock.h"

#include <QString>

#include <vector>

// The codes a paste reads, each with the value it gives, earlier ones winning over later
// equal ones.
struct PasteCodes {
    struct Code {
        QString text;
        SmileyIndex value;
    };
    std::vector<Code> codes;

    // The sixteen by palette's codes (Windows-1251 bytes), slot by slot.
    PasteCodes(const TSmileyPalette &palette); // NOLINT: implicit, where only the sixteen count
    // Every code of every item of set, item by item (hidden ones too), after fill, which
    // reads as the empty cell, when not empty.
    explicit PasteCodes(const SmileySet &set, const QString &fill = QString());
};

// What a text turned into. Characters are counted as Unicode code points (a character
// outside the Basic Multilingual Plane counts once); line breaks are never counted.
struct SmilePaste {
    // One row per line, its cells the smileys read from left to right (the fill read as
    // the empty cell). At most 100 rows of at most 100 cells: nothing beyond can land.
    CellBlock block;
    // Cells in block that hold a smiley.
    int smileys = 0;
    // Characters read that started no code.
    int skipped = 0;
    // Characters left unread: after a line's 100th smiley, and every line after the 100th.
    int beyond = 0;
};

// Reads text under codes (the palette's sixteen, or a set's). CR LF, LF and CR each
// end a line, and a line break at the very end starts no further row; an empty text
// gives no rows. Within a line, at each place the longest code found there is read
// (two equal codes: the earlier; empty codes never match); where no code starts, one
// character is skipped. A character no code holds matches nothing, so no code is read
// across one, and a code holding CR or LF never matches.
// A smile source BuildSmileSource wrote reads back as its rows' smileys, as far as the
// codes can tell them apart.
SmilePaste readSmileSource(const QString &text, const PasteCodes &codes);
