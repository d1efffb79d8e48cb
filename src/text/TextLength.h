// The smile source's length kept up to date as the drawing and the codes change, without
// building the text: what each cell adds, kept per cell and summed per row, measured
// again only where something changed.
#pragma once

#include "model/ModelListener.h"
#include "model/ProjectGrid.h"
#include "model/SmileyPalette.h"
#include "text/PostCodes.h"

#include <QtGlobal>

#include <array>

// The length in characters of what buildPostText(grid, codes) would give now, in UTF-16
// units, which is what a chat counts and, for a text of Windows-1251 codes alone, one
// character per byte of BuildSmileSource; told of every change by the same reports a
// view hears. It reads grid, palette and library, which must outlive it.
class TextLength : public ModelListener {
public:
    TextLength(const TProjectGrid &grid, const TSmileyPalette &palette);
    TextLength(const TProjectGrid &grid, const TSmileyPalette &palette, const SetLibrary &library);

    // Rows y0..y1 (inclusive, within 0..99) took new values.
    void rowsChanged(int y0, int y1);
    // Only the cells in this rectangle (inside the grid) took new values, as a stamp
    // reports them: costs as many steps as the rectangle has cells.
    void cellsChanged(QRect cells);
    // The drawing's report of cells changed in place.
    void cellsChanged(const CellsChange &change) override
    {
        if (!change.bounds.isEmpty())
            cellsChanged(change.bounds);
    }
    // Slot i's code was replaced: measures every row again (codes change rarely).
    void codeChanged(int i) override;
    // The sets or the current one (and so the fill) changed: the same.
    void setsChanged() override { codeChanged(0); }
    void currentSetChanged() override { codeChanged(0); }
    // Anything may have changed: counts everything again.
    void everythingChanged();

    // Every cell replaced, as the grid reports a load or New.
    void cellsReplaced() override { everythingChanged(); }

    qint64 length() const { return total_; }
    // The number of exported rows (lines of the text).
    int rows() const { return rows_; }
    // The first grid row whose line takes the text past limit characters (line break
    // included), or -1 when the whole text is within it.
    int firstRowOver(qint64 limit) const;

private:
    // What the cell at index adds now: its code's length, or nothing.
    int cellLength(int index) const;
    // Measures cells x0..x1 of row y again, keeping the row's line length.
    void measureCells(int y, int x0, int x1);
    void sum();

    // With a fill, a row's line runs to its last code only: summed again from its cells.
    void lineWithFill(int y);

    const TProjectGrid &grid_;
    PostCodes codes_;
    std::array<int, SmileyCount> codeLengths_{};
    std::array<int, GridCells> cells_{}; // what each cell adds, as last measured
    std::array<int, GridSize> lines_{};  // at most 100 codes and CR LF
    std::array<int, GridSize> lastCode_{}; // with a fill: each row's last column writing a code, or -1

    int rows_ = 0;
    qint64 total_ = 0;
};
