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
#include <QScrollBar>
#include <QRegion>
#include <QTimer>

#include <optional>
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
    // nearest step), to the next step up or down, or to the window's size; a drawing
    // smaller than the window then lies in its middle.
    void setZoomPercent(int percent);
    void zoomIn();
    void zoomOut();
    void fitToWindow();
    // Cells of side pixels, keeping the drawing's point under pixel (viewport
    // coordinates) under it (Ctrl+wheel): where that puts part of the drawing outside
    // the scroll bars' usual range, their range grows to hold it until a scroll brings
    // the drawing back.
    void zoomAbout(int side, QPointF pixel);

    // Where the content's pixel (0, 0) lies in the viewport: where the last zoom put it,
    // moved by the scroll bars. A drawing smaller than the viewport lies in its middle
    // after a zoom about the middle, else where the zoom kept its point (within the
    // viewport as far as it can, the scroll bars' range grown for the rest).
    QPoint contentOrigin() const;
    // The grid cell under a viewport pixel, not clamped (see CanvasGeometry::cellAt).
    QPoint cellAt(QPoint pixel) const { return geometry_.cellAt(pixel - contentOrigin()); }
    // The viewport pixels of a rectangle of grid cells, each with its line.
    QRect viewportRectOf(QRect cells) const { return geometry_.cellsArea(cells).translated(contentOrigin()); }
    // Whether a drag with the left or right button is on, and whether its auto-scroll runs.
    bool dragging() const { return dragButton_ != Qt::NoButton; }
    bool autoScrolling() const { return autoScroll_.isActive(); }
    // The drag under way, a pan too, ends without its release: the window lost the
    // pointer (a dialog opened, the window was hidden or closed, the application was
    // left). A left or right drag says so by dragEnded; a later release is still reported.
    void endDrag();

    // A tool's preview: grid cells shown as value will make them, lighter (a smiley's
    // picture or mean colour paled, an emptied cell white), or without a value
    // highlighted. Cells outside the grid are not shown.
    void markCells(const std::vector<QPoint> &cells, std::optional<SmileyIndex> value = std::nullopt);
    // The drawing's selection as its moving outline (MarchingOutline; an empty
    // rectangle: none); the part within the grid shows. Its dashes move while shown.
    void setSelection(QRect gridCells);
    bool selectionMoving() const { return march_.isActive(); }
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
    // A left or right drag ended without its release (endDrag).
    void dragEnded();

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
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void cellsChanged(const CellsChange &change) override;
    void cellsReplaced() override;
    void pictureChanged(int i) override;
    void setsChanged() override;
    void picturesArrived() override { setsChanged(); }

    // keepPoint: the point under pixel stays also where the drawing is smaller than the
    // window; else it lies in the middle there.
    void setSide(int side, QPointF pixel, bool keepPoint);
    // The content placed so that the point inCells (in cells) lies under pixel.
    void place(QPointF pixel, QPointF inCells, bool keepPoint);
    void updateScrollBars();
    void trimScrollRange(QScrollBar *bar, int content, int room);
    // Where the content lies before the scroll bars move it: 0, or within the free room
    // of an axis where the content is smaller than the viewport.
    QPoint contentBase() const;
    // Repaints the viewport pixels of grid cells (clipped to the grid and the viewport).
    void updateCells(QRect cells);
    void updateCells(const QRegion &cells);
    void moveOutline(QRect &outline, QRect gridCells);
    QRect selectionFrame() const;
    void march();
    void paintDrawing(QPainter &painter, QRect area);
    // What is set from outside, over the pixels of exposed (content coordinates).
    void paintOverlays(QPainter &painter, QRect exposed);
    static void paintFrame(QPainter &painter, QRect outer, QRect exposed);
    void paintPreview(QPainter &painter, QRect cells);
    void reportPointer(QPoint pixel, Qt::MouseButtons buttons);
    void scrollTowardPointer();
    void scrollBy(QPoint pixels);

    TProjectGrid &grid_;
    TSmileyPalette &palette_;
    SetLibrary *library_ = nullptr;
    CanvasGeometry geometry_;
    bool fit_ = true;
    bool zooming_ = false;         // the scroll bars move with a zoom that repaints all
    std::optional<QPoint> inset_;  // where a zoom that kept its point put the content; none: in the middle
    struct Anchor {
        QPointF pixel, inCells;
        bool keepPoint;
    };
    std::optional<Anchor> anchor_; // the point of a zoom, until the scroll bars have come or gone
    CanvasTiles tiles_;

    QRegion marks_; // grid cells
    std::optional<SmileyIndex> markValue_;
    QImage paleTile_; // markValue_'s picture paled at the current side, made when first needed
    QRect selection_;
    QTimer march_{this}; // moves the selection's dashes while it is shown
    int marchPhase_ = 0;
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
