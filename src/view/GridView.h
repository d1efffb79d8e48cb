// GridView: the grid control, its two scroll bars, the drawer and the redraw timer, seen
// as one view of the drawing. It owns the view origin (the scroll positions), turns the
// control's cells into grid cells, and keeps the screen in step with what the drawing
// and the palette report: emptied cells turn blank at once, the rest follows at the next
// tick, and nothing wakes while nothing changes.
#pragma once

#include "model/CellLooks.h"
#include "model/ModelListener.h"
#include "model/ProjectGrid.h"
#include "model/SmileyPalette.h"
#include "view/ViewCells.h"

#include <QObject>
#include <QRegion>

#include <vector>

class CellGrid;
class GridDrawer;
class QScrollBar;
class QTimer;

class GridView : public QObject, private ModelListener {
    Q_OBJECT

public:
    // Listens to grid and palette until destroyed; both, and the controls (the window's,
    // placed by its layout), must outlive it.
    GridView(CellGrid &cells, QScrollBar &horizontal, QScrollBar &vertical, QTimer &timer, TProjectGrid &grid,
             TSmileyPalette &palette);
    ~GridView() override;

    CellGrid &control() const { return cells_; }
    ViewOrigin origin() const;
    // Moves the view so that grid cell origin is at its top-left, through the scroll bars
    // (each moved bar blanks the view as any scroll does).
    void scrollTo(ViewOrigin origin);

    // The control's selection, in grid cells (it may reach past the grid's edges).
    QRect selection() const;
    // Its two ends in grid cells: where a drag started and where it is now.
    QPoint selectionAnchor() const;
    QPoint selectionCurrent() const;
    // The grid cell shown in a view cell.
    QPoint gridCell(QPoint viewCell) const { return gridCellUnder(viewCell, origin()); }

    // Marks grid cells on the control (the cells a drag would change); those outside the
    // view are not shown.
    void markCells(const std::vector<QPoint> &cells);
    // Marks the line under a grid row (-1: none).
    void markRow(int row);

    // Cells holding items of library's sets are drawn with looks from now on; both must
    // outlive the view.
    void showItems(SetLibrary &library, const CellLooks &looks);

    // The tick: draws what changed; false when there was nothing to draw, and then the
    // timer stops until the next change.
    bool DrawGrid();
    void tick();
    // Every view cell blank (a scroll): the drawing follows at the next tick.
    void BlankView();
    // Every view cell back to the control's own background, then the drawing at once.
    void refresh();

private:
    void cellsChanged(const CellsChange &change) override;
    void cellsReplaced() override;
    void pictureChanged(int i) override;
    void setsChanged() override;
    void picturesArrived() override { setsChanged(); }
    void scheduleTick();

    CellGrid &cells_;
    QScrollBar &horizontal_;
    QScrollBar &vertical_;
    QTimer &timer_;
    TProjectGrid &grid_;
    TSmileyPalette &palette_;
    GridDrawer *drawer_; // a child of the control
    SetLibrary *library_ = nullptr;
    int markedRow_ = -1;
};
