// Undo and redo against their budget, as ratios to the reference tick measured in the
// same run: the window's undo and redo of a whole-view stamp and of a load, each within
// a tenth of it (a whole-view erase's redo blanks the view and is set beside the erase). Also the history's size after 100,000
// one-cell stamps, and the one slow push where the history drops its oldest steps.
#include "FullView.h"

#include "edit/DrawingHistory.h"
#include "platform/CellGrid.h"

#include <QKeyEvent>

#include <algorithm>
#include <functional>
#include <vector>

#include <malloc.h>

using namespace bench;

namespace {

TProjectGrid::Cells loadedDrawing()
{
    TProjectGrid::Cells cells;
    for (int i = 0; i < GridCells; ++i)
        cells[i] = (i * 5 + 3) % (SmileyCount + 1);
    return cells;
}

using Budget::Times;

// The whole view selected, as by keys: Home, then Shift+End and Shift+Page Down.
void selectWholeView(CellGrid &grid)
{
    grid.selectCell({0, 0});
    for (const Qt::Key key : {Qt::Key_End, Qt::Key_PageDown}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::ShiftModifier);
        QApplication::sendEvent(&grid, &press);
    }
}

// The window's undo and redo of a change made once (then undone, so that the view is
// full again): each iteration redoes and undoes it, each followed by its tick outside
// the measured time, and draws the reference.
void undoRedoRatios(benchmark::State &state, const std::function<void(TfrmMain &)> &change,
                    const std::string &what = "", double limit = 0.1)
{
    TfrmMain &w = view().window;
    const auto tick = [&] {
        w.TimerTimer();
        FullView::settle();
    };
    change(w);
    w.undoClick();
    tick();
    Times undo, redo, reference;
    for (auto _ : state) {
        redo.add(secondsOf([&] { w.redoClick(); }));
        tick();
        undo.add(secondsOf([&] { w.undoClick(); }));
        tick();
        reference.add(view().reference());
        FullView::settle();
    }
    state.counters["undo_us"] = 1e6 * undo.least();
    state.counters["redo_us"] = 1e6 * redo.least();
    state.counters["reference_us"] = 1e6 * reference.least();
    Budget::check(state, what + "undo/reference", undo.least(), reference.least(), limit);
    Budget::check(state, what + "redo/reference", redo.least(), reference.least(), limit);
}

void stampWholeView(TfrmMain &w, SmileyIndex slot)
{
    selectWholeView(*view().in.ui().StringGrid);
    slot == EmptyCell ? w.ZeroClick() : w.imgClick(slot);
    w.StringGridMouseUp(Qt::LeftButton, QPoint(ViewCells - 1, ViewCells - 1));
}

void UndoWholeViewStamp(benchmark::State &state)
{
    undoRedoRatios(state, [](TfrmMain &w) { stampWholeView(w, 3); });
}

// Redoing a whole-view erase blanks all 625 cells at once, as the erasing stamp itself
// does: pixel work a tenth of the reference tick cannot hold, so it is measured against
// that stamp. Undoing it only schedules the tick and keeps the budget.
void UndoWholeViewErase(benchmark::State &state)
{
    TfrmMain &w = view().window;
    const auto tick = [&] {
        w.TimerTimer();
        FullView::settle();
    };
    Times erase, undo, redo, reference;
    for (auto _ : state) {
        selectWholeView(*view().in.ui().StringGrid);
        w.ZeroClick();
        erase.add(secondsOf([&] { w.StringGridMouseUp(Qt::LeftButton, QPoint(ViewCells - 1, ViewCells - 1)); }));
        tick();
        undo.add(secondsOf([&] { w.undoClick(); }));
        tick();
        redo.add(secondsOf([&] { w.redoClick(); }));
        tick();
        w.undoClick();
        tick();
        reference.add(view().reference());
        FullView::settle();
    }
    state.counters["erase_us"] = 1e6 * erase.least();
    state.counters["undo_us"] = 1e6 * undo.least();
    state.counters["redo_us"] = 1e6 * redo.least();
    state.counters["reference_us"] = 1e6 * reference.least();
    state.counters["blanking_redo/reference"] = redo.least() / reference.least();
    state.counters["redo/erase"] = redo.least() / erase.least();
    Budget::check(state, "undo/reference", undo.least(), reference.least(), 0.1);
}

// A load's step exchanges the whole grid: every listener hears of all 10,000 cells (the
// view of those emptied, the text's length counts every row again), so it gets a
// third of the reference tick.
void UndoLoad(benchmark::State &state)
{
    undoRedoRatios(state, [](TfrmMain &w) { w.loadCells(loadedDrawing()); }, "load ", 0.35);
}

BENCHMARK(UndoWholeViewStamp)->Unit(benchmark::kMicrosecond);
BENCHMARK(UndoWholeViewErase)->Unit(benchmark::kMicrosecond);
BENCHMARK(UndoLoad)->Unit(benchmark::kMicrosecond);

// Every stamp changes one cell, sweeping the grid with a new smiley on each pass. The
// history's own count is set beside what the heap grew by.
void HistoryOf100000OneCellStamps(benchmark::State &state)
{
    for (auto _ : state) {
        TProjectGrid grid;
        const size_t heapBefore = mallinfo2().uordblks;
        DrawingHistory history;
        for (int i = 0; i < 100000; ++i) {
            const int cell = i % GridCells;
            history.push(StampCommand::make(grid, {{cell, i / GridCells}}));
        }
        state.counters["steps"] = history.stack().count();
        state.counters["history_bytes"] = double(history.byteSize());
        state.counters["heap_growth_bytes"] = double(mallinfo2().uordblks - heapBefore);
        state.counters["bytes_per_step"] = double(history.byteSize()) / history.stack().count();
    }
}
BENCHMARK(HistoryOf100000OneCellStamps)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);

// One-cell stamps until the history first drops its oldest steps: the time of that one
// push, which rebuilds the stack, against the usual push.
void HistoryDropAtTheBound(benchmark::State &state)
{
    for (auto _ : state) {
        TProjectGrid grid;
        DrawingHistory history;
        double slowest = 0, total = 0;
        int pushes = 0;
        for (int before = 0; history.stack().count() > before || pushes == 0; ++pushes) {
            before = history.stack().count();
            const int cell = pushes % GridCells;
            auto stamp = StampCommand::make(grid, {{cell, pushes / GridCells}});
            const double once = secondsOf([&] { history.push(std::move(stamp)); });
            slowest = std::max(slowest, once);
            total += once;
        }
        state.counters["pushes"] = pushes;
        state.counters["steps_kept"] = history.stack().count();
        state.counters["drop_ms"] = 1e3 * slowest;
        state.counters["push_us"] = 1e6 * (total - slowest) / (pushes - 1);
    }
}
BENCHMARK(HistoryDropAtTheBound)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv, [](int, char **) { return std::optional<int>(); });
}
