// "Заливка": a click fills the 4-connected region of cells holding the clicked cell's
// value, over the whole grid, with the current smiley (the left button) or the empty
// cell (the right one).
#pragma once

#include "tools/FloodFill.h"
#include "tools/Tool.h"

class FillTool final : public Tool {
public:
    QString name() const override { return QStringLiteral("Заливка"); }
    QKeySequence key() const override { return Qt::Key_F; }
    void release(DrawingEditor &editor, const ToolInput &in) override
    {
        if (paints(in.button))
            editor.paint(floodRegion(editor.grid(), in.cell), valueFor(in));
    }
    void applyToSelection(DrawingEditor &editor, const ToolInput &in) override
    {
        editor.paint(floodRegion(editor.grid(), in.current), in.smiley);
    }
};
