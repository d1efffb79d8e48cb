// The canvas: painting the exposed cells from the drawing, zoom, scrolling, panning, the
// pointer in grid cells and the marks set from outside.
#include "view/CanvasView.h"

#include "platform/CellGrid.h"
#include "platform/MarchingOutline.h"

#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

constexpr int AutoScrollMs = 30;
constexpr int WheelStep = 120;      // one notch, in eighths of a degree
constexpr int WheelCells = 3;       // cells scrolled by one notch
constexpr int AutoScrollPixels = 16; // at least this far each auto-scroll tick
constexpr QRgb FrameColour = 0xffff0000; // the main view's frame, as on the overview
constexpr int PalePercent = 45; // how much white a preview's smiley is mixed with

QPoint clampToGrid(QPoint cell) { return {std::clamp(cell.x(), 0, MaxOrigin), std::clamp(cell.y(), 0, MaxOrigin)}; }

// The cells on a rectangle's border, depth cells deep: where its outline is drawn.
QRegion borderOf(QRect cells, int depth)
{
    if (cells.isEmpty())
        return {};
    return QRegion(cells).subtracted(QRegion(cells.adjusted(depth, depth, -depth, -depth)));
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
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        trimScrollRange(horizontalScrollBar(), geometry_.contentSize().width(), viewport()->width());
    });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        trimScrollRange(verticalScrollBar(), geometry_.contentSize().height(), viewport()->height());
    });
    march_.setInterval(MarchingOutline::StepMs);
    connect(&march_, &QTimer::timeout, this, &CanvasView::march);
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
    fit_ = false;
    setSide(cellSideOfZoom(*nearest), QRectF(viewport()->rect()).center(), false);
}

void CanvasView::zoomIn()
{
    fit_ = false;
    setSide(CanvasGeometry::stepAbove(cellSide()), QRectF(viewport()->rect()).center(), false);
}

void CanvasView::zoomOut()
{
    fit_ = false;
    setSide(CanvasGeometry::stepBelow(cellSide()), QRectF(viewport()->rect()).center(), false);
}

void CanvasView::fitToWindow()
{
    fit_ = true;
    setSide(CanvasGeometry::fitting(viewport()->size()).cellSide(), QRectF(viewport()->rect()).center(), false);
}

void CanvasView::zoomAbout(int side, QPointF pixel)
{
    fit_ = false;
    setSide(side, pixel, true);
}

void CanvasView::setSide(int side, QPointF pixel, bool keepPoint)
{
    const CanvasGeometry next(side);
    // The same side again still brings a drawing a zoom had moved back to the middle.
    if (next == geometry_ && (keepPoint || !inset_))
        return;
    // The drawing's point under pixel, in cells, stays under pixel.
    const QPointF inCells = (pixel - QPointF(contentOrigin())) / geometry_.pitch();
    geometry_ = next;
    tiles_.setSide(geometry_.cellSide());
    paleTile_ = QImage();
    place(pixel, inCells, keepPoint);
    // The scroll bars come or go once the zoom is done, and the viewport with them: the
    // point is placed again then.
    anchor_ = Anchor{pixel, inCells, keepPoint};
    QMetaObject::invokeMethod(this, [this] { anchor_.reset(); }, Qt::QueuedConnection);
    emit zoomChanged(zoomPercent());
}

void CanvasView::place(QPointF pixel, QPointF inCells, bool keepPoint)
{
    zooming_ = true;
    const QPoint wanted = (pixel - inCells * geometry_.pitch()).toPoint();
    if (keepPoint)
        inset_ = wanted;
    else
        inset_.reset();
    // The scroll bars take the rest of the way: within their usual range when the point
    // need not stay, else further where that keeps it, the range grown to hold it.
    const QPoint value = contentBase() - wanted;
    const QSize usual = (geometry_.contentSize() - viewport()->size()).expandedTo(QSize(0, 0));
    updateScrollBars();
    for (const auto &[bar, at, most] : {std::tuple{horizontalScrollBar(), value.x(), usual.width()},
                                        {verticalScrollBar(), value.y(), usual.height()}}) {
        bar->setRange(keepPoint ? std::min(0, at) : 0, keepPoint ? std::max(most, at) : most);
        bar->setValue(at);
    }
    zooming_ = false;
    viewport()->update();
}

QPoint CanvasView::contentBase() const
{
    const QSize slack = viewport()->size() - geometry_.contentSize();
    const auto at = [](int slack, std::optional<int> inset) {
        return slack <= 0 ? 0 : inset ? std::clamp(*inset, 0, slack) : slack / 2;
    };
    return {at(slack.width(), inset_ ? std::optional<int>(inset_->x()) : std::nullopt),
            at(slack.height(), inset_ ? std::optional<int>(inset_->y()) : std::nullopt)};
}

QPoint CanvasView::contentOrigin() const
{
    return contentBase() - QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void CanvasView::updateScrollBars()
{
    const QSize content = geometry_.contentSize();
    const QSize room = viewport()->size();
    const auto set = [this](QScrollBar *bar, int content, int room) {
        // A range grown by a zoom that kept its point stays while the drawing lies there.
        bar->setRange(std::min(0, bar->value()), std::max({0, content - room, bar->value()}));
        bar->setPageStep(room);
        bar->setSingleStep(geometry_.pitch());
    };
    set(horizontalScrollBar(), content.width(), room.width());
    set(verticalScrollBar(), content.height(), room.height());
}

// A scroll of its own ends what a zoom placed; once the drawing is back within the usual
// range, the range grown for a zoom goes, and with it a scroll bar no longer needed.
void CanvasView::trimScrollRange(QScrollBar *bar, int content, int room)
{
    if (zooming_)
        return;
    anchor_.reset();
    const int usual = std::max(0, content - room);
    if (bar->value() >= 0 && bar->value() <= usual && (bar->minimum() < 0 || bar->maximum() > usual))
        bar->setRange(0, usual);
}

void CanvasView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    if (fit_)
        setSide(CanvasGeometry::fitting(viewport()->size()).cellSide(), QRectF(viewport()->rect()).center(), false);
    if (anchor_)
        place(anchor_->pixel, anchor_->inCells, anchor_->keepPoint);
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
    paleTile_ = QImage();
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

void CanvasView::markCells(const std::vector<QPoint> &cells, std::optional<SmileyIndex> value)
{
    QRegion marks;
    for (const QPoint cell : cells)
        if (inGrid(cell))
            marks += QRect(cell, QSize(1, 1));
    if (value != markValue_) {
        markValue_ = value;
        paleTile_ = QImage();
        updateCells(marks + marks_);
    } else if (marks != marks_) {
        updateCells(marks.xored(marks_));
    }
    marks_ = marks;
}

void CanvasView::setSelection(QRect gridCells)
{
    moveOutline(selection_, gridCells);
    if (!selection_.isEmpty() && isVisible())
        march_.start();
    else
        march_.stop();
}

// The outer pixels of the selected cells, without the lines after the last ones.
QRect CanvasView::selectionFrame() const
{
    const int line = geometry_.lineWidth();
    return geometry_.cellsArea(selection_).adjusted(0, 0, -line, -line);
}

void CanvasView::march()
{
    marchPhase_ = MarchingOutline::nextPhase(marchPhase_);
    for (int side = 0; side < 4; ++side) {
        const QRect pixels = MarchingOutline::edge(selectionFrame(), side).translated(contentOrigin()) & viewport()->rect();
        if (!pixels.isEmpty())
            viewport()->update(pixels);
    }
}

void CanvasView::showEvent(QShowEvent *event)
{
    if (!selection_.isEmpty())
        march_.start();
    QAbstractScrollArea::showEvent(event);
}

void CanvasView::hideEvent(QHideEvent *event)
{
    march_.stop();
    QAbstractScrollArea::hideEvent(event);
}

void CanvasView::setViewFrame(QRect gridCells) { moveOutline(viewFrame_, gridCells); }

// An outline changes the look of the cells on its border only (two deep where cells are
// narrower than the outline).
void CanvasView::moveOutline(QRect &outline, QRect gridCells)
{
    const QRect now = gridCells & wholeGrid();
    if (now == outline)
        return;
    const int depth = geometry_.pitch() < MarchingOutline::Width ? MarchingOutline::Width : 1;
    updateCells(borderOf(outline, depth) + borderOf(now, depth));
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
    if (!marks_.isEmpty() && markValue_) {
        paintPreview(painter, cells);
    } else if (!marks_.isEmpty()) {
        QColor mark = palette().color(QPalette::Active, QPalette::Highlight);
        mark.setAlpha(MarkAlpha);
        for (const QRect &marked : marks_ & cells)
            painter.fillRect(geometry_.cellsArea(marked), mark);
    }
    if (markedRow_ >= 0 && markedRow_ >= cells.top() && markedRow_ <= cells.bottom())
        painter.fillRect(QRect(0, markedRow_ * pitch + pitch - 2, GridSize * pitch, 2), Qt::red);
    if (!viewFrame_.isEmpty()) {
        const QRect frame = geometry_.cellsArea(viewFrame_);
        paintFrame(painter, frame, exposed);
        if (pitch >= 4)
            paintFrame(painter, frame.adjusted(1, 1, -1, -1), exposed);
    }
    // Like the main view's, the outline runs on the outer pixels of the selected cells,
    // not on the lines after them.
    if (!selection_.isEmpty())
        MarchingOutline::paint(painter, selectionFrame(), exposed, marchPhase_);
}

// Each marked cell as the release will write it, paler: what the drag shows is what it
// makes. The grid lines stay.
void CanvasView::paintPreview(QPainter &painter, QRect cells)
{
    const SmileyIndex value = *markValue_;
    const bool picture = isSmiley(value) && geometry_.showsPictures();
    QColor flat = Qt::white;
    if (isSmiley(value) && !picture) {
        const QRgb mean = tiles_.mean(value);
        const auto pale = [](int c) { return c + (255 - c) * PalePercent / 100; };
        flat = QColor(pale(qRed(mean)), pale(qGreen(mean)), pale(qBlue(mean)));
    }
    if (picture && paleTile_.isNull()) {
        paleTile_ = tiles_.tile(value).copy();
        QPainter(&paleTile_).fillRect(paleTile_.rect(), QColor(255, 255, 255, 255 * PalePercent / 100));
    }
    for (const QRect &marked : marks_ & cells)
        for (int y = marked.top(); y <= marked.bottom(); ++y)
            for (int x = marked.left(); x <= marked.right(); ++x) {
                const QRect cell = geometry_.cellRect({x, y});
                if (picture)
                    painter.drawImage(cell.topLeft(), paleTile_);
                else
                    painter.fillRect(cell, flat);
            }
}

// The pixels just inside outer in the frame's red, the part within exposed.
void CanvasView::paintFrame(QPainter &painter, QRect outer, QRect exposed)
{
    const QRect edges[] = {
        {outer.left(), outer.top(), outer.width(), 1},
        {outer.left(), outer.bottom(), outer.width(), 1},
        {outer.left(), outer.top(), 1, outer.height()},
        {outer.right(), outer.top(), 1, outer.height()},
    };
    for (const QRect &edge : edges)
        painter.fillRect(edge & exposed, QColor::fromRgb(FrameColour));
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

void CanvasView::endDrag()
{
    if (panning_) {
        panning_ = false;
        viewport()->unsetCursor();
    }
    if (!dragging())
        return;
    dragButton_ = Qt::NoButton;
    autoScroll_.stop();
    emit dragEnded();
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
