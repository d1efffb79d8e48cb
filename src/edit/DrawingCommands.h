// The changes of the drawing as undoable steps: cells written (a stamp, a tool, a paste),
// and a replacement of the whole drawing (New, a load).
#pragma once

#include "edit/DrawingSelection.h"
#include "model/ProjectGrid.h"

#include <QUndoCommand>

#include <algorithm>
#include <memory>
#include <vector>

// A change already made to the grid when the command is made; pushing it onto a
// QUndoStack does not make it again. Each command stores the values of the cells it
// changed that the grid does not hold at the moment, so undo and redo are one and the
// same exchange of the stored values with the grid's.
class DrawingCommand : public QUndoCommand {
public:
    // The bytes this step keeps alive while it is in the history: the object, Qt's private
    // part of it, the stack's pointer to it, and the cells it stores.
    virtual qsizetype byteSize() const = 0;
    // For a step that is done: a new command for it, as if just made (done, not yet
    // pushed), that takes over the stored cells; this one is left holding nothing and
    // must only be deleted.
    virtual std::unique_ptr<DrawingCommand> takeOver() = 0;
    // Whether this step brought back a drawing kept from an earlier run.
    virtual bool restores() const { return false; }
    // The step also moved the drawing's selection (a block moved, mirrored or turned):
    // undone, the selection is before again; redone, after. selection must outlive the
    // step.
    void moveSelection(DrawingSelection &selection, QRect before, QRect after)
    {
        selectionMove_.reset(new SelectionMove{&selection, before, after});
    }

    void undo() final;
    void redo() final;

protected:
    explicit DrawingCommand(TProjectGrid &grid) : grid_(grid) {}
    virtual void exchange() = 0;
    // What takeOver's new command takes over besides the cells.
    void keepSelectionMove(DrawingCommand &copy) { copy.selectionMove_ = std::move(selectionMove_); }
    // The bytes the selection's move keeps, when the step has one.
    qsizetype selectionMoveBytes() const;

    // The heap an allocation of size bytes takes: a chunk with an 8-byte header, in
    // steps of 16 bytes, at least 32 (the C library's allocator on 64-bit Linux).
    static constexpr qsizetype heapBytes(size_t size)
    {
        return size == 0 ? 0 : qsizetype(std::max<size_t>(32, (size + 8 + 15) / 16 * 16));
    }
    // The object itself, QUndoCommand's private part (a child list, two strings, an id
    // and a flag) and the stack's pointer to the command.
    template <class Command>
    static constexpr qsizetype commandBytes()
    {
        return heapBytes(sizeof(Command)) + heapBytes(3 * 24 + 8) + qsizetype(sizeof(void *));
    }

    TProjectGrid &grid_;

private:
    struct SelectionMove {
        DrawingSelection *selection;
        QRect before, after;
    };
    std::unique_ptr<SelectionMove> selectionMove_; // only a block's steps have one
    bool pushed_ = false;
};

// Cells written in place that changed at least one: the changed cells and their other values.
class StampCommand final : public DrawingCommand {
public:
    // Writes the cells through TProjectGrid::write, reporting erased with them, and
    // returns the step, or null when no cell changed (a re-stamp with the same smiley is
    // no step).
    static std::unique_ptr<StampCommand> make(TProjectGrid &grid, const std::vector<CellValue> &writes,
                                              QRect erased = QRect());
    // A step already made: the changed cells, each with the value it held before (cells
    // that hold that value again are left out); null when none is left.
    static std::unique_ptr<StampCommand> done(TProjectGrid &grid, std::vector<CellValue> before);

    qsizetype byteSize() const override;
    std::unique_ptr<DrawingCommand> takeOver() override;

    // The changed cells, each with the value it does not hold now.
    std::vector<CellValue> cells() const;

private:
    // A run of equal values among the changed cells in grid order.
    struct Run {
        SmileyIndex value;
        qint32 count;
    };

    StampCommand(TProjectGrid &grid, const std::vector<CellValue> &cells);
    StampCommand(TProjectGrid &grid, std::vector<CellValue> cells, std::vector<quint64> changed, std::vector<Run> runs)
        : DrawingCommand(grid), cells_(std::move(cells)), changed_(std::move(changed)), runs_(std::move(runs)) {}
    void exchange() override;
    // Keeps cells in whichever form is smaller: as they are, or as a bit per grid cell
    // with the values as runs in grid order. A fill of a large area is a few runs.
    void store(const std::vector<CellValue> &cells);
    // The bit form's cells in grid order, each with its stored value.
    void expandInto(std::vector<CellValue> &cells) const;

    std::vector<CellValue> cells_;  // the list form
    std::vector<quint64> changed_;  // the bit form: which cells, GridCells bits
    std::vector<Run> runs_;         // the bit form: their values
};

// A new whole drawing: New and a project load, made through TProjectGrid::replaceCells.
// It stores the one 40,000-byte grid that is not shown.
class ReplaceCommand final : public DrawingCommand {
public:
    // A load: always a step, even when the file holds the drawing already shown.
    static std::unique_ptr<ReplaceCommand> make(TProjectGrid &grid, const TProjectGrid::Cells &cells);
    // New: empties the drawing; null when it is empty already.
    static std::unique_ptr<ReplaceCommand> clear(TProjectGrid &grid);
    // A drawing kept from an earlier run: a load that restores() says so.
    static std::unique_ptr<ReplaceCommand> restore(TProjectGrid &grid, const TProjectGrid::Cells &cells);

    qsizetype byteSize() const override;
    std::unique_ptr<DrawingCommand> takeOver() override;
    bool restores() const override { return restores_; }

private:
    ReplaceCommand(TProjectGrid &grid, std::unique_ptr<TProjectGrid::Cells> cells, bool restores = false)
        : DrawingCommand(grid), cells_(std::move(cells)), restores_(restores) {}
    void exchange() override { grid_.exchangeCells(*cells_); }

    std::unique_ptr<TProjectGrid::Cells> cells_;
    bool restores_;
};
