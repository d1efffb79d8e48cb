// "Кисть": while a button is held, every view cell the pointer passes over takes the
// current smiley (the left button) or turns empty (the right one), the cells between two
// pointer positions included; the stroke shows as it goes and is one step.
#pragma once

#include "tools/CellShapes.h"
#include "tools/Tool.h"

class BrushTool final : public Tool {
public:
    QString name() const override { return QStringLiteral("Кисть"); }
    QKeySequence key() const override { return Qt::Key_B; }

    void press(DrawingEditor &editor, const ToolInput &in) override
    {
        if (!paints(in.button))
            return;
        editor.beginStroke();
        last_ = in.cell;
        stroking_ = true;
        strokeTo(editor, in);
    }
    void move(DrawingEditor &editor, const ToolInput &in) override
    {
        if (stroking_)
            strokeTo(editor, in);
    }
    void release(DrawingEditor &editor, const ToolInput &in) override
    {
        if (!stroking_)
            return;
        strokeTo(editor, in);
        cancel(editor);
    }
    void cancel(DrawingEditor &editor) override
    {
        stroking_ = false;
        editor.endStroke();
    }
    void applyToSelection(DrawingEditor &editor, const ToolInput &in) override
    {
        editor.paint({in.current}, in.smiley);
    }

private:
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
