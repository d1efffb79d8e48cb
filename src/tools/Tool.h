// A tool: the rule that turns the pointer (or the keyboard) over the grid into an edit of
// the drawing. The window holds the current tool and hands it what happened; the tool
// knows nothing of widgets or of the view.
#pragma once

#include "edit/DrawingEditor.h"

#include <QKeySequence>
#include <QPoint>
#include <QRect>
#include <QString>

#include <vector>

// What a tool is told, in grid coordinates (cells may lie past the grid's edges).
struct ToolInput {
    QPoint cell;                        // the cell under the pointer
    Qt::MouseButton button = Qt::LeftButton; // the button pressed, held or released
    QRect selection;                    // the grid control's selection
    QPoint anchor;                      // the selection's anchor (the end a drag moves)
    QPoint current;                     // the selection's current cell (the focused one)
    QRect view;                         // the cells the view shows
    SmileyIndex smiley = EmptyCell;     // the current smiley
};

class Tool {
public:
    virtual ~Tool() = default;

    // The menu's text and the key that picks the tool.
    virtual QString name() const = 0;
    virtual QKeySequence key() const = 0;

    // A press, a move onto another cell while that button is held, and its release.
    virtual void press(DrawingEditor &, const ToolInput &) {}
    virtual void move(DrawingEditor &, const ToolInput &) {}
    virtual void release(DrawingEditor &, const ToolInput &) = 0;
    // Space: the tool applied to the selection, without a mouse.
    virtual void applyToSelection(DrawingEditor &, const ToolInput &) = 0;
    // The cells the drag under way would change (highlighted on the grid).
    virtual std::vector<QPoint> preview() const { return {}; }
    // A drag under way ends without changing anything more (another tool was picked).
    virtual void cancel(DrawingEditor &) {}

protected:
    // The painting tools write the current smiley with the left button and the empty
    // cell with the right one; the middle button does nothing.
    static bool paints(Qt::MouseButton button) { return button == Qt::LeftButton || button == Qt::RightButton; }
    static SmileyIndex valueFor(const ToolInput &in) { return in.button == Qt::RightButton ? EmptyCell : in.smiley; }
};
