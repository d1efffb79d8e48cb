// ToolDriver: the tool in use and the drag under way, fed by any view of the drawing in
// grid cells. It holds one instance of every tool of the list, follows one button from
// press to release, lets Escape cancel a drag (its release then changes nothing), and
// makes Alt+click take a smiley from the drawing in every tool.
#pragma once

#include "tools/ToolList.h"

#include <memory>
#include <vector>

class ToolDriver {
public:
    explicit ToolDriver(ToolContext context);

    ToolContext &context() { return context_; }
    int current() const { return current_; }
    ToolId currentId() const { return toolList()[size_t(current_)].id; }
    const QString &currentName() const { return toolList()[size_t(current_)].name; }
    // Picks tool i of the list; a drag under way ends without changing anything more.
    void choose(int i);

    // The pointer, from whichever view it is over. A press of another button while one
    // is held is ignored, and so is a release of a button not followed.
    void press(const ToolInput &in);
    void move(const ToolInput &in);
    void release(const ToolInput &in);
    // Escape: true when a drag was under way and is now cancelled.
    bool cancelDrag();
    // The view of the drag lost the pointer: the drag ends (Tool::interrupt) and its
    // release, should it still come, changes nothing. True when a drag was under way.
    bool interruptDrag();
    // Space: the current tool applied to the selection.
    void applyToSelection(const ToolInput &in);

    // The button of the drag under way (Qt::NoButton: none).
    Qt::MouseButton dragButton() const { return button_; }
    bool dragging() const { return button_ != Qt::NoButton; }
    // What the drag under way shows: the cells it would change and the value it would
    // write there, its shape's size, how far it has moved a block.
    std::vector<QPoint> preview() const;
    std::optional<SmileyIndex> previewValue() const;
    std::optional<QSize> dragSize() const;
    std::optional<QPoint> dragOffset() const;
    // Whether the view's own selection follows a drag of the current tool.
    bool dragsViewSelection() const { return tool().dragsViewSelection(); }

private:
    Tool &tool() const { return *tools_[size_t(current_)]; }
    // The drag's end once the tool was told: its release is ignored.
    bool forgetDrag();

    ToolContext context_;
    std::vector<std::unique_ptr<Tool>> tools_;
    int current_ = 0;
    Qt::MouseButton button_ = Qt::NoButton;
    bool picking_ = false;   // an Alt+click under way: it takes a smiley, the tool sees nothing
    bool cancelled_ = false; // Escape ended the drag: its release changes nothing
    Qt::MouseButton cancelledButton_ = Qt::NoButton;
};
