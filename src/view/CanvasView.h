// CanvasView: the whole drawing in a scroll area at any zoom, one more listener of the
// drawing and the palette. It paints only the cells a change touches, reports the
// pointer in grid cells for the tools, and shows what the tools and the main window set
// on it (marked cells, the selection, the main view's frame, a marked row). Nothing
// runs while nothing changes: the only timer is the auto-scroll of a drag outside.
#pragma once

#include "model/ModelListener.h"
#include "model/ProjectGrid.h"
#include "model/SmileyPalette.h"
#include "view/CanvasGeometry.h"
#include "view/CanvasPixels.h"

#include <QAbstractScrollArea>
#include <QRegion>
#include <QTimer>

#include <vector>

class CanvasView : public QAbstractScrollArea, private ModelListener {
    Q_OBJECT

public:
    // Listens to grid and palette until destroyed; both must outlive it. Starts fitted
    // to its window.
    CanvasView(TProjectGrid &grid, TSmileyPalette &palette, QWidget *parent = nullptr);
    ~CanvasView() override;

    // Cells holding items of library's sets are drawn with looks from now on; both must
    // outlive the view.
    void showItems(SetLibrary &library, const CellLooks &looks);

    const CanvasGeometry &cellGeometry() const { return geometry_; }
    int cellSide() const { return geometry_.cellSide(); }
    int zoomPercent() const { return geometry_.zoomPercent(); }
    // Whether the zoom follows the window's size ("По размеру окна"), until another zoom
    // is chosen.
    bool fitsWindow() const { return fit_; }

    // Zooms about the viewport's middle: to a step in percent (another value takes the
    // nearest step), to the next step up or down, or to the window's size.
    void setZoomPercent(int percent);
    void zoomIn();
    void zoomOut();
    void fitToWindow();
    // Cells of side pixels, keeping the drawing's point under pixel (viewport
    // coordinates) under it as far as the scroll range allows.
    void zoomAbout(int side, QPointF pixel);

    // Where the content's pixel (0, 0) lies in the viewport: centred while the content is
    // smaller than the viewport, else moved by the scroll bars.
    QPoint contentOrigin() const;
    // The grid cell under a viewport pixel, not clamped (see CanvasGeometry::cellAt).
    QPoint cellAt(QPoint pixel) const { return geometry_.cellAt(pixel - contentOrigin()); }
    // The viewport pixels of a rectangle of grid cells, each with its line.
    QRect viewportRectOf(QRect cells) const { return geometry_.cellsArea(cells).translated(contentOrigin()); }
    // Whether a drag with the left or right button is on, and whether its auto-scroll runs.
    bool dragging() const { return dragButton_ != Qt::NoButton; }
    bool autoScrolling() const { return autoScroll_.isActive(); }

    // Grid cells highlighted (a tool's preview); those outside the grid are not shown.
    void markCells(const std::vector<QPoint> &cells);
    // The drawing's selection as a dashed outline (an empty rectangle: none); the part
    // within the grid shows.
    void setSelection(QRect gridCells);
    // The main window's view outlined in red (an empty rectangle: none).
    void setViewFrame(QRect gridCells);
    // A line under one grid row, as the main view marks the row past the text's limit
    // (-1 or a row outside the grid: none).
    void markRow(int row);

signals:
    // Cells are grid cells. A press and a release always name a cell of the grid (the
    // pointer's, clamped to 0..99). A move names the cell under the pointer: clamped to
    // the grid while a left or right drag is on (also outside the viewport, as the drag
    // scrolls it), else as it is, outside 0..99 past the drawing's edge. A move is
    // reported only when the cell changes. The middle button pans and is not reported.
    void mousePressed(Qt::MouseButton button, QPoint cell, Qt::KeyboardModifiers modifiers);
    void pointerMoved(QPoint cell, Qt::MouseButtons buttons);
    void mouseReleased(Qt::MouseButton button, QPoint cell);
    // The pointer left the viewport with no drag on.
    void pointerLeft();
    // The zoom in percent (rounded for a fitted zoom between the steps).
    void zoomChanged(int percent);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void cellsChanged(const CellsChange &change) override;
    void cellsReplaced() override;
    void pictureChanged(int i) override;
    void setsChanged() override;
    void picturesArrived() override { setsChanged(); }

    void setSide(int side, QPointF pixel);
    void updateScrollBars();
    // Repaints the viewport pixels of grid cells (clipped to the grid and the viewport).
    void updateCells(QRect cells);
    void updateCells(const QRegion &cells);
    void moveOutline(QRect &outline, QRect gridCells);
    void paintDrawing(QPainter &painter, QRect area);
    // What is set from outside, over the pixels of exposed (content coordinates).
    void paintOverlays(QPainter &painter, QRect exposed);
    static void paintOutline(QPainter &painter, QRect outer, QRect exposed, const QColor &dash, const QColor &gap);
    void reportPointer(QPoint pixel, Qt::MouseButtons buttons);
    void scrollTowardPointer();
    void scrollBy(QPoint pixels);

    TProjectGrid &grid_;
    TSmileyPalette &palette_;
    SetLibrary *library_ = nullptr;
    CanvasGeometry geometry_;
    bool fit_ = true;
    bool zooming_ = false;         // the scroll bars move with a zoom that repaints all
    CanvasTiles tiles_;

    QRegion marks_; // grid cells
    QRect selection_;
    QRect viewFrame_;
    int markedRow_ = -1;

    Qt::MouseButton dragButton_ = Qt::NoButton; // the left or right button of a drag
    QPoint pointer_;                            // the last pointer position of a drag
    QTimer autoScroll_{this};                   // runs only while a drag is outside
    bool panning_ = false;
    QPoint panFrom_;
    QPoint panScroll_;
    QPoint lastCell_{-1000, -1000}; // the cell last reported, none after a leave
    int wheelZoom_ = 0;             // wheel rotation with Ctrl not yet a whole step
};
