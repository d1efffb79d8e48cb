// What the drawing and the palette tell whoever shows them: which part changed, nothing
// more. The listener decides what to repaint.
#pragma once

#include <QRect>

class ModelListener {
public:
    // Grid cells in this rectangle (grid columns and rows, inside 0..99) took new values
    // in place, as a stamp writes them.
    virtual void cellsChanged(QRect) {}
    // Every cell was replaced at once: the drawing was cleared or loaded.
    virtual void cellsReplaced() {}
    // Slot i's picture or code was replaced.
    virtual void pictureChanged(int) {}
    virtual void codeChanged(int) {}

protected:
    ~ModelListener() = default;
};

// A model's one listener. A copy of the model starts unheard: the listener watches one
// particular model, not its value.
class ListenerSlot {
public:
    ListenerSlot() = default;
    ListenerSlot(const ListenerSlot &) {}
    ListenerSlot &operator=(const ListenerSlot &) { return *this; }

    void set(ModelListener *listener) { listener_ = listener; }
    template <class Report> void tell(Report &&report) const
    {
        if (listener_)
            report(*listener_);
    }

private:
    ModelListener *listener_ = nullptr;
};
