// The tool in use, fed from any view.
#include "tools/ToolDriver.h"

#include "tools/EyedropperTool.h"

ToolDriver::ToolDriver(ToolContext context) : context_(std::move(context))
{
    // One instance per list entry, in the list's order, so tools_[i] is the tool of toolList()[i]
    // and each tool keeps its own state while another is in use.
    for (const ToolEntry &entry : toolList())
        tools_.push_back(entry.make());
}

void ToolDriver::choose(int i)
{
    if (i < 0 || i >= int(tools_.size()))
        return;
    // The old tool is told before current_ changes, because cancelDrag reaches the tool through
    // current_; afterwards the old drag's release is swallowed.
    cancelDrag();
    current_ = i;
}

void ToolDriver::press(const ToolInput &in)
{
    // While a button is held, a press of any button is dropped, so button_ keeps the first one
    // until its release.
    if (dragging())
        return;
    button_ = in.button;
    cancelled_ = false;
    // Alt with the left button turns the whole drag into a pick: the tool gets no press, move or
    // release for it.
    picking_ = in.button == Qt::LeftButton && (in.modifiers & Qt::AltModifier);
    if (!picking_)
        tool().press(context_, in);
}

void ToolDriver::move(const ToolInput &in)
{
    if (dragging() && !picking_)
        tool().move(context_, in);
}

void ToolDriver::release(const ToolInput &in)
{
    // Only the release of the button held when the drag was cancelled or interrupted is swallowed,
    // and only once.
    if (cancelled_ && in.button == cancelledButton_) {
        // The release that ends a cancelled drag: nothing more happens.
        cancelled_ = false;
        return;
    }
    if (dragging() && in.button != button_)
        return;
    // The drag state is cleared before the eyedropper or the tool runs, so either sees dragging()
    // as false.
    const bool picking = picking_;
    button_ = Qt::NoButton;
    picking_ = false;
    if (picking)
        EyedropperTool::pick(context_, in.cell);
    else
        tool().release(context_, in);
}

bool ToolDriver::cancelDrag()
{
    if (!dragging())
        return false;
    tool().cancel(context_);
    return forgetDrag();
}

bool ToolDriver::interruptDrag()
{
    if (!dragging())
        return false;
    // An interrupted pick tells no tool, since the tool never saw its press.
    if (!picking_)
        tool().interrupt(context_);
    return forgetDrag();
}

bool ToolDriver::forgetDrag()
{
    // Remembered so that release() can recognise and swallow this button's release.
    cancelledButton_ = button_;
    cancelled_ = true;
    button_ = Qt::NoButton;
    picking_ = false;
    return true;
}

void ToolDriver::applyToSelection(const ToolInput &in)
{
    // Ignored while a drag is under way, so a keypress cannot apply the tool over a drag of its
    // own.
    if (!dragging())
        tool().applyToSelection(context_, in);
}

std::vector<QPoint> ToolDriver::preview() const
{
    return picking_ ? std::vector<QPoint>() : tool().preview();
}

std::optional<SmileyIndex> ToolDriver::previewValue() const
{
    return picking_ ? std::nullopt : tool().previewValue();
}

std::optional<QSize> ToolDriver::dragSize() const
{
    return picking_ ? std::nullopt : tool().dragSize();
}

std::optional<QPoint> ToolDriver::dragOffset() const
{
    return picking_ ? std::nullopt : tool().dragOffset();
}
