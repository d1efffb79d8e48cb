// "Линия": the 8-connected straight line of cells from the press cell to the release cell.
#pragma once

#include "tools/CellShapes.h"
#include "tools/ShapeTool.h"

class LineTool final : public ShapeTool {
public:
    QString name() const override { return QStringLiteral("Линия"); }
    QKeySequence key() const override { return Qt::Key_L; }
    void applyToSelection(DrawingEditor &editor, const ToolInput &in) override
    {
        editor.paint(cellLine(in.anchor, in.current), in.smiley);
    }

protected:
    std::vector<QPoint> shape(QPoint from, QPoint to) const override { return cellLine(from, to); }
};
