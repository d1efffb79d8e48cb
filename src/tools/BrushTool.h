// "Кисть": while a button is held, every view cell the pointer passes over takes the
// current smiley (the left button) or turns empty (the right one), the cells between two
// pointer positions included; the stroke shows as it goes and is one step.
#pragma once

#include "tools/CellShapes.h"
#include "tools/Tool.h"

#include <algorithm>

class BrushTool final : public Tool {
public:
    void press(ToolContext &context, const ToolInput &in) override
    {
        if (!paints(in.button))
            return;
        context.editor.beginStroke();
        last_ = in.cell;
        stroking_ = true;
        strokeTo(context.editor, in);
    }
    void move(ToolContext &context, const ToolInput &in) override
    {
        if (stroking_)
            strokeTo(context.editor, in);
    }
    void release(ToolContext &context, const ToolInput &in) override
    {
        if (!stroking_)
            return;
        strokeTo(context.editor, in);
        finish(context.editor);
    }
    // Escape takes back what the stroke painted so far.
    void cancel(ToolContext &context) override
    {
        stroking_ = false;
        context.editor.abandonStroke();
    }
    // Interrupted, the stroke keeps what it painted, as one step.
    void interrupt(ToolContext &context) override
    {
        if (stroking_)
            finish(context.editor);
    }
    void applyToSelection(ToolContext &context, const ToolInput &in) override
    {
        context.editor.paint({in.current}, in.smiley);
    }

private:
    void finish(DrawingEditor &editor)
    {
        stroking_ = false;
        editor.endStroke();
    }
    void strokeTo(DrawingEditor &editor, const ToolInput &in)
    {
        std::vector<QPoint> cells = cellLine(last_, in.cell);
        // Only view cells: the pointer passes over nothing else.
        cells.erase(std::remove_if(cells.begin(), cells.end(), [&](QPoint c) { return !in.view.contains(c); }),
                    cells.end());
        editor.paint(cells, valueFor(in));
        last_ = in.cell;
    }

    QPoint last_;
    bool stroking_ = false;
};
