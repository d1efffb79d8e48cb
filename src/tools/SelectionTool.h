// "Выделение": a drag selects the rectangle of grid cells from the press to the release
// and paints nothing. A drag that starts inside the selection moves its cells by the drag
// (the cells left behind become empty, cells moved past the grid's edge are dropped), or
// with Ctrl held copies them; either is one step, and the selection follows the cells.
#pragma once

#include "edit/BlockEdits.h"
#include "tools/Tool.h"

#include <algorithm>

class SelectionTool final : public Tool {
public:
    void press(ToolContext &context, const ToolInput &in) override
    {
        if (in.button != Qt::LeftButton)
            return;
        from_ = to_ = in.cell;
        view_ = in.view;
        const QRect selected = context.selection.rect();
        mode_ = selected.contains(in.cell) ? (in.modifiers & Qt::ControlModifier ? Copying : Moving) : Selecting;
        moved_ = selected;
    }
    void move(ToolContext &, const ToolInput &in) override
    {
        if (mode_ != Idle) {
            to_ = clampTo(in.cell, in.view);
            view_ = in.view;
        }
    }
    void release(ToolContext &context, const ToolInput &in) override
    {
        if (mode_ == Idle || in.button != Qt::LeftButton)
            return;
        to_ = clampTo(in.cell, in.view);
        const Mode mode = mode_;
        mode_ = Idle;
        if (mode == Selecting) {
            context.selection.select(cellsBetween(from_, to_));
            return;
        }
        const QPoint offset = to_ - from_;
        if (offset.isNull())
            return;
        movedBlock(context.editor.grid(), moved_, offset, mode == Copying, edit_);
        context.editor.writeBlock(edit_.writes, context.selection, edit_.landed);
    }
    // Space: the view's selection becomes the drawing's.
    void applyToSelection(ToolContext &context, const ToolInput &in) override
    {
        context.selection.select(in.selection);
    }
    void cancel(ToolContext &) override { mode_ = Idle; }
    // The cells the drag covers that the view shows (a whole drawing selected has 10,000).
    std::vector<QPoint> preview() const override
    {
        std::vector<QPoint> cells;
        if (mode_ == Idle)
            return cells;
        QRect shown = (mode_ == Selecting ? cellsBetween(from_, to_) : moved_.translated(to_ - from_)) & wholeGrid();
        if (!view_.isEmpty())
            shown &= view_;
        for (int y = shown.top(); y <= shown.bottom(); ++y)
            for (int x = shown.left(); x <= shown.right(); ++x)
                cells.push_back({x, y});
        return cells;
    }
    std::optional<QSize> dragSize() const override
    {
        if (mode_ == Idle)
            return std::nullopt;
        return mode_ == Selecting ? spanned(from_, to_) : moved_.size();
    }
    std::optional<QPoint> dragOffset() const override
    {
        return mode_ == Moving || mode_ == Copying ? std::optional<QPoint>(to_ - from_) : std::nullopt;
    }

private:
    enum Mode { Idle, Selecting, Moving, Copying };
    Mode mode_ = Idle;
    QPoint from_, to_;
    QRect moved_; // the selection a move or copy carries
    QRect view_;  // the cells the view showed at the last press or move
    BlockEdit edit_; // the last move's writes, their room kept for the next
};
