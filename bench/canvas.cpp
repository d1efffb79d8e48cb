// The canvas against the reference tick, in one run: a full repaint of all 10,000 cells
// fitted to a 1200 x 800 window and of one screen at 100 %, each at most one reference
// tick; a one-cell change at most 1/25 of that full repaint; and a brush stroke across
// the whole drawing at 300 %, one cell a move with its repaint, at most one tick. The
// canvas has a drawing and an editor of its own; the window only gives the reference.
#include "FullView.h"

#include "edit/DrawingEditor.h"
#include "view/CanvasView.h"

#include <QScrollBar>

#include <memory>

namespace {

using namespace bench;

// A shown canvas with the full view's drawing.
struct ShownCanvas {
    DrawingEditor editor;
    TSmileyPalette palette;
    CanvasView canvas{editor.unrecordedGrid(), palette};

    ShownCanvas()
    {
        editor.unrecordedGrid().replaceCells(view().in.grid().cells());
        canvas.setFrameShape(QFrame::NoFrame);
        canvas.resize(1200, 800);
        canvas.show();
        FullView::settle();
    }
    // Scrolled to the middle of the drawing at a zoom (0: fitted), everything painted.
    void at(int percent)
    {
        if (percent == 0)
            canvas.fitToWindow();
        else
            canvas.setZoomPercent(percent);
        canvas.horizontalScrollBar()->setValue(canvas.horizontalScrollBar()->maximum() / 2);
        canvas.verticalScrollBar()->setValue(canvas.verticalScrollBar()->maximum() / 2);
        canvas.viewport()->repaint();
        FullView::settle();
    }
    double fullRepaint() { return secondsOf([&] { canvas.viewport()->repaint(); }); }
};

ShownCanvas &shown()
{
    // Made once, gone with the full view: a widget must not outlive the application.
    static ShownCanvas *const canvas = [] {
        auto made = std::make_shared<ShownCanvas>();
        view().kept.push_back(made);
        return made.get();
    }();
    return *canvas;
}

void FullRepaint(benchmark::State &state, int percent)
{
    ShownCanvas &s = shown();
    s.at(percent);
    Budget::Times full, reference;
    for (auto _ : state) {
        full.add(s.fullRepaint());
        FullView::settle();
        reference.add(view().reference());
        FullView::settle();
    }
    const QRect cells = s.canvas.cellGeometry().cellsUnder(s.canvas.viewport()->rect().translated(-s.canvas.contentOrigin()));
    state.counters["cells_painted"] = double(cells.width() * cells.height());
    state.counters["full_us"] = 1e6 * full.least();
    state.counters["reference_us"] = 1e6 * reference.least();
    Budget::check(state, "full/reference", full.least(), reference.least(), 1.0);
}

// The repaint after a one-cell change in the middle of the screen at 100 % (the change
// itself is the editor's, outside the measure), against the full repaint of that screen.
// The repaint is the posted update request, processed without waiting for the window
// system, as in the stroke below. A cell is 1/3,000 of the screen's pixels, but Qt's own
// round of any repaint (the update request, the painter, the flush) costs about 2.3 us
// here even for a paint event that draws nothing, some 1/40 of the full screen now that
// the screen is written straight into the window: so the budget is 1/25, which a repaint
// of the whole screen misses by far.
void OneCellChange(benchmark::State &state)
{
    ShownCanvas &s = shown();
    s.at(100);
    const QPoint cell = s.canvas.cellAt(s.canvas.viewport()->rect().center());
    Budget::Times one, full;
    int slot = 0;
    for (auto _ : state) {
        slot = (slot + 1) % SmileyCount;
        s.editor.paint({cell}, slot);
        one.add(secondsOf([] { QCoreApplication::sendPostedEvents(); }));
        full.add(s.fullRepaint());
        FullView::settle();
    }
    state.counters["one_cell_us"] = 1e6 * one.least();
    state.counters["full_us"] = 1e6 * full.least();
    Budget::check(state, "one_cell/full", one.least(), full.least(), 1.0 / 25);
}

// A stroke along row 50 from the first column to the last at 300 %: one cell a move,
// each followed by its repaint (the posted update request processed), as one step.
void BrushStrokeAcrossAt300(benchmark::State &state)
{
    ShownCanvas &s = shown();
    s.at(300);
    Budget::Times stroke, reference;
    int slot = 0;
    for (auto _ : state) {
        slot = (slot + 1) % SmileyCount;
        stroke.add(secondsOf([&] {
            s.editor.beginStroke();
            for (int x = 0; x < GridSize; ++x) {
                s.editor.paint({{x, GridSize / 2}}, slot);
                QCoreApplication::sendPostedEvents();
            }
            s.editor.endStroke();
        }));
        FullView::settle();
        reference.add(view().reference());
        FullView::settle();
    }
    state.counters["stroke_us"] = 1e6 * stroke.least();
    state.counters["reference_us"] = 1e6 * reference.least();
    Budget::check(state, "stroke/reference", stroke.least(), reference.least(), 1.0);
}

BENCHMARK_CAPTURE(FullRepaint, fitted, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FullRepaint, at100, 100)->Unit(benchmark::kMicrosecond);
BENCHMARK(OneCellChange)->Unit(benchmark::kMicrosecond);
BENCHMARK(BrushStrokeAcrossAt300)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv, [](int, char **) -> std::optional<int> { return std::nullopt; });
}
