// The one way tests and benchmarks reach inside the main window: its model, its
// controls and the view steps a person cannot call.
#pragma once

#include "Unit1.h"

class WindowProbe {
public:
    explicit WindowProbe(TfrmMain &window) : window_(window) {}

    TProjectGrid &grid() const { return window_.Grid; }
    TSmileyPalette &palette() const { return window_.Palette; }
    const TfrmMain::Controls &ui() const { return window_.ui_; }
    ViewOrigin origin() const { return window_.origin(); }
    const DrawingHistory &history() const { return window_.history_; }

private:
    TfrmMain &window_;
};
