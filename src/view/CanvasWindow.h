// The canvas window "Холст": the whole drawing in a CanvasView; in the status bar the
// work's fields the main window shows too (the message and the warning, the smiley, the
// tool, the drag's size or way), the cell under the pointer and the zoom; the zoom's
// actions; its place and zoom kept in the user's settings.
#pragma once

#include "model/ProjectGrid.h"
#include "model/SmileyPalette.h"

#include <QKeySequence>
#include <QList>
#include <QMainWindow>

#include <vector>

class CanvasView;
class QAction;
class QLabel;
class StatusFields;

class CanvasWindow : public QMainWindow {
    Q_OBJECT

public:
    // A top-level window (also with a parent, which only ties its life and its place on
    // the task bar to the parent's). grid and palette must outlive it.
    CanvasWindow(TProjectGrid &grid, TSmileyPalette &palette, QWidget *parent = nullptr);

    // The zoom's commands: what the window's actions are made from, and what the keys'
    // help lists before the window is ever opened.
    struct ZoomCommand {
        const char *name; // the action's object name
        QString text;
        QList<QKeySequence> keys;
        void (CanvasView::*slot)();
    };
    static const std::vector<ZoomCommand> &zoomCommands();

    CanvasView &view() const { return *view_; }
    // The status bar shows fields from now on; they must outlive the window.
    void showStatus(StatusFields &fields);
    // "По размеру окна" (Ctrl+0), "Крупнее" (Ctrl++, Ctrl+=) and "Мельче" (Ctrl+-).
    QAction *fitAction() const { return fit_; }
    QAction *zoomInAction() const { return zoomIn_; }
    QAction *zoomOutAction() const { return zoomOut_; }

    // Further actions whose shortcuts work while this window is active (the main
    // window's menu actions): QWidget::addActions does it, as an action's window
    // shortcut fires in the window of every widget it was added to.
    using QWidget::addActions;

    // The window's place and size ("canvas/geometry") and its zoom ("canvas/zoom": a
    // step in percent, 0 for fitted to the window) in the application's QSettings.
    void saveSettings() const;
    // Takes both back; a missing or unknown zoom fits the window.
    void restoreSettings();

protected:
    // A drag on the canvas ends when the window loses the pointer: a dialog opens over
    // the program, the window is hidden or closed, or it is no longer the active one.
    bool event(QEvent *event) override;

private:
    void showZoom(int percent);

    CanvasView *view_;
    QLabel *zoom_;
    QLabel *cell_;
    QAction *fit_;
    QAction *zoomIn_;
    QAction *zoomOut_;
};
