// The canvas: painting the exposed cells from the drawing, zoom, scrolling, panning, the
// pointer in grid cells and the marks set from outside.
#include "view/CanvasView.h"

#include "platform/CellGrid.h"

#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr int AutoScrollMs = 30;
constexpr int WheelStep = 120;      // one notch, in eighths of a degree
constexpr int WheelCells = 3;       // cells scrolled by one notch
constexpr int AutoScrollPixels = 16; // at least this far each auto-scroll tick
constexpr QRgb FrameColour = 0xffff0000; // the main view's frame, as on the overview
constexpr int DashPixels = 4; // a dashed pen's pattern, as the main view's selection shows
constexpr int GapPixels = 2;

QPoint clampToGrid(QPoint cell) { return {std::clamp(cell.x(), 0, MaxOrigin), std::clamp(cell.y(), 0, MaxOrigin)}; }

// The cells on a rectangle's border: where its outline is drawn.
QRegion borderOf(QRect cells)
{
    if (cells.isEmpty())
        return {};
    return QRegion(cells).subtracted(QRegion(cells.adjusted(1, 1, -1, -1)));
}

// The 32-bit image the painter writes into with no transformation but a move: the
// window's backing store when painting on screen. None when painting elsewhere (a grab,
// a scaled screen).
const QImage *directTarget(QPainter &painter)
{
    const QPaintEngine *engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice()
        || engine->paintDevice()->devType() != QInternal::Image)
        return nullptr;
    const auto *image = static_cast<const QImage *>(engine->paintDevice());
    const bool opaque32 = image->format() == QImage::Format_RGB32 || image->format() == QImage::Format_ARGB32_Premultiplied;
    if (!opaque32 || image->devicePixelRatio() != 1.0 || painter.deviceTransform().type() > QTransform::TxTranslate)
        return nullptr;
    return image;
}

} // namespace

CanvasView::CanvasView(TProjectGrid &grid, TSmileyPalette &palette, QWidget *parent)
    : QAbstractScrollArea(parent), grid_(grid), palette_(palette), tiles_(palette)
{
    // Every pixel is painted, so Qt need not clear first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setMouseTracking(true);
    autoScroll_.setInterval(AutoScrollMs);
    connect(&autoScroll_, &QTimer::timeout, this, &CanvasView::scrollTowardPointer);
    grid_.addListener(this);
    palette_.addListener(this);
    updateScrollBars();
}

CanvasView::~CanvasView()
{
    if (library_)
        library_->removeListener(this);
    palette_.removeListener(this);
    grid_.removeListener(this);
}

// --- Zoom and scrolling ---

void CanvasView::setZoomPercent(int percent)
{
    const auto nearest = std::min_element(CanvasZoomSteps.begin(), CanvasZoomSteps.end(),
                                          [percent](int a, int b) { return std::abs(a - percent) < std::abs(b - percent); });
    zoomAbout(cellSideOfZoom(*nearest), QRectF(viewport()->rect()).center());
}

void CanvasView::zoomIn() { zoomAbout(CanvasGeometry::stepAbove(cellSide()), QRectF(viewport()->rect()).center()); }

void CanvasView::zoomOut() { zoomAbout(CanvasGeometry::stepBelow(cellSide()), QRectF(viewport()->rect()).center()); }

void CanvasView::fitToWindow()
{
    fit_ = true;
    setSide(CanvasGeometry::fitting(viewport()->size()).cellSide(), QRectF(viewport()->rect()).center());
}

void CanvasView::zoomAbout(int side, QPointF pixel)
{
    fit_ = false;
    setSide(side, pixel);
}

void CanvasView::setSide(int side, QPointF pixel)
{
    const CanvasGeometry next(side);
    if (next == geometry_)
        return;
    // The drawing's point under pixel, in cells, stays under pixel.
    const QPointF inCells = (pixel - QPointF(contentOrigin())) / geometry_.pitch();
    geometry_ = next;
    tiles_.setSide(geometry_.cellSide());
    zooming_ = true;
    updateScrollBars();
    const QPointF target = inCells * geometry_.pitch() - pixel;
    horizontalScrollBar()->setValue(qRound(target.x()));
    verticalScrollBar()->setValue(qRound(target.y()));
    zooming_ = false;
    viewport()->update();
    emit zoomChanged(zoomPercent());
}

QPoint CanvasView::contentOrigin() const
{
    const QSize content = geometry_.contentSize();
    const QSize room = viewport()->size();
    const auto at = [](int content, int room, int scrolled) {
        return content < room ? (room - content) / 2 : -scrolled;
    };
    return {at(content.width(), room.width(), horizontalScrollBar()->value()),
            at(content.height(), room.height(), verticalScrollBar()->value())};
}

void CanvasView::updateScrollBars()
{
    const QSize content = geometry_.contentSize();
    const QSize room = viewport()->size();
    const auto set = [this](QScrollBar *bar, int content, int room) {
        bar->setRange(0, std::max(0, content - room));
        bar->setPageStep(room);
        bar->setSingleStep(geometry_.pitch());
    };
    set(horizontalScrollBar(), content.width(), room.width());
    set(verticalScrollBar(), content.height(), room.height());
}

void CanvasView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    if (fit_)
        setSide(CanvasGeometry::fitting(viewport()->size()).cellSide(), QRectF(viewport()->rect()).center());
    updateScrollBars();
}

// A scroll moves what is shown and paints only the strip it uncovers.
void CanvasView::scrollContentsBy(int dx, int dy)
{
    if (!zooming_)
        viewport()->scroll(dx, dy);
}

void CanvasView::scrollBy(QPoint pixels)
{
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + pixels.x());
    verticalScrollBar()->setValue(verticalScrollBar()->value() + pixels.y());
}

// --- What the drawing and the palette report ---

void CanvasView::cellsChanged(const CellsChange &change) { updateCells(change.bounds); }

void CanvasView::cellsReplaced() { viewport()->update(); }

void CanvasView::pictureChanged(int i)
{
    if (i < 0 || i >= SmileyCount)
        return;
    tiles_.pictureChanged(i);
    viewport()->update();
}

void CanvasView::showItems(SetLibrary &library, const CellLooks &looks)
{
    library_ = &library;
    library.addListener(this);
    tiles_.setLooks(&looks);
    viewport()->update();
}

void CanvasView::setsChanged()
{
    tiles_.itemsChanged();
    viewport()->update();
}

void CanvasView::updateCells(QRect cells)
{
    const QRect pixels = viewportRectOf(cells & wholeGrid()) & viewport()->rect();
    if (!pixels.isEmpty())
        viewport()->update(pixels);
}

void CanvasView::updateCells(const QRegion &cells)
{
    for (const QRect &rect : cells)
        updateCells(rect);
}

// --- Marks set from outside ---

void CanvasView::markCells(const std::vector<QPoint> &cells)
{
    QRegion marks;
    for (const QPoint cell : cells)
        if (inGrid(cell))
            marks += QRect(cell, QSize(1, 1));
    if (marks == marks_)
        return;
    updateCells(marks.xored(marks_));
    marks_ = marks;
}

void CanvasView::setSelection(QRect gridCells) { moveOutline(selection_, gridCells); }

void CanvasView::setViewFrame(QRect gridCells) { moveOutline(viewFrame_, gridCells); }

// An outline changes the look of the cells on its border only.
void CanvasView::moveOutline(QRect &outline, QRect gridCells)
{
    const QRect now = gridCells & wholeGrid();
    if (now == outline)
        return;
    updateCells(borderOf(outline) + borderOf(now));
    outline = now;
}

void CanvasView::markRow(int row)
{
    if (row < 0 || row >= GridSize)
        row = -1;
    if (row == markedRow_)
        return;
    for (const int r : {markedRow_, row})
        if (r >= 0)
            updateCells(QRect(0, r, GridSize, 1));
    markedRow_ = row;
}

// --- Painting ---

void CanvasView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const QPoint origin = contentOrigin();
    const QRect content(origin, geometry_.contentSize());
    for (const QRect &around : event->region().subtracted(QRegion(content)))
        painter.fillRect(around, palette().color(QPalette::Window));
    for (const QRect &area : event->region())
        paintDrawing(painter, area & content);
    painter.translate(origin);
    paintOverlays(painter, event->rect().translated(-origin));
}

// The drawing's pixels of area (viewport coordinates, within the content): written
// straight into the backing store on screen, else into an image drawn there.
void CanvasView::paintDrawing(QPainter &painter, QRect area)
{
    if (area.isEmpty())
        return;
    const QPoint origin = contentOrigin();
    if (const QImage *image = directTarget(painter)) {
        const QPoint at = painter.deviceTransform().map(QPoint(0, 0)); // viewport (0, 0) on the image
        const QRect onImage = area.translated(at) & image->rect();
        // The painter's own device, written in place: constBits, as bits() could detach it.
        uchar *bits = const_cast<uchar *>(image->constBits());
        writeDrawing(grid_, tiles_, geometry_, {bits, image->bytesPerLine(), -(origin + at)},
                     onImage.translated(-(origin + at)));
        return;
    }
    QImage pixels(area.size(), QImage::Format_RGB32);
    writeDrawing(grid_, tiles_, geometry_, {pixels.bits(), pixels.bytesPerLine(), area.topLeft() - origin},
                 area.translated(-origin));
    painter.drawImage(area.topLeft(), pixels);
}

void CanvasView::paintOverlays(QPainter &painter, QRect exposed)
{
    const QRect cells = geometry_.cellsUnder(exposed);
    const int pitch = geometry_.pitch();
    if (!marks_.isEmpty()) {
        QColor mark = palette().color(QPalette::Active, QPalette::Highlight);
        mark.setAlpha(MarkAlpha);
        for (const QRect &marked : marks_ & cells)
            painter.fillRect(geometry_.cellsArea(marked), mark);
    }
    if (markedRow_ >= 0 && markedRow_ >= cells.top() && markedRow_ <= cells.bottom())
        painter.fillRect(QRect(0, markedRow_ * pitch + pitch - 2, GridSize * pitch, 2), Qt::red);
    if (!viewFrame_.isEmpty()) {
        const QRect frame = geometry_.cellsArea(viewFrame_);
        paintOutline(painter, frame, exposed, QColor::fromRgb(FrameColour), QColor::fromRgb(FrameColour));
        if (pitch >= 4)
            paintOutline(painter, frame.adjusted(1, 1, -1, -1), exposed, QColor::fromRgb(FrameColour),
                         QColor::fromRgb(FrameColour));
    }
    // Black dashes on white show on any picture; like the main view's, the outline runs
    // on the outer pixels of the selected cells, not on the lines after them.
    if (!selection_.isEmpty()) {
        const int line = geometry_.lineWidth();
        paintOutline(painter, geometry_.cellsArea(selection_).adjusted(0, 0, -line, -line), exposed, Qt::black,
                     Qt::white);
    }
}

// The pixels just inside outer in dashes of DashPixels with gaps of GapPixels, as a
// dashed pen draws them, placed by their content coordinates so that a dash looks the
// same whichever part of it a repaint covers.
void CanvasView::paintOutline(QPainter &painter, QRect outer, QRect exposed, const QColor &dash, const QColor &gap)
{
    constexpr int Period = DashPixels + GapPixels;
    const QRect edges[] = {
        {outer.left(), outer.top(), outer.width(), 1},
        {outer.left(), outer.bottom(), outer.width(), 1},
        {outer.left(), outer.top(), 1, outer.height()},
        {outer.right(), outer.top(), 1, outer.height()},
    };
    for (const QRect &edge : edges) {
        const QRect shown = edge & exposed;
        if (shown.isEmpty())
            continue;
        const bool across = edge.height() == 1;
        const auto piece = [&](int start, int length) {
            return (across ? QRect(start, edge.top(), length, 1) : QRect(edge.left(), start, 1, length)) & shown;
        };
        const int from = across ? shown.left() : shown.top();
        const int to = across ? shown.right() : shown.bottom();
        for (int start = from - from % Period; start <= to; start += Period) {
            painter.fillRect(piece(start, DashPixels), dash);
            painter.fillRect(piece(start + DashPixels, GapPixels), gap);
        }
    }
}

// --- The pointer ---

bool CanvasView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::Leave && !dragging()) {
        lastCell_ = QPoint(-1000, -1000);
        emit pointerLeft();
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void CanvasView::mousePressEvent(QMouseEvent *event)
{
    const QPoint pixel = event->position().toPoint();
    if (event->button() == Qt::MiddleButton) {
        panning_ = true;
        panFrom_ = pixel;
        panScroll_ = {horizontalScrollBar()->value(), verticalScrollBar()->value()};
        viewport()->setCursor(Qt::ClosedHandCursor);
        return;
    }
    if (!dragging() && (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)) {
        dragButton_ = event->button();
        pointer_ = pixel;
    }
    const QPoint cell = clampToGrid(cellAt(pixel));
    lastCell_ = cell;
    emit mousePressed(event->button(), cell, event->modifiers());
}

// A double click arrives as a second press, as on the main view.
void CanvasView::mouseDoubleClickEvent(QMouseEvent *event) { mousePressEvent(event); }

void CanvasView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pixel = event->position().toPoint();
    if (panning_) {
        const QPoint to = panScroll_ - (pixel - panFrom_);
        horizontalScrollBar()->setValue(to.x());
        verticalScrollBar()->setValue(to.y());
        return;
    }
    if (dragging()) {
        pointer_ = pixel;
        if (viewport()->rect().contains(pixel))
            autoScroll_.stop();
        else if (!autoScroll_.isActive())
            autoScroll_.start();
    }
    reportPointer(pixel, event->buttons());
}

void CanvasView::reportPointer(QPoint pixel, Qt::MouseButtons buttons)
{
    const QPoint cell = dragging() ? clampToGrid(cellAt(pixel)) : cellAt(pixel);
    if (cell == lastCell_)
        return;
    lastCell_ = cell;
    emit pointerMoved(cell, buttons);
}

void CanvasView::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pixel = event->position().toPoint();
    if (event->button() == Qt::MiddleButton) {
        if (panning_) {
            panning_ = false;
            viewport()->unsetCursor();
        }
        return;
    }
    if (event->button() == dragButton_) {
        dragButton_ = Qt::NoButton;
        autoScroll_.stop();
    }
    emit mouseReleased(event->button(), clampToGrid(cellAt(pixel)));
}

// Along each axis where the drag's pointer is outside, the view moves toward it; the
// cell under the pointer, clamped to the grid, follows.
void CanvasView::scrollTowardPointer()
{
    const QSize room = viewport()->size();
    const int step = std::max(geometry_.pitch(), AutoScrollPixels);
    const auto toward = [step](int p, int size) { return p < 0 ? -step : p >= size ? step : 0; };
    scrollBy({toward(pointer_.x(), room.width()), toward(pointer_.y(), room.height())});
    reportPointer(pointer_, dragButton_);
}

void CanvasView::wheelEvent(QWheelEvent *event)
{
    const QPoint delta = event->angleDelta();
    if (event->modifiers() & Qt::ControlModifier) {
        wheelZoom_ += delta.y() != 0 ? delta.y() : delta.x();
        const int steps = wheelZoom_ / WheelStep;
        wheelZoom_ -= steps * WheelStep;
        for (int i = 0; i < std::abs(steps); ++i)
            zoomAbout(steps > 0 ? CanvasGeometry::stepAbove(cellSide()) : CanvasGeometry::stepBelow(cellSide()),
                      event->position());
    } else {
        // Shift turns the wheel sideways; a sideways wheel scrolls sideways anyway.
        const bool sideways = event->modifiers() & Qt::ShiftModifier;
        const QPoint turned = sideways ? QPoint(delta.y() != 0 ? delta.y() : delta.x(), 0) : delta;
        scrollBy(-turned * WheelCells * geometry_.pitch() / WheelStep);
    }
    event->accept();
}
