// The main window shown and active with scripted prompts, its timer held so a test
// decides when a tick happens, and helpers for real mouse input and canvas checks.
#pragma once

#include "Unit1.h"
#include "platform/CellGrid.h"
#include "platform/PictureButton.h"
#include "support/CellSets.h"
#include "support/FakePrompts.h"
#include "support/WindowProbe.h"

#include <QImage>
#include <QPoint>

#include <memory>

struct WindowHarness {
    std::shared_ptr<PromptScript> script = std::make_shared<PromptScript>();
    TfrmMain window{std::make_unique<FakePrompts>(script)};
    WindowProbe in{window};

    WindowHarness();

    TProjectGrid &grid() const { return in.grid(); }
    TSmileyPalette &palette() const { return in.palette(); }
    const TfrmMain::Controls &ui() const { return in.ui(); }

    // The centre of view cell (c, r) in the grid control.
    static QPoint centre(int c, int r) { return {c * CellPitch + 8, r * CellPitch + 8}; }
    // A click on img1..img16 (slot 0..15) or on the eraser (16).
    void pick(SmileyIndex slot);
    // Press on one view cell, move to the other and release there.
    void drag(QPoint fromCell, QPoint toCell, Qt::MouseButton button = Qt::LeftButton);
    void click(QPoint cell, Qt::MouseButton button = Qt::LeftButton) { drag(cell, cell, button); }
    // Press on the first view cell, move over the others in turn (jumping, as a fast
    // pointer does) and release on the last.
    void stroke(const std::vector<QPoint> &cells, Qt::MouseButton button = Qt::LeftButton);
    // A key typed while the grid has the focus.
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // The item of the menu bar's menus with text, or null.
    QAction *menuItem(const QString &text) const;
    // A pick of slot and a click on one view cell.
    void stamp(SmileyIndex slot, QPoint cell)
    {
        pick(slot);
        click(cell);
    }
    void tick() { window.TimerTimer(); }
    // The timer still starts and stops as the window wants; held, its timeouts reach nothing.
    void holdTimer(bool hold) { ui().Timer->blockSignals(hold); }

    // The 16 x 16 pixels of view cell (c, r) on the canvas.
    QImage canvasCell(int c, int r) const;
};

// The view cells whose canvas holds expected, and those whose canvas does not.
Cells viewCellsShowing(const WindowHarness &h, const QImage &expected);
Cells viewCellsNotShowing(const WindowHarness &h, const QImage &expected);

// Pictures as the canvas holds them (premultiplied ARGB, 16 x 16).
namespace CanvasCell {
// Nothing drawn since the control last repainted the cell.
QImage clear();
// The eraser's opaque white.
QImage blank();
// picture drawn with its transparent colour left out, over what was there.
QImage masked(const QImage &picture, const QImage &under = clear());
} // namespace CanvasCell

// picture as ARGB with every pixel of its transparent colour fully transparent and
// every other pixel opaque: the transparent colour is white in a two-colour (1-bit)
// picture, else the bottom-left pixel's; only the colour channels count.
QImage transparentBackground(const QImage &picture);

// A picture of size filled with background (its bottom-left pixel) and a face colour
// block in the middle.
QImage testPicture(QSize size, QColor background, QColor face);
