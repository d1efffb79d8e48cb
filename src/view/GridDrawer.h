// Draws the drawing into the grid control's canvas at every tick, skipping the view
// cells whose canvas already shows the right picture, and says when a tick has work.
#pragma once

#include "model/CellLooks.h"
#include "model/ProjectGrid.h"
#include "view/ViewCells.h"
#include "model/SmileyPalette.h"
#include "view/MaskedPictures.h"

#include <QObject>
#include <QPoint>
#include <QRect>

#include <array>
#include <vector>

class CellGrid;

// DrawGrid with a memory of what each view cell shows. Gives exactly the pixels of
// drawEveryCell followed by masked drawing, because a fixed sequence of masked draws
// is idempotent: drawing a cell's picture again over its own last drawing changes
// nothing, so only cells whose picture differs from their last one need drawing.
// Whoever else paints over the canvas must say so through blank(); the control's own
// repaints it hears itself.
class GridDrawer : public QObject {
    Q_OBJECT

public:
    // A child of view: Qt deletes it with the control it draws into.
    explicit GridDrawer(CellGrid &view);

    // Returns whether the tick had work: something drawn, or the list of draws compared
    // anew. Right after a draw nothing is left to do until a change is reported.
    bool draw(const TProjectGrid &grid, const TSmileyPalette &palette, ViewOrigin origin);

    // Draws the eraser's opaque picture over these view cells (the view's blank).
    void blank(QRect cells);
    // The same for scattered view cells (each inside the view), reported once.
    void blank(const std::vector<QPoint> &cells);
    // Slot's picture was replaced: the cells showing it are stale.
    void pictureChanged(SmileyIndex slot);
    // Items of other sets are drawn with looks' tiles (none: they draw nothing); must
    // outlive the drawer.
    void setLooks(const CellLooks *looks) { looks_ = looks; }
    // The sets changed: every cell showing an item of another set is stale.
    void itemsChanged();

signals:
    // The canvas may no longer show the drawing: the next draw() has work.
    void needsDrawing();

private:
    // What a view cell's canvas holds: a slot's picture drawn last, or one of these states.
    static constexpr SmileyIndex Unknown = -1;
    static constexpr SmileyIndex Clear = -2;
    static constexpr SmileyIndex Blank = -3;
    struct Draw {
        QPoint pixel;
        SmileyIndex slot;
        bool operator==(const Draw &other) const { return pixel == other.pixel && slot == other.slot; }
    };

    // The control repainted these view cells, clearing their canvas.
    void cleared(QRect cells);
    bool drawChangedCells(const TProjectGrid &grid, ViewOrigin origin);
    void drawCell(int c, int r, SmileyIndex slot);
    bool drawWhenListChanged(const TProjectGrid &grid, ViewOrigin origin);
    SmileyIndex &shownAt(int c, int r) { return shown_[r * ViewCells + c]; }
    void record(QRect cells, SmileyIndex state);

    // Whether value draws: one of the sixteen, or an item (or a missing one) of a set.
    bool draws(SmileyIndex value) const
    {
        return isSmiley(value) || (looks_ && isRunValue(value) && looks_->kind(value) != CellLooks::Kind::Nothing);
    }

    CellGrid &view_;
    const CellLooks *looks_ = nullptr;
    MaskedPictures pictures_;
    // Per view cell, the slot whose picture was drawn there last since its canvas was
    // last painted over.
    std::array<SmileyIndex, ViewCells * ViewCells> shown_;
    // With pictures larger than a cell, cells overlap and only the whole list of
    // draws touching the surface can be compared, and only while nothing disturbed the canvas.
    std::vector<Draw> lastDraws_;
    bool lastDrawsValid_ = false;
};
