// A tool: the rule that turns the pointer (or the keyboard) over the drawing into an edit.
// The tool list (ToolList.h) names each tool once; whoever drives the tools (ToolDriver)
// hands the current one what happened, in grid cells, so any view of the drawing can.
#pragma once

#include "tools/ToolContext.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <algorithm>
#include <optional>
#include <vector>

// What a tool is told, in grid coordinates (cells may lie past the grid's edges).
struct ToolInput {
    QPoint cell;                             // the cell under the pointer
    Qt::MouseButton button = Qt::LeftButton; // the button pressed, held or released
    Qt::KeyboardModifiers modifiers;         // the keys held with it
    QRect selection;                         // the rectangle the view selects: its drag, or its cursor cell
    QPoint anchor;                           // the selection's anchor (the end a drag moves)
    QPoint current;                          // the selection's current cell (the focused one)
    QRect view;                              // the cells the view shows (the pointer reaches no others)
    SmileyIndex smiley = EmptyCell;          // the current smiley
};

class Tool {
public:
    virtual ~Tool() = default;

    // A press, a move onto another cell while that button is held, and its release.
    virtual void press(ToolContext &, const ToolInput &) {}
    virtual void move(ToolContext &, const ToolInput &) {}
    virtual void release(ToolContext &, const ToolInput &) = 0;
    // Space: the tool applied to the selection, without a mouse.
    virtual void applyToSelection(ToolContext &, const ToolInput &) = 0;
    // The cells the drag under way would change (highlighted on the grid).
    virtual std::vector<QPoint> preview() const { return {}; }
    // The value the release writes into every cell of preview(), for a view that shows
    // them as they will be; none when the preview only marks cells.
    virtual std::optional<SmileyIndex> previewValue() const { return std::nullopt; }
    // The size in cells of the shape or selection the drag under way makes; none when
    // no drag is under way or the tool makes no shape.
    virtual std::optional<QSize> dragSize() const { return std::nullopt; }
    // How far the drag under way has moved a block, in cells; none when it moves none.
    virtual std::optional<QPoint> dragOffset() const { return std::nullopt; }
    // A drag under way ends without changing anything more (Escape, another tool).
    virtual void cancel(ToolContext &) {}
    // A drag under way ends without its release because its window lost the pointer (a
    // dialog opened, the window went): what it already wrote stays, what it would write
    // at the release is not written. As cancel for the tools that write at the release.
    virtual void interrupt(ToolContext &context) { cancel(context); }
    // Whether the view's own selection follows a drag (the rectangle and the selection
    // tool show their rectangle so); for the others it stays on the pointer's cell.
    virtual bool dragsViewSelection() const { return false; }

protected:
    // The painting tools write the current smiley with the left button and the empty
    // cell with the right one; the middle button does nothing.
    static bool paints(Qt::MouseButton button) { return button == Qt::LeftButton || button == Qt::RightButton; }
    static SmileyIndex valueFor(const ToolInput &in) { return in.button == Qt::RightButton ? EmptyCell : in.smiley; }
    static QSize spanned(QPoint a, QPoint b) { return cellsBetween(a, b).size(); }
    // The pointer reaches only the view's cells: a drag past its edge stays at the edge.
    static QPoint clampTo(QPoint cell, QRect view)
    {
        return view.isEmpty() ? cell
                              : QPoint(std::clamp(cell.x(), view.left(), view.right()),
                                       std::clamp(cell.y(), view.top(), view.bottom()));
    }
};
