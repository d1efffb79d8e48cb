// The tools, each named once: its menu text, the key that picks it and its class. The
// menu, the status bar, the tests and the benchmarks read this list; adding a tool is one
// line in ToolList.cpp.
#pragma once

#include "tools/Tool.h"

#include <QKeySequence>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

// Tools that other commands refer to by what they are.
enum class ToolId { Rectangle, Selection, Brush, Line, Frame, Ellipse, Fill, Eyedropper };

struct ToolEntry {
    ToolId id;
    QString name;
    QKeySequence key;
    std::function<std::unique_ptr<Tool>()> make;
};

// In the menu's order; the first is the one in use at start.
const std::vector<ToolEntry> &toolList();
// The entry of a tool (every ToolId has one).
const ToolEntry &toolEntry(ToolId id);
int toolIndex(ToolId id);
