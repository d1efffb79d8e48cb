// TfrmMain: the pointer, the tools, the selection and the clipboard.
#include "Unit1.h"
#include "Unit1_Guard.h"

#include "edit/BlockEdits.h"
#include "edit/FillEmpty.h"
#include "platform/CellGrid.h"
#include "view/PaletteView.h"
#include "text/AnsiText.h"
#include "text/LengthTexts.h"
#include "view/CanvasView.h"
#include "view/CanvasWindow.h"
#include "view/GridView.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>

// ---- The grid view and the tools ----

ToolInput TfrmMain::toolInput(QPoint viewCell, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) const
{
    // The pointer's view cell becomes a grid cell through the view's origin, while the selection,
    // its anchor and its current corner come from the grid control's own selection; the view
    // rectangle is the visible square at the current origin.
    ToolInput in;
    in.cell = view_->gridCell(viewCell);
    in.button = button;
    in.modifiers = modifiers;
    in.selection = view_->selection();
    in.anchor = view_->selectionAnchor();
    in.current = view_->selectionCurrent();
    const ViewOrigin at = view_->origin();
    in.view = QRect(at.column, at.row, ViewCells, ViewCells);
    in.smiley = Palette.CurrentSmiley();
    return in;
}

void TfrmMain::showPreview()
{
    // The same preview goes to both views, but the grid control gets none while its own selection
    // already draws the rectangle of a drag begun on it; the canvas always gets the cells and the
    // value they would take.
    const std::vector<QPoint> preview = tools_.preview();
    // The grid control's own selection shows the rectangle a drag there makes.
    const bool ownSelection = tools_.dragsViewSelection() && !dragFromCanvas_;
    view_->markCells(ownSelection ? std::vector<QPoint>() : preview);
    if (canvas_)
        canvas_->view().markCells(preview, tools_.previewValue());
    // A move's offset wins over a shape's size, so a 3 by 2 rectangle shows "3 × 2" only when the
    // tool reports no offset; with neither, the field is cleared.
    const std::optional<QPoint> offset = tools_.dragOffset();
    const std::optional<QSize> size = tools_.dragSize();
    status_.set(StatusFields::Size, offset ? LengthTexts::moved(offset->x(), offset->y())
                                    : size ? QStringLiteral("%1 × %2").arg(size->width()).arg(size->height())
                                           : QString());
}

void TfrmMain::StringGridMouseDown(Qt::MouseButton button, QPoint cell)
{
    guard([&] {
        // A press clears the last command's message, and only a press with no drag under way
        // forgets that the drag came from the canvas, so a canvas drag keeps its flag.
        say(QString());
        if (!tools_.dragging())
            dragFromCanvas_ = false;
        // The control is told whether a drag extends its selection before the tool sees the press,
        // so the control's rectangle and the tool's input agree from the first cell.
        ui_.StringGrid->setDragExtends(tools_.dragsViewSelection());
        tools_.press(toolInput(cell, button, ui_.StringGrid->pressModifiers()));
        showPreview();
    });
}

void TfrmMain::StringGridMouseMove(QPoint cell, Qt::MouseButtons buttons)
{
    guard([&] {
        const QPoint at = view_->gridCell(cell);
        // The cell label is filled only while the pointer's view cell lies inside the view and its
        // grid cell inside the grid; anywhere else it is blanked.
        ui_.lblCell->setText(QRect(0, 0, ViewCells, ViewCells).contains(cell) && inGrid(at)
                                 ? QStringLiteral("%1, %2").arg(at.x()).arg(at.y())
                                 : QString());
        // A move counts only during a drag and while the button that began it is still held; a
        // button released outside the window leaves later moves ignored.
        if (!tools_.dragging() || !(buttons & tools_.dragButton()))
            return;
        tools_.move(toolInput(cell, tools_.dragButton()));
        showPreview();
    });
}

// The release of any button: with the rectangle, a stamp of the selection (a right click
// stamps it again); the other tools finish what their press began.
void TfrmMain::StringGridMouseUp(Qt::MouseButton button, QPoint cell)
{
    guard([&] {
        // Every release reaches the tool, even with no drag under way; the tool decides whether it
        // finishes anything.
        tools_.release(toolInput(cell, button));
        showPreview();
    });
}

void TfrmMain::escapeClick()
{
    guard([&] {
        // Escape first cancels a drag and ends the control's drag with it; only when there was no
        // drag does it drop the drawing's selection.
        if (tools_.cancelDrag()) {
            ui_.StringGrid->endDrag();
            showPreview();
        } else {
            selection_.clear();
        }
    });
}

void TfrmMain::dragLost(bool fromCanvas)
{
    guard([&] {
        // The grid control's drag always ends when the main window loses the pointer, but the
        // tool's drag is interrupted only when it belongs to the window that lost it, so a canvas
        // drag survives the main window's deactivation.
        if (!fromCanvas)
            ui_.StringGrid->endDrag();
        if (tools_.dragging() && dragFromCanvas_ == fromCanvas) {
            tools_.interruptDrag();
            dragFromCanvas_ = false;
            showPreview();
        }
    });
}

bool TfrmMain::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::WindowBlocked:
    case QEvent::WindowDeactivate:
    case QEvent::Hide:
        // Events can arrive before the controls are built, when there is no grid to end a drag on.
        if (ui_.StringGrid)
            dragLost(false);
        break;
    default: break;
    }
    return QWidget::event(event);
}

void TfrmMain::applyToolClick()
{
    // Space applies the tool at the grid control's focus cell as if with the left button.
    guard([&] { tools_.applyToSelection(toolInput(ui_.StringGrid->focusCell(), Qt::LeftButton)); });
}

void TfrmMain::toolClick(int i)
{
    guard([&] {
        // Any drag under way is cancelled before the new tool is chosen, so the old tool's drag
        // cannot be finished by the new one.
        if (tools_.cancelDrag())
            ui_.StringGrid->endDrag();
        tools_.choose(i);
        ui_.StringGrid->setDragExtends(tools_.dragsViewSelection());
        ui_.actTools[size_t(i)]->setChecked(true);
        status_.set(StatusFields::Tool, tools_.currentName());
        showPreview();
    });
}

QRect TfrmMain::commandCells() const
{
    if (tools_.currentId() == ToolId::Rectangle || selection_.isEmpty())
        return view_->selection(); // as a stamp takes it: past the grid's edge too
    return selection_.rect();
}

void TfrmMain::applyBlockEdit(const BlockEdit &edit)
{
    // Only a command that acted on the drawing's own selection is written as a block that moves
    // the selection along with its cells; any other cells are written plainly.
    if (commandCells() == selection_.rect() && !selection_.isEmpty())
        editor_.writeBlock(edit.writes, selection_, edit.landed);
    else
        editor_.writeCells(edit.writes);
}

void TfrmMain::selectAllClick()
{
    guard([&] {
        // The selection tool is chosen first, so the whole-grid selection is shown with the tool
        // that owns it.
        toolClick(toolIndex(ToolId::Selection));
        selection_.select(wholeGrid());
    });
}

void TfrmMain::deleteClick()
{
    guard([&] { editor_.StampSelection(commandCells(), EmptyCell); });
}

void TfrmMain::mirrorClick(Qt::Orientation orientation)
{
    guard([&] { applyBlockEdit(mirroredBlock(editor_.grid(), commandCells(), orientation)); });
}

void TfrmMain::turnClick()
{
    guard([&] { applyBlockEdit(turnedBlock(editor_.grid(), commandCells())); });
}

void TfrmMain::fillEmptyClick()
{
    guard([&] { editor_.writeCells(emptyCellsFilled(editor_.grid(), Palette.CurrentSmiley())); });
}

void TfrmMain::say(const QString &message)
{
    status_.set(StatusFields::Message, message);
}

// The sixteen slots of the current set, then the eraser, round and round.
void TfrmMain::stepSmiley(int step)
{
    guard([&] {
        const SmileyIndex current = Palette.CurrentSmiley();
        // The eraser takes position SmileyCount after the slots, so there are SmileyCount + 1
        // positions; from the eraser a step of 1 gives (SmileyCount + 1 + SmileyCount + 1) mod
        // (SmileyCount + 1) = 0, the first slot, and from slot 0 a step of -1 gives SmileyCount,
        // the eraser; adding SmileyCount + 1 keeps the sum non-negative.
        const int at = current == EmptyCell ? SmileyCount : paletteView_->slotOf(current);
        // A smiley in no slot steps from the eraser's place.
        const int from = at < 0 ? SmileyCount : at;
        const int to = (from + step + SmileyCount + 1) % (SmileyCount + 1);
        SelectSmiley(to == SmileyCount ? EmptyCell : paletteView_->valueOf(to));
    });
}

void TfrmMain::TimerTimer()
{
    guard([&] { view_->tick(); });
}

void TfrmMain::sbVerChange()
{
    guard([&] {
        // A scroll moves the view's origin, so the view is blanked and redrawn, the selection is
        // shown again in the new view cells, and the canvas's frame follows.
        view_->BlankView();
        showSelection();
        showViewFrame();
    });
}

void TfrmMain::sbHorChange()
{
    guard([&] {
        view_->BlankView();
        showSelection();
        showViewFrame();
    });
}

void TfrmMain::loadCells(const TProjectGrid::Cells &cells)
{
    editor_.load(cells);
}

void TfrmMain::cmdNewClick()
{
    guard([&] {
        const DrawingSession::NewDrawing made = session_.newDrawing();
        // Kept means the drawing stayed; any other answer ends with the eraser as the current
        // smiley.
        if (made == DrawingSession::NewDrawing::Kept)
            return;
        // An empty drawing stays as it is: no step, but the view is refreshed.
        if (made == DrawingSession::NewDrawing::AlreadyEmpty)
            view_->refresh();
        SelectSmiley(EmptyCell);
    });
}

void TfrmMain::undoClick()
{
    guard([&] { editor_.undo(); });
}

void TfrmMain::redoClick()
{
    guard([&] { editor_.redo(); });
}

// ---- The clipboard ----

// The selected grid cells, as the smile source of exactly that rectangle for any other
// program, and as the exact cells for a paste here.
void TfrmMain::copyClick()
{
    guard([&] {
        // The clipboard takes ownership of the released mime data.
        CopiedCells copied = copyOfCells(editor_.grid(), postCodes(), commandCells());
        QGuiApplication::clipboard()->setMimeData(copied.data.release());
        say(copied.message);
    });
}

void TfrmMain::cutClick()
{
    guard([&] {
        // The cells are taken before the copy; then they are erased in one step.
        const QRect cells = commandCells();
        copyClick();
        editor_.StampSelection(cells, EmptyCell);
    });
}

// What the clipboard holds lands with its top-left on the selection's, clipped at the
// grid's edges, as one step.
void TfrmMain::pasteClick()
{
    guard([&] {
        const auto pasted = pasteOf(QGuiApplication::clipboard()->mimeData(), pasteCodes(), commandCells().topLeft());
        // An empty result means the clipboard holds nothing to paste; a result with an error is
        // shown in a box and writes no cells.
        if (!pasted)
            return;
        if (!pasted->error.isEmpty()) {
            prompts_->showError(this, pasted->error);
            return;
        }
        editor_.writeCells(pasted->writes);
        say(pasted->message);
    });
}

void TfrmMain::copyPartClick()
{
    guard([&] {
        // With no limit the whole text goes to the clipboard; with a limit the part counter hands
        // out the next part, and its message replaces the status line only when it has one.
        if (limit_ <= 0) {
            cmdBufferClick();
            return;
        }
        const PartCounter::Part part = parts_.next(editor_.grid(), postCodes(), limit_);
        QGuiApplication::clipboard()->setText(part.text);
        if (!part.message.isEmpty())
            say(part.message);
    });
}

