// The smile source's length kept up to date as the drawing and the codes change, without
// building the text: each row's line length, measured again only for the rows changed.
#pragma once

#include "model/ModelListener.h"
#include "model/ProjectGrid.h"
#include "model/SmileyPalette.h"

#include <QtGlobal>

#include <array>

// The length in characters of what BuildSmileSource(grid, palette) would give now (one
// character per byte of it), told of every change by the same reports a view hears.
// It reads grid and palette, which must outlive it.
class TextLength : public ModelListener {
public:
    TextLength(const TProjectGrid &grid, const TSmileyPalette &palette);

    // Rows y0..y1 (inclusive, within 0..99) took new values.
    void rowsChanged(int y0, int y1);
    // Slot i's code was replaced: measures every row again (codes change rarely).
    void codeChanged(int i) override;
    // Anything may have changed: counts everything again.
    void everythingChanged();

    // The same, as the grid and palette report them.
    void cellsChanged(QRect cells) override { rowsChanged(cells.top(), cells.bottom()); }
    void cellsReplaced() override { everythingChanged(); }

    qint64 length() const { return total_; }
    // The number of exported rows (lines of the text).
    int rows() const { return rows_; }
    // The first grid row whose line takes the text past limit characters (line break
    // included), or -1 when the whole text is within it.
    int firstRowOver(qint64 limit) const;

private:
    // Row y's line, CR LF included.
    void measureRow(int y);
    void sum();

    const TProjectGrid &grid_;
    const TSmileyPalette &palette_;
    std::array<int, SmileyCount> codeLengths_{};
    std::array<int, GridSize> lines_{}; // at most 100 codes of 255 and CR LF

    int rows_ = 0;
    qint64 total_ = 0;
};
