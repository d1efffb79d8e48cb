// "Пипетка": a click on a cell makes its smiley, of any set, (or the eraser, for an empty
// cell) the current one; a value no item has picks nothing.
#pragma once

#include "tools/Tool.h"

class EyedropperTool final : public Tool {
public:
    void release(ToolContext &context, const ToolInput &in) override
    {
        if (in.button == Qt::LeftButton)
            pick(context, in.cell);
    }
    void applyToSelection(ToolContext &context, const ToolInput &in) override { pick(context, in.current); }

    // What a click on cell picks, for this tool and for Alt+click in every other.
    static void pick(ToolContext &context, QPoint cell)
    {
        if (!inGrid(cell))
            return;
        const SmileyIndex value = context.editor.grid().Cell(cell);
        if (value == EmptyCell || CellItems::isItem(value))
            context.palette.SelectSmiley(value);
    }
};
