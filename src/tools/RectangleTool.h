// "Прямоугольник": the release of any button stamps the whole selection with the current
// smiley, the left button's drag having chosen it.
#pragma once

#include "tools/Tool.h"

class RectangleTool final : public Tool {
public:
    void press(ToolContext &, const ToolInput &in) override { track(in); }
    void move(ToolContext &, const ToolInput &in) override { track(in); }
    void release(ToolContext &context, const ToolInput &in) override
    {
        dragging_ = false;
        context.editor.StampSelection(in.selection, in.smiley);
    }
    void applyToSelection(ToolContext &context, const ToolInput &in) override
    {
        context.editor.StampSelection(in.selection, in.smiley);
    }
    void cancel(ToolContext &) override { dragging_ = false; }
    std::optional<QSize> dragSize() const override
    {
        return dragging_ ? std::optional<QSize>(rect_.size()) : std::nullopt;
    }
    // The rectangle a drag would stamp, for a view whose own selection does not show it.
    std::vector<QPoint> preview() const override
    {
        std::vector<QPoint> cells;
        const QRect shown = dragging_ ? rect_ & wholeGrid() : QRect();
        for (int y = shown.top(); y <= shown.bottom(); ++y)
            for (int x = shown.left(); x <= shown.right(); ++x)
                cells.push_back({x, y});
        return cells;
    }
    std::optional<SmileyIndex> previewValue() const override
    {
        return dragging_ ? std::optional<SmileyIndex>(smiley_) : std::nullopt;
    }
    bool dragsViewSelection() const override { return true; }

private:
    void track(const ToolInput &in)
    {
        if (in.button != Qt::LeftButton)
            return;
        dragging_ = true;
        rect_ = in.selection;
        smiley_ = in.smiley;
    }

    QRect rect_;
    SmileyIndex smiley_ = EmptyCell;
    bool dragging_ = false;
};
