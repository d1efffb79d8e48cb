// The cell grid control: selection by mouse and keyboard, its own cell painting, and
// the program's canvas above the cells.
#include "platform/CellGrid.h"

#include "platform/MarchingOutline.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

namespace {

constexpr int AutoExtendMs = 60;
constexpr int WheelStep = 120; // one notch of a standard wheel, in eighths of a degree
const QColor LineColor = QColor::fromRgb(GridLineRgb);
const QRect AllCells(0, 0, ViewCells, ViewCells);

int clampCell(int cell) { return std::clamp(cell, 0, ViewCells - 1); }

QPoint clampCell(QPoint cell) { return {clampCell(cell.x()), clampCell(cell.y())}; }

// The cell coordinate under a pixel coordinate; outside the surface, the nearest edge cell.
int cellAt(int pixel) { return clampCell(pixel < 0 ? 0 : pixel / CellPitch); }

bool insideSurface(int pixel) { return pixel >= 0 && pixel < ViewPixels; }

int towardOutside(int pixel) { return pixel < 0 ? -1 : pixel >= ViewPixels ? 1 : 0; }

} // namespace

CellGrid::CellGrid(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(ViewPixels, ViewPixels);
    setFocusPolicy(Qt::StrongFocus);
    // Every pixel is painted by paintEvent, so Qt need not erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The cell under the pointer is reported also while no button is held.
    setMouseTracking(true);
    autoScroll_.setInterval(AutoExtendMs);
    connect(&autoScroll_, &QTimer::timeout, this, &CellGrid::extendTowardPointer);
    march_.setInterval(MarchingOutline::StepMs);
    connect(&march_, &QTimer::timeout, this, &CellGrid::march);
}

Selection CellGrid::selection() const
{
    const QRect cells = selectionCells();
    return {cells.left(), cells.top(), cells.right(), cells.bottom()};
}

// Not QRect::normalized(): it leaves a rectangle one cell wide and reversed empty.
QRect CellGrid::selectionCells() const
{
    return QRect(QPoint(std::min(pointerCell_.x(), focusCell_.x()), std::min(pointerCell_.y(), focusCell_.y())),
                 QPoint(std::max(pointerCell_.x(), focusCell_.x()), std::max(pointerCell_.y(), focusCell_.y())));
}

void CellGrid::selectCell(QPoint cell)
{
    const QPoint clamped = clampCell(cell);
    setSelection(clamped, clamped);
}

QRect CellGrid::cellArea(QRect cells)
{
    return {cells.left() * CellPitch, cells.top() * CellPitch, cells.width() * CellPitch,
            cells.height() * CellPitch};
}

void CellGrid::setSelection(QPoint pointerCell, QPoint focusCell)
{
    const QRegion before(selectionCells());
    const QPoint oldCurrent = focusCell_;
    pointerCell_ = pointerCell;
    focusCell_ = focusCell;
    QRegion changed = before.xored(selectionCells());
    if (focused_ && oldCurrent != focusCell_)
        changed += QRegion(QRect(oldCurrent, QSize(1, 1))) + QRect(focusCell_, QSize(1, 1));
    repaintCells(changed);
}

// The cleared area is the cell's 17 x 17 pitch, its grid line included: the control
// repaints that line with the cell, and a picture wider than a cell may have covered
// it. With whole pitches the cells tile the surface, so nothing the program drew can
// outlive the control's repaint of every cell it touches.
void CellGrid::repaintCells(const QRegion &cells)
{
    for (const QRect &rect : cells)
        if (canvas_.clear(cellArea(rect)))
            update(canvas_.changed());
    for (const QRect &rect : cells)
        emit canvasCleared(rect);
}

void CellGrid::repaintAll() { repaintCells(QRegion(AllCells)); }

// --- The canvas ---

void CellGrid::drawPicture(QPoint pixel, const QImage &picture, bool transparent)
{
    if (canvas_.drawPicture(pixel, picture, transparent))
        update(canvas_.changed());
}

void CellGrid::drawKeyed(QPoint pixel, const QImage &picture, QRgb key)
{
    if (canvas_.drawKeyed(pixel, picture, key))
        update(canvas_.changed());
}

// --- Painting ---

void CellGrid::paintEvent(QPaintEvent *event)
{
    canvas_.shown();
    QPainter painter(this);
    const QRect area = event->rect();
    paintCells(painter, area);
    if (focused_ && cellArea(QRect(focusCell_, QSize(1, 1))).intersects(area))
        paintFocusRect(painter);
    painter.drawImage(area.topLeft(), canvas_.image(), area);
    paintMarks(painter, area);
}

void CellGrid::paintMarks(QPainter &painter, const QRect &area) const
{
    if (!marks_.isEmpty()) {
        QColor mark = palette().color(QPalette::Active, QPalette::Highlight);
        mark.setAlpha(MarkAlpha);
        for (const QRect &cells : marks_)
            painter.fillRect(cellArea(cells) & area, mark);
    }
    if (rowMark_ >= 0)
        painter.fillRect(QRect(0, rowMark_ * CellPitch + CellPixels - 1, ViewPixels, 2) & area, Qt::red);
    if (!outline_.isEmpty())
        MarchingOutline::paint(painter, outlineFrame(outline_), area, marchPhase_);
}

// The outer pixels of the cells, without the grid line after the last ones.
QRect CellGrid::outlineFrame(QRect cells)
{
    return cellArea(cells).adjusted(0, 0, -1, -1);
}

void CellGrid::setOutline(QRect cells)
{
    if (cells == outline_)
        return;
    updateOutline();
    outline_ = cells;
    updateOutline();
    if (!outline_.isEmpty() && isVisible())
        march_.start();
    else
        march_.stop();
}

void CellGrid::updateOutline()
{
    if (outline_.isEmpty())
        return;
    for (int side = 0; side < 4; ++side)
        update(MarchingOutline::edge(outlineFrame(outline_), side) & rect());
}

void CellGrid::march()
{
    marchPhase_ = MarchingOutline::nextPhase(marchPhase_);
    updateOutline();
}

void CellGrid::showEvent(QShowEvent *event)
{
    if (!outline_.isEmpty())
        march_.start();
    QWidget::showEvent(event);
}

void CellGrid::hideEvent(QHideEvent *event)
{
    march_.stop();
    QWidget::hideEvent(event);
}

void CellGrid::setMarks(const QRegion &cells)
{
    const QRegion now = cells & AllCells;
    if (now == marks_)
        return;
    for (const QRect &changed : now.xored(marks_))
        update(cellArea(changed));
    marks_ = now;
}

void CellGrid::setRowMark(int row)
{
    if (row < 0 || row >= ViewCells)
        row = -1;
    if (row == rowMark_)
        return;
    for (const int r : {rowMark_, row})
        if (r >= 0)
            update(cellArea(QRect(0, r, ViewCells, 1)));
    rowMark_ = row;
}

QPoint CellGrid::cellUnder(QPoint pixel)
{
    const auto at = [](int p) { return p < 0 ? (p + 1) / CellPitch - 1 : p / CellPitch; };
    return {at(pixel.x()), at(pixel.y())};
}

void CellGrid::paintCells(QPainter &painter, const QRect &area) const
{
    painter.fillRect(area, palette().color(QPalette::Active, QPalette::Base));
    painter.fillRect(cellArea(selectionCells()) & area,
                     palette().color(QPalette::Active, QPalette::Highlight));
    for (int c = area.left() / CellPitch; c * CellPitch <= area.right(); ++c)
        painter.fillRect(QRect(c * CellPitch + CellPixels, area.top(), 1, area.height()), LineColor);
    for (int r = area.top() / CellPitch; r * CellPitch <= area.bottom(); ++r)
        painter.fillRect(QRect(area.left(), r * CellPitch + CellPixels, area.width(), 1), LineColor);
}

// A dotted rectangle on the cell's border, every other pixel, in the inverse of the
// highlight colour the cell is filled with, as a focus rectangle drawn by inversion looks.
void CellGrid::paintFocusRect(QPainter &painter) const
{
    const QColor fill = palette().color(QPalette::Active, QPalette::Highlight);
    painter.setPen(QColor(255 - fill.red(), 255 - fill.green(), 255 - fill.blue()));
    const QPoint origin = focusCell_ * CellPitch;
    QVector<QPoint> dots;
    for (int i = 0; i < CellPixels; i += 2) {
        dots << origin + QPoint(i, 0) << origin + QPoint(i + 1, CellPixels - 1)
             << origin + QPoint(0, i) << origin + QPoint(CellPixels - 1, i + 1);
    }
    painter.drawPoints(dots.constData(), int(dots.size()));
}

void CellGrid::focusInEvent(QFocusEvent *event)
{
    focused_ = true;
    repaintCells(QRect(focusCell_, QSize(1, 1)));
    QWidget::focusInEvent(event);
}

void CellGrid::focusOutEvent(QFocusEvent *event)
{
    focused_ = false;
    repaintCells(QRect(focusCell_, QSize(1, 1)));
    QWidget::focusOutEvent(event);
}

// --- Mouse and keyboard ---

void CellGrid::mousePressEvent(QMouseEvent *event)
{
    const QPoint pixel = event->position().toPoint();
    const QPoint cell(cellAt(pixel.x()), cellAt(pixel.y()));
    if (event->button() == Qt::LeftButton) {
        selecting_ = true;
        pointer_ = pixel;
        if (event->modifiers() & Qt::ShiftModifier && dragExtends_)
            setSelection(cell, focusCell_);
        else
            setSelection(cell, cell);
    }
    lastPointerCell_ = cellUnder(pixel);
    pressModifiers_ = event->modifiers();
    emit mousePressed(event->button(), cell);
}

void CellGrid::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pixel = event->position().toPoint();
    if (selecting_)
        followPointer(pixel);
    const QPoint cell = cellUnder(pixel);
    if (cell != lastPointerCell_) {
        lastPointerCell_ = cell;
        emit pointerMoved(cell, event->buttons());
    }
}

void CellGrid::leaveEvent(QEvent *event)
{
    lastPointerCell_ = QPoint(-1000, -1000);
    emit pointerLeft();
    QWidget::leaveEvent(event);
}

void CellGrid::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && selecting_) {
        followPointer(event->position().toPoint());
        selecting_ = false;
        autoScroll_.stop();
    }
    const QPoint pixel = event->position().toPoint();
    emit mouseReleased(event->button(), QPoint(cellAt(pixel.x()), cellAt(pixel.y())));
}

// A double click arrives as a second press: the release that follows is reported again,
// so the program sees two releases.
void CellGrid::mouseDoubleClickEvent(QMouseEvent *event) { mousePressEvent(event); }

// Inside the grid the pointer end follows the pointer's cell; along an axis where the
// pointer is outside, it moves one cell per timer tick instead.
void CellGrid::endDrag()
{
    selecting_ = false;
    autoScroll_.stop();
}

void CellGrid::followPointer(QPoint pixel)
{
    pointer_ = pixel;
    const QPoint cell(insideSurface(pixel.x()) ? cellAt(pixel.x()) : pointerCell_.x(),
                      insideSurface(pixel.y()) ? cellAt(pixel.y()) : pointerCell_.y());
    setSelection(cell, dragExtends_ ? focusCell_ : cell);
    if (insideSurface(pixel.x()) && insideSurface(pixel.y()))
        autoScroll_.stop();
    else if (!autoScroll_.isActive())
        autoScroll_.start();
}

void CellGrid::extendTowardPointer()
{
    const QPoint step(towardOutside(pointer_.x()), towardOutside(pointer_.y()));
    const QPoint cell = clampCell(pointerCell_ + step);
    setSelection(cell, dragExtends_ ? focusCell_ : cell);
}

void CellGrid::wheelEvent(QWheelEvent *event)
{
    wheelAngle_ += event->angleDelta().y();
    const int steps = wheelAngle_ / WheelStep;
    wheelAngle_ -= steps * WheelStep;
    if (steps != 0)
        selectCell(focusCell_ - QPoint(0, steps));
    event->accept();
}

void CellGrid::keyPressEvent(QKeyEvent *event)
{
    if (movingKeys().contains(QKeySequence(event->key()))) {
        moveByKey(event->key(), event->modifiers() & Qt::ShiftModifier);
        event->accept();
    } else {
        QWidget::keyPressEvent(event);
    }
}

const QList<QKeySequence> &CellGrid::movingKeys()
{
    static const QList<QKeySequence> keys = {Qt::Key_Left,   Qt::Key_Right,    Qt::Key_Up,   Qt::Key_Down,
                                             Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
    return keys;
}

// Without Shift both ends move (a one-cell selection); with Shift the pointer end stays.
void CellGrid::moveByKey(int key, bool extend)
{
    QPoint to = focusCell_;
    switch (key) {
    case Qt::Key_Left: to.rx() -= 1; break;
    case Qt::Key_Right: to.rx() += 1; break;
    case Qt::Key_Up: to.ry() -= 1; break;
    case Qt::Key_Down: to.ry() += 1; break;
    case Qt::Key_PageUp: to.ry() -= ViewCells; break;
    case Qt::Key_PageDown: to.ry() += ViewCells; break;
    case Qt::Key_Home: to.rx() = 0; break;
    case Qt::Key_End: to.rx() = ViewCells - 1; break;
    }
    to = clampCell(to);
    setSelection(extend ? pointerCell_ : to, to);
}
