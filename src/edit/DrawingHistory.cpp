// Pushing steps and dropping the oldest past the byte bound.
#include "edit/DrawingHistory.h"

#include <vector>

const DrawingCommand &DrawingHistory::step(int index) const
{
    return static_cast<const DrawingCommand &>(*stack_.command(index));
}

bool DrawingHistory::canRedoRestore() const
{
    for (int i = stack_.index(); i < stack_.count(); ++i)
        if (step(i).restores())
            return true;
    return false;
}

void DrawingHistory::push(std::unique_ptr<DrawingCommand> command)
{
    if (!command)
        return;
    for (int i = stack_.index(); i < stack_.count(); ++i)
        bytes_ -= step(i).byteSize(); // the redo steps push() deletes
    bytes_ += command->byteSize();
    stack_.push(command.release());
    if (bytes_ > byteBound_)
        dropOldest();
}

// Right after a push every step is done, so the stack is rebuilt from the newest steps
// alone, each taking over its stored cells from the old command.
void DrawingHistory::dropOldest()
{
    const int count = stack_.count();
    int first = 0;
    while (first < count - 1 && bytes_ > byteBound_ / 4 * 3)
        bytes_ -= step(first++).byteSize();

    std::vector<std::unique_ptr<DrawingCommand>> kept;
    kept.reserve(size_t(count - first));
    for (int i = first; i < count; ++i) {
        // Every command on the stack was pushed here, made non-const.
        kept.push_back(const_cast<DrawingCommand &>(step(i)).takeOver());
    }
    const int clean = stack_.cleanIndex() >= first ? stack_.cleanIndex() - first : -1;
    stack_.clear(); // also makes index 0 the clean one
    for (size_t i = 0; i < kept.size(); ++i) {
        stack_.push(kept[i].release());
        if (clean == int(i) + 1)
            stack_.setClean();
    }
    if (clean < 0)
        stack_.resetClean();
}
