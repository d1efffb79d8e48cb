// The one way tests and benchmarks reach inside the main window: its model, its
// controls and the view steps a person cannot call.
#pragma once

#include "Unit1.h"
#include "view/GridView.h"

class WindowProbe {
public:
    explicit WindowProbe(TfrmMain &window) : window_(window) {}

    // The drawing, for setting one up without a step of the history.
    TProjectGrid &grid() const { return window_.editor_.unrecordedGrid(); }
    DrawingEditor &editor() const { return window_.editor_; }
    TSmileyPalette &palette() const { return window_.Palette; }
    const TfrmMain::Controls &ui() const { return window_.ui_; }
    GridView &view() const { return *window_.view_; }
    ViewOrigin origin() const { return window_.view_->origin(); }
    const DrawingHistory &history() const { return window_.editor_.history(); }

private:
    TfrmMain &window_;
};
