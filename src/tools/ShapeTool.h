// A tool that draws a shape of cells between the press cell and the release cell, with
// the cells it would change highlighted while dragging: a line or a frame.
#pragma once

#include "tools/Tool.h"

#include <algorithm>

class ShapeTool : public Tool {
public:
    void press(DrawingEditor &, const ToolInput &in) override
    {
        if (!paints(in.button))
            return;
        from_ = to_ = in.cell;
        dragging_ = true;
    }
    void move(DrawingEditor &, const ToolInput &in) override
    {
        if (dragging_)
            to_ = clampTo(in.cell, in.view);
    }
    void release(DrawingEditor &editor, const ToolInput &in) override
    {
        if (!dragging_)
            return;
        dragging_ = false;
        editor.paint(shape(from_, clampTo(in.cell, in.view)), valueFor(in));
    }
    void cancel(DrawingEditor &) override { dragging_ = false; }
    std::vector<QPoint> preview() const override { return dragging_ ? shape(from_, to_) : std::vector<QPoint>(); }

protected:
    virtual std::vector<QPoint> shape(QPoint from, QPoint to) const = 0;

private:
    static QPoint clampTo(QPoint cell, QRect view)
    {
        return view.isEmpty() ? cell
                              : QPoint(std::clamp(cell.x(), view.left(), view.right()),
                                       std::clamp(cell.y(), view.top(), view.bottom()));
    }

    QPoint from_, to_;
    bool dragging_ = false;
};
