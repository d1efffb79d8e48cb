// "Рамка": the one-cell-wide border of the rectangle between the press cell and the
// release cell.
#pragma once

#include "tools/CellShapes.h"
#include "tools/ShapeTool.h"

class FrameTool final : public ShapeTool {
public:
    void applyToSelection(ToolContext &context, const ToolInput &in) override
    {
        context.editor.paint(cellOutline(in.selection.topLeft(), in.selection.bottomRight()), in.smiley);
    }

protected:
    std::vector<QPoint> shape(QPoint from, QPoint to) const override { return cellOutline(from, to); }
};
