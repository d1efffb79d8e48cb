// What the drawing and the palette tell whoever shows them: which part changed, nothing
// more. Each listener decides what to repaint.
#pragma once

#include <QRect>

#include <algorithm>
#include <vector>

// Which grid cells a change touched, in grid coordinates.
struct CellsChange {
    // Every cell whose value changed lies inside (within columns and rows 0..99); empty
    // when no value changed.
    QRect bounds;
    // The changed cells (storage index y * 100 + x) that drew a smiley or anything else
    // before and now draw nothing: whoever shows them must clear them now, since the
    // drawing of the others never covers them.
    std::vector<int> emptied;
    // A rectangle written with a value that draws nothing as a whole, changed or not,
    // exactly as given (it may reach past the grid's edges): shown blank at once.
    QRect erased;
};

class ModelListener {
public:
    // Grid cells took new values in place (a stamp, a tool, a paste, an undo).
    virtual void cellsChanged(const CellsChange &) {}
    // Every cell was replaced at once: the drawing was cleared or loaded.
    virtual void cellsReplaced() {}
    // Slot i's picture or code was replaced.
    virtual void pictureChanged(int) {}
    virtual void codeChanged(int) {}
    // The smiley the next stroke writes is another one now (0..16, or an item of another
    // set: see CellItems).
    virtual void currentSmileyChanged(int) {}
    // A set was added, removed or changed (its items, codes, pictures, fill or quick
    // items): whatever a value beyond the sixteen writes or shows may differ now.
    virtual void setsChanged() {}
    // Another set is the current one: the palette and the set window offer its items.
    virtual void currentSetChanged() {}
    // Pictures of items that were still being drawn are at hand now: whatever shows items
    // may show them.
    virtual void picturesArrived() {}
    // The drawing's selection moved from one rectangle of grid cells to another (an
    // empty rectangle: none).
    virtual void selectionChanged(QRect /*before*/, QRect /*now*/) {}

protected:
    ~ModelListener() = default;
};

// A model's listeners, told in the order they were added. A copy of the model starts
// unheard: a listener watches one particular model, not its value.
class ListenerList {
public:
    ListenerList() = default;
    ListenerList(const ListenerList &) {}
    ListenerList &operator=(const ListenerList &) { return *this; }

    void add(ModelListener *listener)
    {
        if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
            listeners_.push_back(listener);
    }
    void remove(ModelListener *listener)
    {
        listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
    }
    template <class Report> void tell(Report &&report) const
    {
        // A copy: a listener may remove itself while it is told.
        const std::vector<ModelListener *> now = listeners_;
        for (ModelListener *listener : now)
            report(*listener);
    }

private:
    std::vector<ModelListener *> listeners_;
};
