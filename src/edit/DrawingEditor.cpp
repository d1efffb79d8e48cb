// Every change of the drawing as a step of its history.
#include "edit/DrawingEditor.h"

#include <algorithm>

void DrawingEditor::StampSelection(QRect cells, SmileyIndex value)
{
    std::vector<CellValue> writes;
    const QRect covered = cells & wholeGrid();
    writes.reserve(size_t(std::max(0, covered.width() * covered.height())));
    // Column by column, as the stamp has always gone; the order changes nothing written.
    for (int x = covered.left(); x <= covered.right(); ++x)
        for (int y = covered.top(); y <= covered.bottom(); ++y)
            writes.push_back({cellIndex(x, y), value});
    write(std::move(writes), isSmiley(value) ? QRect() : cells);
}

void DrawingEditor::paint(const std::vector<QPoint> &cells, SmileyIndex value)
{
    std::vector<CellValue> writes;
    writes.reserve(cells.size());
    std::vector<bool> seen(GridCells);
    for (const QPoint cell : cells)
        if (inGrid(cell) && !seen[size_t(cellIndex(cell))]) {
            seen[size_t(cellIndex(cell))] = true;
            writes.push_back({cellIndex(cell), value});
        }
    write(std::move(writes));
}

void DrawingEditor::write(std::vector<CellValue> writes, QRect erased)
{
    if (!stroke_) {
        history_.push(StampCommand::make(grid_, std::move(writes), erased));
        return;
    }
    for (const CellValue &w : writes)
        if (!stroke_->touched[size_t(w.index)]) {
            stroke_->touched[size_t(w.index)] = true;
            stroke_->before.push_back({w.index, grid_.cells()[w.index]});
        }
    grid_.exchangeCells(writes, erased);
}

void DrawingEditor::beginStroke()
{
    endStroke();
    stroke_ = std::make_unique<Stroke>();
}

void DrawingEditor::endStroke()
{
    if (!stroke_)
        return;
    const std::unique_ptr<Stroke> stroke = std::move(stroke_);
    history_.push(StampCommand::done(grid_, std::move(stroke->before)));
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
    history_.setClean();
}

void DrawingEditor::undo()
{
    endStroke();
    history_.undo();
}

void DrawingEditor::redo()
{
    endStroke();
    history_.redo();
}
