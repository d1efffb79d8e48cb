// A tool that draws a shape of cells between the press cell and the release cell, with
// the cells it would change highlighted while dragging: a line, a frame, an ellipse.
#pragma once

#include "tools/Tool.h"

#include <algorithm>

class ShapeTool : public Tool {
public:
    void press(ToolContext &, const ToolInput &in) override
    {
        if (!paints(in.button))
            return;
        from_ = to_ = in.cell;
        value_ = valueFor(in);
        dragging_ = true;
    }
    void move(ToolContext &, const ToolInput &in) override
    {
        if (dragging_)
            to_ = clampTo(in.cell, in.view);
    }
    void release(ToolContext &context, const ToolInput &in) override
    {
        if (!dragging_)
            return;
        dragging_ = false;
        context.editor.paint(shape(from_, clampTo(in.cell, in.view)), valueFor(in));
    }
    void cancel(ToolContext &) override { dragging_ = false; }
    std::vector<QPoint> preview() const override { return dragging_ ? shape(from_, to_) : std::vector<QPoint>(); }
    std::optional<SmileyIndex> previewValue() const override
    {
        return dragging_ ? std::optional<SmileyIndex>(value_) : std::nullopt;
    }
    std::optional<QSize> dragSize() const override
    {
        return dragging_ ? std::optional<QSize>(spanned(from_, to_)) : std::nullopt;
    }

protected:
    virtual std::vector<QPoint> shape(QPoint from, QPoint to) const = 0;

private:
    QPoint from_, to_;
    SmileyIndex value_ = EmptyCell;
    bool dragging_ = false;
};
