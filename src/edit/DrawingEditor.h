// DrawingEditor: the one way the drawing changes. It owns the grid and its history; every
// change (a stamp, a tool's cells, a paste, New, a load) is one undoable step.
#pragma once

#include "edit/DrawingHistory.h"
#include "edit/DrawingSelection.h"
#include "model/ProjectGrid.h"

#include <QPoint>
#include <QRect>

#include <memory>
#include <vector>

class DrawingEditor {
public:
    explicit DrawingEditor(qsizetype historyBound = DrawingHistory::DefaultByteBound) : history_(historyBound) {}
    DrawingEditor(const DrawingEditor &) = delete;
    DrawingEditor &operator=(const DrawingEditor &) = delete;

    const TProjectGrid &grid() const { return grid_; }
    // The grid itself, for writes that bypass the history: the start-up's first clear,
    // and tests and benchmarks setting a drawing up. Everything else goes through the
    // editor's own changes.
    TProjectGrid &unrecordedGrid() { return grid_; }
    // Listeners hear every change of the cells, in the order they were added.
    void addListener(ModelListener *listener) { grid_.addListener(listener); }
    void removeListener(ModelListener *listener) { grid_.removeListener(listener); }

    // Writes value into every cell of the rectangle of grid cells that lies in the grid
    // (the rest is skipped). Written with a value that draws nothing, the whole rectangle
    // is reported erased, changed or not.
    void StampSelection(QRect cells, SmileyIndex value);
    // Writes value into the listed grid cells that lie in the grid (repeats allowed).
    void paint(const std::vector<QPoint> &cells, SmileyIndex value);
    // Writes each listed cell (storage indices, each at most once) with its value.
    void writeCells(const std::vector<CellValue> &cells) { write(cells); }
    // The same for a block moved, mirrored or turned, after which selection outlines
    // landed: the step's undo puts the selection back where it was, its redo on landed.
    // selection must outlive the history.
    void writeBlock(const std::vector<CellValue> &cells, DrawingSelection &selection, QRect landed);

    // While a stroke is open, writes are shown at once but make one step together,
    // pushed when the stroke ends (none when nothing changed). Undo, redo, New and a
    // load end an open stroke first.
    void beginStroke();
    void endStroke();
    // Ends an open stroke taking back what it wrote: no step.
    void abandonStroke();
    bool inStroke() const { return stroke_ != nullptr; }

    // Every cell empty, as one step; false (no step) when the drawing was empty already.
    bool New();
    // The cells of a project replace the drawing as one step (always a step), and become
    // the drawing there is nothing to save of.
    void load(const TProjectGrid::Cells &cells);

    // A drawing kept from an earlier run replaces this one as one step. It is saved
    // nowhere: no drawing of the history is clean until a save, the one before it
    // included, so that undone it is still unsaved work a redo away.
    void restore(const TProjectGrid::Cells &cells);
    // Whether the last restore was undone and redo can bring it back.
    bool restoreUndone() const { return history_.canRedoRestore(); }

    void undo();
    void redo();
    bool canUndo() const { return history_.canUndo(); }
    bool canRedo() const { return history_.canRedo(); }
    // The drawing as it stands is the one saved. A stroke that has changed cells is
    // unsaved work while it goes on, before it becomes a step.
    void setClean() { history_.setClean(); }
    bool isClean() const { return history_.isClean() && !(stroke_ && !stroke_->before.empty()); }
    const DrawingHistory &history() const { return history_; }

private:
    struct Stroke {
        std::vector<CellValue> before;   // each touched cell once, with its value before the stroke
        std::vector<bool> touched = std::vector<bool>(GridCells);
    };
    void write(const std::vector<CellValue> &writes, QRect erased = QRect());

    TProjectGrid grid_;
    DrawingHistory history_;
    std::unique_ptr<Stroke> stroke_;
    // Working room reused from change to change: a fresh allocation would cost its
    // pages' first touch every time.
    std::vector<CellValue> scratch_;
    std::vector<CellValue> strokeScratch_;
};
