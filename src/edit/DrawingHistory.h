// The drawing's undo history, bounded by the bytes its steps keep.
#pragma once

#include "edit/DrawingCommands.h"

#include <QUndoStack>

#include <memory>

// A QUndoStack of DrawingCommands whose memory, not its count of steps, is bounded.
// Past the bound the oldest steps are dropped until at most three quarters of it are
// left: QUndoStack cannot drop a step, so the stack is rebuilt from the steps kept, and
// the slack makes that happen once per quarter of the bound of new steps, not at every
// step. The clean state survives unless its step was dropped.
class DrawingHistory {
public:
    static constexpr qsizetype DefaultByteBound = qsizetype(32) << 20;

    explicit DrawingHistory(qsizetype byteBound = DefaultByteBound) : byteBound_(byteBound) {}

    // Adds a step that is already done, dropping the steps that could be redone. A null
    // command is a change that changed nothing: no step, and the redo steps stay.
    void push(std::unique_ptr<DrawingCommand> command);

    void undo() { stack_.undo(); }
    void redo() { stack_.redo(); }
    bool canUndo() const { return stack_.canUndo(); }
    bool canRedo() const { return stack_.canRedo(); }

    // The drawing as it stands now is the one last saved or loaded.
    void setClean() { stack_.setClean(); }
    // No drawing of the history is saved anywhere: none is clean.
    void resetClean() { stack_.resetClean(); }
    // Whether a step that redo can bring back restored a drawing kept from an earlier run.
    bool canRedoRestore() const;
    // The drawing is the clean one: at the clean step, or back at it by undo or redo.
    bool isClean() const { return stack_.isClean(); }

    // The bytes the steps held keep (DrawingCommand::byteSize), at most the bound.
    qsizetype byteSize() const { return bytes_; }
    qsizetype byteBound() const { return byteBound_; }
    const QUndoStack &stack() const { return stack_; }

private:
    const DrawingCommand &step(int index) const;
    void dropOldest();

    QUndoStack stack_;
    const qsizetype byteBound_;
    qsizetype bytes_ = 0;
};
