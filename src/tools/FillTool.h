// "Заливка": a click fills the 4-connected region of cells holding the clicked cell's
// value, over the whole grid, with the current smiley (the left button) or the empty
// cell (the right one).
#pragma once

#include "tools/FloodFill.h"
#include "tools/Tool.h"

class FillTool final : public Tool {
public:
    void release(ToolContext &context, const ToolInput &in) override
    {
        if (paints(in.button))
            fill(context.editor, in.cell, valueFor(in));
    }
    void applyToSelection(ToolContext &context, const ToolInput &in) override { fill(context.editor, in.current, in.smiley); }

private:
    void fill(DrawingEditor &editor, QPoint at, SmileyIndex value)
    {
        floodRegion(editor.grid(), at, region_);
        editor.paint(region_, value);
    }

    std::vector<QPoint> region_; // kept from fill to fill, with its room
};
