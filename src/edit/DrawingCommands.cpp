// Making the drawing's steps, and what each keeps in memory.
#include "edit/DrawingCommands.h"

#include <array>

namespace {

// One bit per grid cell, rounded up to whole 64-bit words: were GridCells 100, (100 + 63) / 64 = 2
// words.
constexpr size_t BitWords = (GridCells + 63) / 64;

// Working room for the bit form, reused from step to step: a fresh allocation would cost
// its pages' first touch every time.
std::vector<CellValue> &expanded()
{
    // Shared by make, which gathers the old values in it, and by exchange. Each clears or refills
    // it before use, and store copies out of it, so no command keeps hold of it.
    static std::vector<CellValue> cells;
    return cells;
}

} // namespace

void DrawingCommand::undo()
{
    // The stored values and the grid's swap places, so this one call serves both undo and redo.
    exchange();
    if (selectionMove_)
        selectionMove_->selection->select(selectionMove_->before);
}

// QUndoStack::push calls redo(); the change is already made then.
void DrawingCommand::redo()
{
    // The first redo comes from the push, after the change was already made, so it only marks the
    // step as pushed.
    if (pushed_) {
        exchange();
        if (selectionMove_)
            selectionMove_->selection->select(selectionMove_->after);
    }
    pushed_ = true;
}

qsizetype DrawingCommand::selectionMoveBytes() const
{
    return selectionMove_ ? heapBytes(sizeof(SelectionMove)) : 0;
}

std::unique_ptr<StampCommand> StampCommand::make(TProjectGrid &grid, const std::vector<CellValue> &writes,
                                                 QRect erased)
{
    std::vector<CellValue> &before = expanded();
    before.clear();
    grid.write(writes, before, erased);
    // Nothing changed, as when a cell is stamped with the smiley it already holds, so there is no
    // step.
    if (before.empty())
        return nullptr;
    return std::unique_ptr<StampCommand>(new StampCommand(grid, before));
}

std::unique_ptr<StampCommand> StampCommand::done(TProjectGrid &grid, std::vector<CellValue> before)
{
    // Drops cells that a stroke changed and then set back. A cell that went from 3 to 5 and back
    // to 3 holds its before value again, so exchanging it would do nothing.
    before.erase(std::remove_if(before.begin(), before.end(),
                                [&](const CellValue &w) { return grid.cells()[w.index] == w.value; }),
                 before.end());
    if (before.empty())
        return nullptr;
    return std::unique_ptr<StampCommand>(new StampCommand(grid, before));
}


StampCommand::StampCommand(TProjectGrid &grid, const std::vector<CellValue> &cells) : DrawingCommand(grid)
{
    store(cells);
}

void StampCommand::store(const std::vector<CellValue> &cells)
{
    const size_t listBytes = cells.size() * sizeof(CellValue);
    // The list is kept when it is no larger than the bitmap alone, since the bit form could only
    // be larger then.
    if (listBytes <= BitWords * sizeof(quint64)) {
        cells_ = cells;
        return;
    }
    // Only entries whose bit is set are read below, so values left over from earlier steps do no
    // harm.
    static std::array<SmileyIndex, GridCells> values;
    std::vector<quint64> changed(BitWords);
    for (const CellValue &cell : cells) {
        changed[size_t(cell.index) / 64] |= quint64(1) << (cell.index % 64);
        values[size_t(cell.index)] = cell.value;
    }
    // Built in room kept from step to step: a drawing of varied cells makes thousands of
    // runs, and growing a fresh list for them copies it over and over into new pages.
    static std::vector<Run> runs;
    runs.clear();
    for (size_t word = 0; word < BitWords; ++word)
        for (quint64 bits = changed[word]; bits; bits &= bits - 1) {
            const SmileyIndex value = values[word * 64 + size_t(__builtin_ctzll(bits))];
            if (!runs.empty() && runs.back().value == value)
                ++runs.back().count;
            else
                runs.push_back({value, 1});
        }
    // The bitmap plus the runs must come out smaller than the list, or the list is kept.
    if (BitWords * sizeof(quint64) + runs.size() * sizeof(Run) >= listBytes) {
        cells_ = cells;
        return;
    }
    changed_ = std::move(changed);
    // Copied out of the shared buffer, which the next store clears and refills.
    runs_.assign(runs.begin(), runs.end());
}

void StampCommand::expandInto(std::vector<CellValue> &cells) const
{
    cells.clear();
    auto run = runs_.begin();
    // The bit form is chosen only for a non-empty list, so there is always a first run to start
    // from.
    qint32 left = run->count;
    for (size_t word = 0; word < BitWords; ++word)
        for (quint64 bits = changed_[word]; bits; bits &= bits - 1) {
            // When a run is used up, the next cell takes the next run's value; the runs' counts
            // add up to the number of set bits.
            if (left == 0)
                left = (++run)->count;
            cells.push_back({qint32(word * 64 + size_t(__builtin_ctzll(bits))), run->value});
            --left;
        }
}

std::vector<CellValue> StampCommand::cells() const
{
    // The list form is returned as stored.
    if (changed_.empty())
        return cells_;
    // A fresh vector, not the shared buffer, so the caller's copy outlives later steps.
    std::vector<CellValue> cells;
    expandInto(cells);
    return cells;
}

void StampCommand::exchange()
{
    if (changed_.empty()) {
        grid_.exchangeCells(cells_);
        return;
    }
    std::vector<CellValue> &cells = expanded();
    expandInto(cells);
    // The bitmap stays as it is, since the same cells change either way and only their values
    // differ.
    grid_.exchangeCells(cells);
    // The values taken back from the grid, again as runs in grid order.
    runs_.clear();
    // Runs may split or merge with the new values, so their number can change, and byteSize
    // follows runs_'s capacity.
    for (const CellValue &cell : cells) {
        if (!runs_.empty() && runs_.back().value == cell.value)
            ++runs_.back().count;
        else
            runs_.push_back({cell.value, 1});
    }
}

qsizetype StampCommand::byteSize() const
{
    return commandBytes<StampCommand>() + selectionMoveBytes() + heapBytes(cells_.capacity() * sizeof(CellValue))
         + heapBytes(changed_.capacity() * sizeof(quint64)) + heapBytes(runs_.capacity() * sizeof(Run));
}

std::unique_ptr<DrawingCommand> StampCommand::takeOver()
{
    // The moved-from vectors leave changed_ empty, so this command becomes an empty list-form
    // step. The copy starts with pushed_ false, so its push does not exchange again.
    std::unique_ptr<StampCommand> copy(new StampCommand(grid_, std::move(cells_), std::move(changed_), std::move(runs_)));
    keepSelectionMove(*copy);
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
    // When the drawing is already empty, New makes no step.
    if (grid.cells() == empty.cells())
        return nullptr;
    return make(grid, empty.cells());
}

std::unique_ptr<ReplaceCommand> ReplaceCommand::restore(TProjectGrid &grid, const TProjectGrid::Cells &cells)
{
    std::unique_ptr<ReplaceCommand> step = make(grid, cells);
    // Set after make, so a restore differs from a load only in what restores() reports.
    step->restores_ = true;
    return step;
}

qsizetype ReplaceCommand::byteSize() const
{
    return commandBytes<ReplaceCommand>() + selectionMoveBytes() + heapBytes(sizeof(TProjectGrid::Cells));
}

std::unique_ptr<DrawingCommand> ReplaceCommand::takeOver()
{
    std::unique_ptr<ReplaceCommand> copy(new ReplaceCommand(grid_, std::move(cells_), restores_));
    keepSelectionMove(*copy);
    return copy;
}
