// The overview: a 100 x 100 image of mean colours kept in step with the drawing.
#include "view/OverviewWidget.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cstdint>

namespace {

constexpr QRgb White = 0xffffffff;
constexpr QRgb FrameColour = 0xffff0000;

// Scales a rectangle of grid cells to widget pixels; with CellSide 2, cells (3, 4, 25, 25) become
// pixels (6, 8, 50, 50).
QRect pixelsOf(QRect cells)
{
    using S = OverviewWidget;
    return {cells.x() * S::CellSide, cells.y() * S::CellSide, cells.width() * S::CellSide,
            cells.height() * S::CellSide};
}

} // namespace

// The key is compared on its RGB bits only, so alpha never decides it. Sums are 64-bit and rounded
// to the nearest: two pixels with red 255 and 0 give (255 + 1) / 2 = 128.
QRgb meanColourOf(const SmileyPicture &picture)
{
    if (picture.isNull())
        return White;
    const QImage image = picture.corner().convertToFormat(QImage::Format_RGB32);
    const QRgb key = picture.keyColour() & 0xffffff;
    std::uint64_t red = 0, green = 0, blue = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = (line[x] & 0xffffff) == key ? White : line[x];
            red += qRed(p);
            green += qGreen(p);
            blue += qBlue(p);
        }
    }
    const std::uint64_t n = std::uint64_t(image.width()) * std::uint64_t(image.height());
    // A picture whose corner has no pixels would otherwise divide by zero.
    if (n == 0)
        return White;
    return qRgb(int((red + n / 2) / n), int((green + n / 2) / n), int((blue + n / 2) / n));
}

OverviewWidget::OverviewWidget(TProjectGrid &grid, TSmileyPalette &palette, QWidget *parent)
    : QWidget(parent), grid_(grid), palette_(palette), cells_(GridSize, GridSize, QImage::Format_RGB32)
{
    setFixedSize(Side, Side);
    // Every pixel is painted, so Qt need not clear first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::PointingHandCursor);
    // Colours are computed before the first recolour, and the listeners are added last, so the
    // image is complete before any report reaches it.
    for (int i = 0; i < SmileyCount; ++i)
        colours_[i] = meanColourOf(palette_.Picture(i));
    recolour(wholeGrid());
    grid_.addListener(this);
    palette_.addListener(this);
}

OverviewWidget::~OverviewWidget()
{
    if (library_)
        library_->removeListener(this);
    palette_.removeListener(this);
    grid_.removeListener(this);
}

ViewOrigin OverviewWidget::originCentredOn(QPoint cell)
{
    // Subtracts half the view, rounded down, and clamps to the scroll range; if ViewCells is 25,
    // cell 5 gives 5 - 12 = -7, clamped to 0.
    const auto centre = [](int c) { return std::clamp(c - ViewCells / 2, 0, MaxOrigin); };
    return {centre(cell.x()), centre(cell.y())};
}

void OverviewWidget::setViewOrigin(ViewOrigin origin)
{
    if (origin.column == origin_.column && origin.row == origin_.row)
        return;
    // The frame is invalidated both before and after the origin changes, so the old rectangle is
    // wiped and the new one drawn.
    update(viewFrame());
    origin_ = origin;
    update(viewFrame());
}

QRect OverviewWidget::viewFrame() const
{
    return pixelsOf({origin_.column, origin_.row, ViewCells, ViewCells});
}

void OverviewWidget::recolour(QRect cells)
{
    // The bounds are inclusive (bottom() and right()). Cells that are neither smileys nor, once
    // looks are given, run values come out white.
    for (int y = cells.top(); y <= cells.bottom(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(cells_.scanLine(y));
        for (int x = cells.left(); x <= cells.right(); ++x) {
            const SmileyIndex v = grid_.Cell(x, y);
            line[x] = isSmiley(v) ? colours_[v] : looks_ && isRunValue(v) ? looks_->mean(v) : White;
        }
    }
}

void OverviewWidget::showItems(SetLibrary &library, const CellLooks &looks)
{
    library_ = &library;
    looks_ = &looks;
    library.addListener(this);
    // The whole image is recoloured, because cells already drawn may hold the library's items.
    cellsReplaced();
}

void OverviewWidget::cellsChanged(const CellsChange &change)
{
    // The reported bounds may reach past the grid; an empty intersection leaves nothing to
    // repaint.
    const QRect cells = change.bounds & wholeGrid();
    if (cells.isEmpty())
        return;
    recolour(cells);
    update(pixelsOf(cells));
}

void OverviewWidget::cellsReplaced()
{
    recolour(wholeGrid());
    update();
}

void OverviewWidget::pictureChanged(int i)
{
    if (i < 0 || i >= SmileyCount)
        return;
    const QRgb colour = meanColourOf(palette_.Picture(i));
    // If the mean colour is the same, every cell of that smiley would look the same, so the
    // whole-grid recolour is skipped.
    if (colour == colours_[i])
        return;
    colours_[i] = colour;
    recolour(wholeGrid());
    update();
}

void OverviewWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect area = event->rect() & rect();
    // The cells under the area, drawn scaled: each grid cell CellSide x CellSide pixels.
    const QRect source(QPoint(area.left() / CellSide, area.top() / CellSide),
                       QPoint(area.right() / CellSide, area.bottom() / CellSide));
    painter.drawImage(pixelsOf(source), cells_, source);
    // The frame's outer pixels are the view's own; past the grid's edge they are clipped.
    painter.setPen(QColor::fromRgb(FrameColour));
    painter.setBrush(Qt::NoBrush);
    // The rectangle is shrunk by one so that a one-pixel outline lies on the frame's own last row
    // and column.
    painter.drawRect(viewFrame().adjusted(0, 0, -1, -1));
}

void OverviewWidget::request(QPoint pixel)
{
    const QPoint cell(std::clamp(pixel.x() / CellSide, 0, MaxOrigin), std::clamp(pixel.y() / CellSide, 0, MaxOrigin));
    const ViewOrigin origin = originCentredOn(cell);
    // During a drag, moves that land on the same origin emit nothing.
    if (origin.column == lastRequest_.column && origin.row == lastRequest_.row)
        return;
    lastRequest_ = origin;
    emit originRequested(origin);
}

void OverviewWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Forgetting the last request makes every press emit, even one on the origin that the last
    // drag ended on.
    lastRequest_ = {-1, -1};
    request(event->position().toPoint());
}

void OverviewWidget::mouseMoveEvent(QMouseEvent *event)
{
    // buttons() gives the buttons held during the move, whereas button() names only the one that
    // caused a press.
    if (event->buttons() & Qt::LeftButton)
        request(event->position().toPoint());
}
