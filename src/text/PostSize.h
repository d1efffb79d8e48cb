// How long a post will be once cells are written into the drawing, before they are: for
// a dialog that shows the length its result would give.
#pragma once

#include "model/ProjectGrid.h"
#include "model/SetLibrary.h"
#include "model/SmileyPalette.h"

#include <QString>
#include <QtGlobal>

#include <memory>
#include <vector>

struct PostSize {
    qint64 characters = 0; // the smile source's length
    int parts = 0;         // how many parts smileSourceParts cuts it into under limit
    qint64 limit = 0;      // 0: no limit (parts is then 1, or 0 for an empty text)
};

// A drawing's cells and codes as they are now, kept apart from the drawing: any thread
// may measure it while the drawing goes on changing.
class PostSnapshot {
public:
    PostSnapshot(const TProjectGrid &grid, const TSmileyPalette &palette, qint64 limit);
    // With items of library's sets and its current set's fill.
    PostSnapshot(const TProjectGrid &grid, const TSmileyPalette &palette, const SetLibrary &library, qint64 limit);

    // The size of the smile source of the drawing with writes made (storage indices,
    // each once), under the limit.
    PostSize sizeWith(const std::vector<CellValue> &writes) const;

private:
    TProjectGrid::Cells cells_;
    std::shared_ptr<const TSmileyPalette> codes_;
    std::shared_ptr<const SetLibrary> sets_; // a copy: the sets themselves never change
    qint64 limit_;
};

// "12 345 знаков", and with a limit ", 4 части по 4 096"; approximate puts "≈ " before,
// for a size that belongs to settings no longer shown.
QString postSizeText(const PostSize &size, bool approximate = false);
