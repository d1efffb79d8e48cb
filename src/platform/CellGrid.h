// The cell grid control: 25 x 25 cells with its own selection and painting, and a
// canvas above the cells that only the program draws into.
#pragma once

#include "model/SmileyIndex.h"
#include "platform/Canvas.h"

#include <QImage>
#include <QKeySequence>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QTimer>
#include <QWidget>

// A rectangle of the control's cells, inclusive at both ends, Left <= Right, Top <= Bottom.
struct Selection {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

// The silver of the lines between cells, and how opaque the highlight of marked cells is:
// every view of the drawing draws them alike.
constexpr QRgb GridLineRgb = 0xffc0c0c0; // 192, 192, 192
constexpr int MarkAlpha = 110;

class CellGrid : public QWidget {
    Q_OBJECT

public:
    explicit CellGrid(QWidget *parent = nullptr);

    // The selection: the rectangle between its two ends, normalised (Left <= Right,
    // Top <= Bottom, inclusive). Starts as cell (0, 0).
    Selection selection() const;
    // The end that follows the pointer while the left button drags (and that a
    // Shift+click puts down).
    QPoint pointerCell() const { return pointerCell_; }
    // The keys held at the last mouse press.
    Qt::KeyboardModifiers pressModifiers() const { return pressModifiers_; }
    // The end that carries the focus rectangle and that the keys move; a press without
    // Shift puts both ends on the pressed cell.
    QPoint focusCell() const { return focusCell_; }
    // A one-cell selection at cell (both ends).
    void selectCell(QPoint cell);
    // Whether a left-button drag extends the selection from the pressed cell (the
    // default) or only moves a one-cell selection with the pointer.
    void setDragExtends(bool extends) { dragExtends_ = extends; }
    // The drag under way stops following the pointer (Escape); its release is still
    // reported.
    void endDrag();
    // The keys that move the focus end, both ends without Shift and the focus end alone
    // with it: the arrows, Page Up and Down a view's height, Home and End to the view's
    // first and last column.
    static const QList<QKeySequence> &movingKeys();

    // Draws on the canvas (see Canvas::drawPicture; pixel on the control's surface)
    // and schedules the drawn area for repainting.
    void drawPicture(QPoint pixel, const QImage &picture, bool transparent);
    // The same for Canvas::drawKeyed.
    void drawKeyed(QPoint pixel, const QImage &picture, QRgb key);

    // The control repaints every cell itself at once: the canvas is cleared everywhere.
    void repaintAll();

    // The pixels of a rectangle of view cells, each with the grid line after it
    // (17 x 17 per cell), so the cells' areas tile the surface exactly.
    static QRect cellArea(QRect cells);

    // Cells the program marks above everything (the cells a drag would change), in a
    // translucent highlight; an empty region marks nothing.
    void setMarks(const QRegion &cells);
    const QRegion &marks() const { return marks_; }
    // The selection's moving outline (MarchingOutline) on the outer pixels of a rectangle
    // of cells (it may reach past the 25 x 25; an empty rectangle: none). Its dashes move
    // while it is shown.
    void setOutline(QRect cells);
    QRect outline() const { return outline_; }
    bool outlineMoving() const { return march_.isActive(); }
    // A line under one row of cells, in red (-1: none).
    void setRowMark(int row);
    int rowMark() const { return rowMark_; }

    // The cell under a pixel of the surface, also outside the 25 x 25 cells.
    static QPoint cellUnder(QPoint pixel);

    // The canvas as it stands (for tests and benchmarks).
    const QImage &canvas() const { return canvas_.image(); }

signals:
    // The release of any mouse button over the grid, after the selection holds its
    // final rectangle. A double click reports two releases.
    void mouseReleased(Qt::MouseButton button, QPoint cell);
    // A press of any button on cell, after the selection took it (left button).
    void mousePressed(Qt::MouseButton button, QPoint cell);
    // The pointer moved onto another cell (it may lie outside the 25 x 25), with the
    // buttons held.
    void pointerMoved(QPoint cell, Qt::MouseButtons buttons);
    // The pointer left the control.
    void pointerLeft();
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
    void leaveEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QRect selectionCells() const;
    // Moves the selection and repaints the cells whose look changed.
    void setSelection(QPoint pointerCell, QPoint focusCell);
    // The control's own repaint of these cells: clears the canvas there and tells the program.
    void repaintCells(const QRegion &cells);
    void moveByKey(int key, bool extend);
    void followPointer(QPoint pixel);
    void extendTowardPointer();
    void paintCells(QPainter &painter, const QRect &area) const;
    void paintFocusRect(QPainter &painter) const;
    void paintMarks(QPainter &painter, const QRect &area) const;
    // The pixels the outline of cells covers.
    static QRect outlineFrame(QRect cells);
    void updateOutline();
    void march();

    QPoint pointerCell_{0, 0};
    QPoint focusCell_{0, 0};
    Canvas canvas_{QSize(ViewPixels, ViewPixels)};
    QTimer autoScroll_; // extends the selection toward a pointer outside the grid every 60 ms
    QPoint pointer_;      // the last pointer position seen while selecting
    bool selecting_ = false; // the left button went down on the grid and is still held
    bool dragExtends_ = true;
    bool focused_ = false;
    int wheelAngle_ = 0; // wheel rotation not yet turned into whole steps
    QRegion marks_;
    int rowMark_ = -1;
    QRect outline_;
    QTimer march_;        // moves the outline's dashes while it is shown
    int marchPhase_ = 0;
    Qt::KeyboardModifiers pressModifiers_;
    QPoint lastPointerCell_{-1000, -1000};
};
