// The one list of tools.
#include "tools/ToolList.h"

#include "tools/BrushTool.h"
#include "tools/EllipseTool.h"
#include "tools/EyedropperTool.h"
#include "tools/FillTool.h"
#include "tools/FrameTool.h"
#include "tools/LineTool.h"
#include "tools/RectangleTool.h"
#include "tools/SelectionTool.h"

namespace {

// One entry per tool; make builds a new T on each call, so each ToolDriver holds tools of its own.
template <class T> ToolEntry tool(ToolId id, const char *name, QKeySequence key)
{
    return {id, QString::fromUtf8(name), key, [] { return std::make_unique<T>(); }};
}

} // namespace

const std::vector<ToolEntry> &toolList()
{
    // Built once, on the first call. Its order is both the menu's and the index order that
    // ToolDriver and toolIndex use.
    static const std::vector<ToolEntry> list = {
        tool<RectangleTool>(ToolId::Rectangle, "Прямоугольник", Qt::Key_R),
        tool<SelectionTool>(ToolId::Selection, "Выделение", Qt::Key_S),
        tool<BrushTool>(ToolId::Brush, "Кисть", Qt::Key_B),
        tool<LineTool>(ToolId::Line, "Линия", Qt::Key_L),
        tool<FrameTool>(ToolId::Frame, "Рамка", Qt::Key_O),
        tool<EllipseTool>(ToolId::Ellipse, "Эллипс", Qt::Key_E),
        tool<FillTool>(ToolId::Fill, "Заливка", Qt::Key_F),
        tool<EyedropperTool>(ToolId::Eyedropper, "Пипетка", Qt::Key_K),
    };
    return list;
}

int toolIndex(ToolId id)
{
    const auto &list = toolList();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].id == id)
            return int(i);
    // An id missing from the list falls back to index 0, the first tool. Every ToolId is listed
    // above, so toolEntry always finds its own entry.
    return 0;
}

const ToolEntry &toolEntry(ToolId id)
{
    return toolList()[size_t(toolIndex(id))];
}
