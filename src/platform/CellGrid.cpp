// The cell grid control: selection by mouse and keyboard, its own cell painting, and
// the program's canvas above the cells.
#include "platform/CellGrid.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cstring>

namespace {

constexpr int AutoExtendMs = 60;
constexpr int WheelStep = 120; // one notch of a standard wheel, in eighths of a degree
const QColor LineColor(192, 192, 192);
const QRect AllCells(0, 0, ViewCells, ViewCells);

int clampCell(int cell) { return std::clamp(cell, 0, ViewCells - 1); }

QPoint clampCell(QPoint cell) { return {clampCell(cell.x()), clampCell(cell.y())}; }

// The cell coordinate under a pixel coordinate; outside the surface, the nearest edge cell.
int cellAt(int pixel) { return clampCell(pixel < 0 ? 0 : pixel / CellPitch); }

bool insideSurface(int pixel) { return pixel >= 0 && pixel < ViewPixels; }

int towardOutside(int pixel) { return pixel < 0 ? -1 : pixel >= ViewPixels ? 1 : 0; }

// Premultiplied source-over, dst = src + dst * (255 - alpha) / 255, with two 8-bit
// channels per multiply.
QRgb scaled(QRgb pixel, uint factor)
{
    uint redBlue = (pixel & 0xff00ff) * factor;
    redBlue = ((redBlue + ((redBlue >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    uint alphaGreen = ((pixel >> 8) & 0xff00ff) * factor;
    alphaGreen = (alphaGreen + ((alphaGreen >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return alphaGreen | redBlue;
}

// A masked picture has only fully opaque and fully transparent pixels, in runs the
// branches predict well (measured three times faster than blending every pixel).
void blendRow(QRgb *dst, const QRgb *src, int count)
{
    for (int i = 0; i < count; ++i) {
        const QRgb pixel = src[i];
        const uint alpha = qAlpha(pixel);
        if (alpha == 255)
            dst[i] = pixel;
        else if (alpha != 0)
            dst[i] = pixel + scaled(dst[i], 255 - alpha);
    }
}

} // namespace

CellGrid::CellGrid(QWidget *parent)
    : QWidget(parent), canvas_(ViewPixels, ViewPixels, QImage::Format_ARGB32_Premultiplied)
{
    canvas_.fill(Qt::transparent);
    setFixedSize(ViewPixels, ViewPixels);
    setFocusPolicy(Qt::StrongFocus);
    // Every pixel is painted by paintEvent, so Qt need not erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    autoScroll_.setInterval(AutoExtendMs);
    connect(&autoScroll_, &QTimer::timeout, this, &CellGrid::extendTowardPointer);
}

Selection CellGrid::selection() const
{
    const QRect cells = selectionCells();
    return {cells.left(), cells.top(), cells.right(), cells.bottom()};
}

// Not QRect::normalized(): it leaves a rectangle one cell wide and reversed empty.
QRect CellGrid::selectionCells() const
{
    return QRect(QPoint(std::min(anchor_.x(), current_.x()), std::min(anchor_.y(), current_.y())),
                 QPoint(std::max(anchor_.x(), current_.x()), std::max(anchor_.y(), current_.y())));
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

void CellGrid::setSelection(QPoint anchor, QPoint current)
{
    const QRegion before(selectionCells());
    const QPoint oldCurrent = current_;
    anchor_ = anchor;
    current_ = current;
    QRegion changed = before.xored(selectionCells());
    if (focused_ && oldCurrent != current_)
        changed += QRegion(QRect(oldCurrent, QSize(1, 1))) + QRect(current_, QSize(1, 1));
    repaintCells(changed);
}

// The cleared area is the cell's 17 x 17 pitch, its grid line included: the control
// repaints that line with the cell, and a picture wider than a cell may have covered
// it. With whole pitches the cells tile the surface, so nothing the program drew can
// outlive the control's repaint of every cell it touches.
void CellGrid::repaintCells(const QRegion &cells)
{
    for (const QRect &rect : cells) {
        const QRect area = cellArea(rect);
        for (int y = area.top(); y <= area.bottom(); ++y)
            std::memset(canvas_.scanLine(y) + area.left() * 4, 0, area.width() * 4);
        scheduleRepaint(area);
    }
    for (const QRect &rect : cells)
        emit canvasCleared(rect);
}

void CellGrid::repaintAll() { repaintCells(QRegion(AllCells)); }

// --- The canvas ---

QImage CellGrid::maskedPicture(const QImage &picture)
{
    if (picture.isNull())
        return {};
    QImage masked = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb background = masked.pixel(0, masked.height() - 1);
    for (int y = 0; y < masked.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(masked.scanLine(y));
        std::replace(row, row + masked.width(), background, QRgb(0));
    }
    return masked.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void CellGrid::drawPicture(QPoint pixel, const QImage &picture, bool transparent)
{
    // The view redraws call this for thousands of cells that fall outside the surface.
    const int width = picture.width();
    const int height = picture.height();
    if (width <= 0 || pixel.x() >= ViewPixels || pixel.y() >= ViewPixels || pixel.x() + width <= 0
        || pixel.y() + height <= 0)
        return;
    const QRect target = QRect(pixel, QSize(width, height)) & canvas_.rect();
    const QPoint from = target.topLeft() - pixel;
    const QImage::Format format = picture.format();
    if (format == QImage::Format_ARGB32_Premultiplied || (!transparent && format == QImage::Format_RGB32))
        copyPixels(target, picture, from, transparent);
    else
        paintPixels(target, picture, from, transparent);
    scheduleRepaint(target);
}

// Both formats hold one QRgb per pixel, so rows copy or blend directly.
void CellGrid::copyPixels(const QRect &target, const QImage &picture, QPoint from, bool transparent)
{
    const qsizetype dstStride = canvas_.bytesPerLine() / sizeof(QRgb);
    const qsizetype srcStride = picture.bytesPerLine() / sizeof(QRgb);
    auto *dst = reinterpret_cast<QRgb *>(canvas_.bits()) + target.top() * dstStride + target.left();
    const auto *src = reinterpret_cast<const QRgb *>(picture.constBits()) + from.y() * srcStride + from.x();
    for (int y = 0; y < target.height(); ++y, dst += dstStride, src += srcStride) {
        if (transparent)
            blendRow(dst, src, target.width());
        else
            std::memcpy(dst, src, target.width() * sizeof(QRgb));
    }
}

void CellGrid::paintPixels(const QRect &target, const QImage &picture, QPoint from, bool transparent)
{
    QPainter painter(&canvas_);
    if (!transparent)
        painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(target.topLeft(), picture, QRect(from, target.size()));
}

// Qt merges every update() into the widget's dirty region at a cost that grows with the
// number of separate rectangles in it, and redrawing the view after a scroll is 625 of
// them. Growing one pending rectangle keeps each call constant-time; the price is that
// the gaps between scattered draws are repainted too, in the one paint that follows.
void CellGrid::scheduleRepaint(const QRect &area)
{
    if (pending_.contains(area))
        return;
    pending_ |= area;
    update(pending_);
}

// --- Painting ---

void CellGrid::paintEvent(QPaintEvent *event)
{
    pending_ = QRect();
    QPainter painter(this);
    const QRect area = event->rect();
    paintCells(painter, area);
    if (focused_ && cellArea(QRect(current_, QSize(1, 1))).intersects(area))
        paintFocusRect(painter);
    painter.drawImage(area.topLeft(), canvas_, area);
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
    const QPoint origin = current_ * CellPitch;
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
    repaintCells(QRect(current_, QSize(1, 1)));
    QWidget::focusInEvent(event);
}

void CellGrid::focusOutEvent(QFocusEvent *event)
{
    focused_ = false;
    repaintCells(QRect(current_, QSize(1, 1)));
    QWidget::focusOutEvent(event);
}

// --- Mouse and keyboard ---

void CellGrid::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pixel = event->position().toPoint();
    const QPoint cell(cellAt(pixel.x()), cellAt(pixel.y()));
    selecting_ = true;
    pointer_ = pixel;
    if (event->modifiers() & Qt::ShiftModifier)
        setSelection(cell, current_);
    else
        setSelection(cell, cell);
}

void CellGrid::mouseMoveEvent(QMouseEvent *event)
{
    if (selecting_)
        followPointer(event->position().toPoint());
}

void CellGrid::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && selecting_) {
        followPointer(event->position().toPoint());
        selecting_ = false;
        autoScroll_.stop();
    }
    emit mouseReleased(event->button());
}

// A double click arrives as a second press: the release that follows is reported again,
// so the program sees two releases.
void CellGrid::mouseDoubleClickEvent(QMouseEvent *event) { mousePressEvent(event); }

// Inside the grid the anchor follows the pointer's cell; along an axis where the pointer
// is outside, it moves one cell per timer tick instead.
void CellGrid::followPointer(QPoint pixel)
{
    pointer_ = pixel;
    const QPoint anchor(insideSurface(pixel.x()) ? cellAt(pixel.x()) : anchor_.x(),
                        insideSurface(pixel.y()) ? cellAt(pixel.y()) : anchor_.y());
    setSelection(anchor, current_);
    if (insideSurface(pixel.x()) && insideSurface(pixel.y()))
        autoScroll_.stop();
    else if (!autoScroll_.isActive())
        autoScroll_.start();
}

void CellGrid::extendTowardPointer()
{
    const QPoint step(towardOutside(pointer_.x()), towardOutside(pointer_.y()));
    setSelection(clampCell(anchor_ + step), current_);
}

void CellGrid::wheelEvent(QWheelEvent *event)
{
    wheelAngle_ += event->angleDelta().y();
    const int steps = wheelAngle_ / WheelStep;
    wheelAngle_ -= steps * WheelStep;
    if (steps != 0)
        selectCell(current_ - QPoint(0, steps));
    event->accept();
}

void CellGrid::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        moveByKey(event->key(), event->modifiers() & Qt::ShiftModifier);
        event->accept();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

// Without Shift both ends move (a one-cell selection); with Shift the anchor stays.
void CellGrid::moveByKey(int key, bool extend)
{
    QPoint to = current_;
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
    setSelection(extend ? anchor_ : to, to);
}
