// The cell grid control: 25 x 25 cells with its own selection and painting, and a
// canvas above the cells that only the program draws into.
#pragma once

#include "model/ProjectGrid.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QTimer>
#include <QWidget>

class CellGrid : public QWidget {
    Q_OBJECT

public:
    explicit CellGrid(QWidget *parent = nullptr);

    // The selection: the rectangle between the anchor cell and the current cell,
    // normalised (Left <= Right, Top <= Bottom, inclusive). Starts as cell (0, 0).
    Selection selection() const;
    QPoint anchorCell() const { return anchor_; }
    QPoint currentCell() const { return current_; }
    // A one-cell selection at cell (both anchor and current).
    void selectCell(QPoint cell);

    // The canvas. Draws picture with its top-left corner at pixel of the control's
    // surface, clipped to it. With transparent set, every pixel of the picture's
    // bottom-left pixel's colour is left out (see maskedPicture: pass a picture that
    // has been through it); otherwise the picture is drawn opaque. Only the drawn
    // area is scheduled for repainting (several draws before the next paint: their
    // bounding rectangle). A draw that falls wholly outside the surface, or of a null
    // picture, does nothing at all.
    void drawPicture(QPoint pixel, const QImage &picture, bool transparent);
    // The picture prepared for transparent drawing: ARGB with the background
    // (bottom-left pixel's colour) fully transparent. A null picture stays null.
    static QImage maskedPicture(const QImage &picture);

    // The control repaints every cell itself at once: the canvas is cleared everywhere.
    void repaintAll();

    // The pixels of a rectangle of view cells, each with the grid line after it
    // (17 x 17 per cell), so the cells' areas tile the surface exactly.
    static QRect cellArea(QRect cells);

    // The canvas as it stands (for tests and benchmarks).
    const QImage &canvas() const { return canvas_; }

signals:
    // The release of any mouse button over the grid, after the selection holds its
    // final rectangle. A double click reports two releases.
    void mouseReleased(Qt::MouseButton button);
    // The control repainted these view cells itself, clearing the canvas there; what
    // the program drew in them is gone. One change may report several rectangles.
    void canvasCleared(QRect cells);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QRect selectionCells() const;
    // Moves the selection and repaints the cells whose look changed.
    void setSelection(QPoint anchor, QPoint current);
    // The control's own repaint of these cells: clears the canvas there and tells the program.
    void repaintCells(const QRegion &cells);
    void moveByKey(int key, bool extend);
    void followPointer(QPoint pixel);
    void extendTowardPointer();
    void copyPixels(const QRect &target, const QImage &picture, QPoint from, bool transparent);
    void paintPixels(const QRect &target, const QImage &picture, QPoint from, bool transparent);
    void scheduleRepaint(const QRect &area);
    void paintCells(QPainter &painter, const QRect &area) const;
    void paintFocusRect(QPainter &painter) const;

    QPoint anchor_{0, 0};
    QPoint current_{0, 0};
    QImage canvas_;
    QTimer autoScroll_; // extends the selection toward a pointer outside the grid every 60 ms
    QRect pending_;       // covers every area scheduled for repainting since the last paint
    QPoint pointer_;      // the last pointer position seen while selecting
    bool selecting_ = false; // the left button went down on the grid and is still held
    bool focused_ = false;
    int wheelAngle_ = 0; // wheel rotation not yet turned into whole steps
};
