// "Линия": the 8-connected straight line of cells from the press cell to the release cell.
#pragma once

#include "tools/CellShapes.h"
#include "tools/ShapeTool.h"

class LineTool final : public ShapeTool {
public:
    void applyToSelection(ToolContext &context, const ToolInput &in) override
    {
        context.editor.paint(cellLine(in.anchor, in.current), in.smiley);
    }

protected:
    std::vector<QPoint> shape(QPoint from, QPoint to) const override { return cellLine(from, to); }
};
