// Every change of the drawing as a step of its history.
#include "edit/DrawingEditor.h"

#include <algorithm>

void DrawingEditor::StampSelection(QRect cells, SmileyIndex value)
{
    scratch_.clear();
    // Fills the whole rectangle with value. An erase, where value is not a smiley, also passes the
    // rectangle as erased.
    appendRectWrites(cells, value, scratch_);
    write(scratch_, isSmiley(value) ? QRect() : cells);
}

void DrawingEditor::paint(const std::vector<QPoint> &cells, SmileyIndex value)
{
    std::vector<CellValue> &writes = scratch_;
    writes.clear();
    // Points off the grid are dropped rather than written.
    for (const QPoint cell : cells)
        if (inGrid(cell))
            writes.push_back({cellIndex(cell), value});
    write(writes);
}

void DrawingEditor::writeBlock(const std::vector<CellValue> &cells, DrawingSelection &selection, QRect landed)
{
    if (stroke_) {
        // Within a stroke, the block's writes join the stroke's step, and the selection's move is
        // not recorded with it.
        write(cells);
    } else if (std::unique_ptr<StampCommand> step = StampCommand::make(grid_, cells)) {
        // The push calls redo only to mark the step as pushed, which selects nothing, so the
        // select below sets the new selection.
        step->moveSelection(selection, selection.rect(), landed & wholeGrid());
        history_.push(std::move(step));
    }
    // Selected even when no cell changed and no step was made.
    selection.select(landed);
}

void DrawingEditor::write(const std::vector<CellValue> &writes, QRect erased)
{
    if (!stroke_) {
        // Outside a stroke, each call is a step of its own.
        history_.push(StampCommand::make(grid_, writes, erased));
        return;
    }
    std::vector<CellValue> &before = strokeScratch_;
    before.clear();
    grid_.write(writes, before, erased);
    // A cell keeps the value it had before the stroke, however often the stroke changed it.
    for (const CellValue &b : before)
        if (!stroke_->touched[size_t(b.index)]) {
            stroke_->touched[size_t(b.index)] = true;
            stroke_->before.push_back(b);
        }
}

void DrawingEditor::beginStroke()
{
    // A stroke still open becomes its own step first.
    endStroke();
    stroke_ = std::make_unique<Stroke>();
}

void DrawingEditor::endStroke()
{
    if (!stroke_)
        return;
    // stroke_ is taken out before the push, leaving no open stroke.
    const std::unique_ptr<Stroke> stroke = std::move(stroke_);
    history_.push(StampCommand::done(grid_, std::move(stroke->before)));
}

void DrawingEditor::abandonStroke()
{
    if (!stroke_)
        return;
    const std::unique_ptr<Stroke> stroke = std::move(stroke_);
    std::vector<CellValue> &ignored = strokeScratch_;
    ignored.clear();
    // Writes back each cell's value from before the stroke, so the grid is as it was and no step
    // is made; the values gathered in ignored are dropped.
    grid_.write(stroke->before, ignored);
}

bool DrawingEditor::New()
{
    endStroke();
    auto clear = ReplaceCommand::clear(grid_);
    if (!clear)
        return false;
    history_.push(std::move(clear));
    return true;
}

void DrawingEditor::load(const TProjectGrid::Cells &cells)
{
    endStroke();
    history_.push(ReplaceCommand::make(grid_, cells));
    // The loaded drawing is the history's clean point.
    history_.setClean();
}

void DrawingEditor::restore(const TProjectGrid::Cells &cells)
{
    endStroke();
    history_.push(ReplaceCommand::restore(grid_, cells));
    // Unlike after a load, the restored drawing is not marked clean.
    history_.resetClean();
}

void DrawingEditor::undo()
{
    // An open stroke becomes a step first, so undo takes back that stroke.
    endStroke();
    history_.undo();
}

void DrawingEditor::redo()
{
    endStroke();
    history_.redo();
}
