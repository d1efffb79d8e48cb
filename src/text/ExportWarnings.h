// Where the smile source loses the drawing, kept up to date as the drawing and the codes
// change: the row that ends the text while smileys lie below it, and the rows whose
// smileys slide left in the post because cells before them write nothing.
#pragma once

#include "model/ModelListener.h"
#include "model/ProjectGrid.h"
#include "model/SmileyPalette.h"
#include "text/PostCodes.h"

#include <QString>

#include <array>
#include <cstdint>

// Told of every change by the same reports a view hears; a stamp costs a look at the
// cells it touched, a few bit operations per row it touched and one look down the
// leftmost column. It reads grid
// and palette, which must outlive it.
//
// A cell writes a smiley when it holds an item whose code is not empty. Every other cell
// writes nothing: an empty cell (unless the current set has a fill), a value no item
// has, an item whose set is not here, and also a smiley whose code is empty, which the
// editor shows but the forum cannot. A written row slides when a cell that writes
// nothing lies before one that writes a smiley: from there on the forum shows its
// smileys further left than the editor does. With a fill no row stops the text.
class ExportWarnings : public ModelListener {
public:
    ExportWarnings(const TProjectGrid &grid, const TSmileyPalette &palette);
    ExportWarnings(const TProjectGrid &grid, const TSmileyPalette &palette, const SetLibrary &library);

    void cellsChanged(const CellsChange &change) override;
    void cellsReplaced() override { everythingChanged(); }
    void codeChanged(int i) override;
    void setsChanged() override { everythingChanged(); }
    void currentSetChanged() override { everythingChanged(); }
    // Measures every row again.
    void everythingChanged();

    // The first row whose leftmost cell is empty (EmptyCell exactly), where the text
    // stops, or -1 when every row is written.
    int stopRow() const { return stopRow_; }
    // Some cell of the stop row or below holds an item: the text loses it.
    bool cutsDrawing() const { return cuts_; }
    // The number of written rows (above the stop row) that slide.
    int slidingRows() const { return sliding_; }

    // The status bar's warning, empty when the post shows the drawing as it is:
    // "Текст пуст: первая клетка строки 1 пуста" when no row is written but the drawing
    // holds a smiley, "Текст обрывается на строке N: её первая клетка пуста" (N counted
    // from 1) when smileys lie at or below the stop row, and "строк со сдвигом: K" for
    // sliding rows, joined by "; ".
    QString text() const;

private:
    // Looks at the cells of rows y0..y1 (within 0..99), columns x0..x1, again.
    void measureCells(int y0, int y1, int x0, int x1);
    // The stop row and what follows from it.
    void sum();

    const TProjectGrid &grid_;
    PostCodes codes_;
    std::array<bool, SmileyCount> writes_{}; // slot's code is not empty
    // Per row a bit per column (two words of 64): the cell writes something; it holds an item.
    using RowBits = std::array<std::uint64_t, 2>;
    std::array<RowBits, GridSize> writing_{};
    std::array<RowBits, GridSize> smileys_{};
    std::array<bool, GridSize> slides_{};
    int stopRow_ = -1;
    bool cuts_ = false;
    int sliding_ = 0;
};
