// Making the drawing's steps, and what each keeps in memory.
#include "edit/DrawingCommands.h"

void DrawingCommand::undo()
{
    exchange();
}

// QUndoStack::push calls redo(); the change is already made then.
void DrawingCommand::redo()
{
    if (pushed_)
        exchange();
    pushed_ = true;
}

std::unique_ptr<StampCommand> StampCommand::make(TProjectGrid &grid, std::vector<CellValue> writes, QRect erased)
{
    writes.erase(std::remove_if(writes.begin(), writes.end(),
                                [&](const CellValue &w) { return grid.cells()[w.index] == w.value; }),
                 writes.end());
    grid.exchangeCells(writes, erased);
    if (writes.empty())
        return nullptr;
    writes.shrink_to_fit();
    return std::unique_ptr<StampCommand>(new StampCommand(grid, std::move(writes)));
}

std::unique_ptr<StampCommand> StampCommand::done(TProjectGrid &grid, std::vector<CellValue> before)
{
    before.erase(std::remove_if(before.begin(), before.end(),
                                [&](const CellValue &w) { return grid.cells()[w.index] == w.value; }),
                 before.end());
    if (before.empty())
        return nullptr;
    before.shrink_to_fit();
    return std::unique_ptr<StampCommand>(new StampCommand(grid, std::move(before)));
}

qsizetype StampCommand::byteSize() const
{
    return commandBytes<StampCommand>() + heapBytes(cells_.capacity() * sizeof(CellValue));
}

std::unique_ptr<DrawingCommand> StampCommand::takeOver()
{
    std::unique_ptr<StampCommand> copy(new StampCommand(grid_, std::move(cells_)));
    return copy;
}

std::unique_ptr<ReplaceCommand> ReplaceCommand::make(TProjectGrid &grid, const TProjectGrid::Cells &cells)
{
    // Done as a replacement, so that whoever shows the drawing takes it as a new one.
    auto stored = std::make_unique<TProjectGrid::Cells>(grid.cells());
    grid.replaceCells(cells);
    return std::unique_ptr<ReplaceCommand>(new ReplaceCommand(grid, std::move(stored)));
}

std::unique_ptr<ReplaceCommand> ReplaceCommand::clear(TProjectGrid &grid)
{
    static const TProjectGrid empty;
    if (grid.cells() == empty.cells())
        return nullptr;
    return make(grid, empty.cells());
}

qsizetype ReplaceCommand::byteSize() const
{
    return commandBytes<ReplaceCommand>() + heapBytes(sizeof(TProjectGrid::Cells));
}

std::unique_ptr<DrawingCommand> ReplaceCommand::takeOver()
{
    std::unique_ptr<ReplaceCommand> copy(new ReplaceCommand(grid_, std::move(cells_)));
    return copy;
}
