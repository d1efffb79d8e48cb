// TfrmMain: the canvas window, the whole drawing at any zoom, fed to the same tools as the
// grid in grid cells: its drags, its keys and the main window's commands.
#include "Unit1.h"
#include "Unit1_Guard.h"

#include "platform/CellGrid.h"
#include "view/CanvasView.h"
#include "view/CanvasWindow.h"
#include "view/GridView.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

CanvasWindow *TfrmMain::buildCanvas()
{
    canvas_ = new CanvasWindow(editor_.unrecordedGrid(), Palette, this);
    canvas_->restoreSettings();
    canvas_->showStatus(status_);
    CanvasView &view = canvas_->view();
    view.showItems(sets_, looks_);
    connect(&view, &CanvasView::mousePressed, this, &TfrmMain::canvasMouseDown);
    connect(&view, &CanvasView::pointerMoved, this, &TfrmMain::canvasMouseMove);
    connect(&view, &CanvasView::mouseReleased, this, &TfrmMain::canvasMouseUp);
    connect(&view, &CanvasView::dragEnded, this, [this] { dragLost(true); });
    // Every command of the menu and Escape work while the canvas is the active window.
    for (QAction *menu : ui_.MenuBar->actions())
        canvas_->addActions(menu->menu()->actions());
    canvas_->addActions(actions());
    addGridKeys(&view, [this] {
        guard([&] {
            ToolInput in = canvasInput(canvasPointer_, Qt::LeftButton);
            if (!selection_.isEmpty()) {
                in.selection = selection_.rect();
                in.anchor = in.selection.topLeft();
                in.current = in.selection.bottomRight();
            }
            tools_.applyToSelection(in);
        });
    });
    view.setSelection(selection_.rect());
    showViewFrame();
    showLength();
    return canvas_;
}

void TfrmMain::showViewFrame()
{
    if (!canvas_)
        return;
    const ViewOrigin at = view_->origin();
    canvas_->view().setViewFrame(QRect(at.column, at.row, ViewCells, ViewCells) & wholeGrid());
}

// The canvas's drag is its own rectangle, from the press to the pointer; the pointer
// reaches every cell of the drawing.
ToolInput TfrmMain::canvasInput(QPoint cell, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) const
{
    ToolInput in;
    in.cell = cell;
    in.button = button;
    in.modifiers = modifiers;
    const QPoint anchor = tools_.dragging() ? canvasPress_ : cell;
    in.selection = cellsBetween(anchor, cell);
    in.anchor = anchor;
    in.current = cell;
    in.view = wholeGrid();
    in.smiley = Palette.CurrentSmiley();
    return in;
}

void TfrmMain::canvasMouseDown(Qt::MouseButton button, QPoint cell, Qt::KeyboardModifiers modifiers)
{
    guard([&] {
        say(QString());
        canvasPointer_ = cell;
        if (tools_.dragging())
            return;
        canvasPress_ = cell;
        dragFromCanvas_ = true;
        tools_.press(canvasInput(cell, button, modifiers));
        showPreview();
    });
}

void TfrmMain::canvasMouseMove(QPoint cell, Qt::MouseButtons buttons)
{
    guard([&] {
        canvasPointer_ = cell;
        if (!dragFromCanvas_ || !tools_.dragging() || !(buttons & tools_.dragButton()))
            return;
        tools_.move(canvasInput(cell, tools_.dragButton()));
        showPreview();
    });
}

void TfrmMain::canvasMouseUp(Qt::MouseButton button, QPoint cell)
{
    guard([&] {
        tools_.release(canvasInput(cell, button));
        if (!tools_.dragging())
            dragFromCanvas_ = false;
        showPreview();
    });
}
