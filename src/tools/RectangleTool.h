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
        return dragging_ ? std::optional<QSize>(size_) : std::nullopt;
    }
    bool dragsViewSelection() const override { return true; }

private:
    void track(const ToolInput &in)
    {
        if (in.button != Qt::LeftButton)
            return;
        dragging_ = true;
        size_ = in.selection.size();
    }

    QSize size_;
    bool dragging_ = false;
};
