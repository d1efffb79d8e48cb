// The drawing's selection: a rectangle of grid cells that belongs to the drawing, not to
// any view, so every view shows the same one and a scroll never moves it.
#pragma once

#include "model/ModelListener.h"
#include "model/ProjectGrid.h"

#include <QRect>

class DrawingSelection {
public:
    // The selected grid cells, within the grid; empty when nothing is selected.
    QRect rect() const { return rect_; }
    bool isEmpty() const { return rect_.isEmpty(); }
    // Selects the part of cells in the grid; listeners hear of a change.
    void select(QRect cells)
    {
        const QRect now = cells & wholeGrid();
        if (now == rect_)
            return;
        const QRect before = rect_;
        rect_ = now;
        listeners_.tell([&](ModelListener &l) { l.selectionChanged(before, now); });
    }
    void clear() { select(QRect()); }

    void addListener(ModelListener *listener) { listeners_.add(listener); }
    void removeListener(ModelListener *listener) { listeners_.remove(listener); }

private:
    QRect rect_;
    ListenerList listeners_;
};
