// The smile source cut into parts that each fit a message limit.
#pragma once

#include "model/ProjectGrid.h"
#include "model/SmileyPalette.h"

#include <QByteArray>
#include <QList>

// BuildSmileSource(grid, palette) in parts of at most limit bytes (limit >= 1), in order;
// together they are the whole text. A part holds whole lines (each with its CR LF); a
// line longer than the limit gets parts of its own, cut between codes, its CR LF ending
// the last of them (or alone in one more part when that one is full). Only a single code (or a CR LF) longer than the limit makes a part
// longer than the limit: it is a part alone. An empty text gives no parts.
QList<QByteArray> smileSourceParts(const TProjectGrid &grid, const TSmileyPalette &palette, qint64 limit);
