// The smile source cut into parts that each fit a message limit.
#pragma once

#include "model/ProjectGrid.h"
#include "model/SmileyPalette.h"
#include "text/PostCodes.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <vector>

// buildPostText(grid, codes) in parts of at most limit UTF-16 units (limit >= 1), in order;
// together they are the whole text. A part holds whole lines (each with its CR LF); a
// line longer than the limit gets parts of its own, cut between codes, its CR LF ending
// the last of them (or alone in one more part when that one is full). Only a single code (or a CR LF) longer than the limit makes a part
// longer than the limit: it is a part alone. An empty text gives no parts.
QStringList postParts(const TProjectGrid &grid, const PostCodes &codes, qint64 limit);
// The same for the sixteen alone, in Windows-1251 bytes: BuildSmileSource(grid, palette)
// in parts of at most limit bytes.
QList<QByteArray> smileSourceParts(const TProjectGrid &grid, const TSmileyPalette &palette, qint64 limit);

// Where a part begins in the post: line is an index of postLines(grid, codes), slot
// the index in that line of the first smiley the part holds (0 for a part that begins
// with a whole line; the line's smiley count for a part holding only its CR LF).
struct PartStart {
    int line;
    int slot;
    bool operator==(const PartStart &other) const { return line == other.line && slot == other.slot; }
};

// Where each of postParts(grid, codes, limit) begins, in order.
std::vector<PartStart> smileSourcePartStarts(const TProjectGrid &grid, const PostCodes &codes, qint64 limit);
