// "Эллипс": the 8-connected outline of the ellipse inscribed in the rectangle from the
// press cell to the release cell.
#pragma once

#include "tools/CellShapes.h"
#include "tools/ShapeTool.h"

class EllipseTool final : public ShapeTool {
public:
    void applyToSelection(ToolContext &context, const ToolInput &in) override
    {
        context.editor.paint(cellEllipse(in.selection.topLeft(), in.selection.bottomRight()), in.smiley);
    }

protected:
    std::vector<QPoint> shape(QPoint from, QPoint to) const override { return cellEllipse(from, to); }
};
