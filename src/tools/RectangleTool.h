// "Прямоугольник": the release of any button stamps the whole selection with the current
// smiley, the left button's drag having chosen it.
#pragma once

#include "tools/Tool.h"

class RectangleTool final : public Tool {
public:
    QString name() const override { return QStringLiteral("Прямоугольник"); }
    QKeySequence key() const override { return Qt::Key_R; }
    void release(DrawingEditor &editor, const ToolInput &in) override { editor.StampSelection(in.selection, in.smiley); }
    void applyToSelection(DrawingEditor &editor, const ToolInput &in) override { release(editor, in); }
};
