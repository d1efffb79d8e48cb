// What a tool may reach besides the pointer: the drawing's editor, the palette (to take a
// smiley from the drawing), the drawing's selection, and a line in the status bar. A tool
// sees no window and no view.
#pragma once

#include "edit/DrawingEditor.h"
#include "edit/DrawingSelection.h"
#include "model/SmileyPalette.h"

#include <QString>

#include <functional>

struct ToolContext {
    DrawingEditor &editor;
    TSmileyPalette &palette;
    DrawingSelection &selection;
    // Shows a short message to the user (the status bar); may be empty for none.
    std::function<void(const QString &)> say;

    void tell(const QString &message) const
    {
        if (say)
            say(message);
    }
};
