// The post laid out from the text's lines and part starts, and painted from that layout
// only where it is exposed.
#include "view/PostView.h"

#include "platform/Canvas.h"
#include "text/PostLines.h"
#include "text/SmileParts.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace {

// The post itself, as large as the layout; the scroll area shows a part of it.
class PostCanvas : public QWidget {
public:
    // Paint events are opaque because paintPost fills the exposed area with the background before
    // drawing.
    explicit PostCanvas(const PostView &view) : view_(view)
    {
        setObjectName(QStringLiteral("postCanvas"));
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        view_.paintPost(painter, event->rect());
    }

private:
    const PostView &view_;
};

// The picture as one slot shows it: its top-left 16 x 16 pixels, the key colour left out,
// drawn once over the post's background so that each slot is a plain opaque copy.
QImage slotPicture(const SmileyPicture &picture, const QColor &background)
{
    if (picture.isNull())
        return {};
    const QImage &corner = picture.corner();
    // A picture larger than a slot in either direction is cut to SlotSide in that direction only:
    // 20 x 12 becomes 16 x 12. A smaller picture keeps its size.
    const QImage clipped = corner.width() > PostView::SlotSide || corner.height() > PostView::SlotSide
                               ? corner.copy(0, 0, std::min(corner.width(), int(PostView::SlotSide)),
                                             std::min(corner.height(), int(PostView::SlotSide)))
                               : corner;
    // The masked picture is drawn once over the background into RGB32, so each slot is painted as
    // an opaque copy.
    QImage slot(clipped.size(), QImage::Format_RGB32);
    slot.fill(background);
    QPainter(&slot).drawImage(0, 0, maskedPicture(clipped, picture.keyColour()));
    return slot;
}

} // namespace

PostView::PostView(TProjectGrid &grid, TSmileyPalette &palette, QWidget *parent)
    : QScrollArea(parent), grid_(grid), palette_(palette), codes_(std::make_unique<PostCodes>(palette)),
      canvas_(new PostCanvas(*this))
{
    setObjectName(QStringLiteral("postView"));
    setWidget(canvas_);
    setBackgroundRole(QPalette::Base);
    // Pictures are prepared before the first layout, and the listeners are added last.
    for (int i = 0; i < SmileyCount; ++i)
        preparePicture(i);
    layOut();
    grid_.addListener(this);
    palette_.addListener(this);
}

PostView::~PostView()
{
    if (library_)
        library_->removeListener(this);
    palette_.removeListener(this);
    grid_.removeListener(this);
}

void PostView::showItems(SetLibrary &library, const CellLooks &looks)
{
    library_ = &library;
    looks_ = &looks;
    library.addListener(this);
    setsChanged();
}

void PostView::setsChanged()
{
    if (!library_)
        return;
    // The codes are rebuilt from both the palette and the library, because the sets decide the
    // item codes.
    codes_ = std::make_unique<PostCodes>(palette_, *library_);
    fillItem_ = EmptyCell;
    // When the current set fills with an item, empty cells are drawn with that item's picture.
    if (const auto set = library_->current(); set && set->fill.kind == SetFill::Item)
        fillItem_ = CellItems::valueOf({set->id, set->fill.value});
    changed();
}

const QImage *PostView::pictureOf(SmileyIndex value) const
{
    if (isSmiley(value))
        return &pictures_[size_t(value)];
    // Empty cells take the fill item's picture, or none.
    if (value == EmptyCell)
        return fillItem_ != EmptyCell ? pictureOf(fillItem_) : nullptr;
    return looks_ && isRunValue(value) ? &looks_->tile(value) : nullptr;
}

void PostView::setLimit(qint64 limit)
{
    // Setting the same limit again does not lay the post out again.
    if (limit == limit_)
        return;
    limit_ = limit;
    changed();
}

void PostView::preparePicture(int i)
{
    // The slot pictures are flattened onto the Base colour, so a change of palette must prepare
    // them again.
    pictures_[size_t(i)] = slotPicture(palette_.Picture(i), QWidget::palette().color(QPalette::Base));
}

void PostView::pictureChanged(int i)
{
    if (i >= 0 && i < SmileyCount)
        preparePicture(i);
    // A relayout is requested even for an index out of range, since the codes may depend on it.
    changed();
}

void PostView::changeEvent(QEvent *event)
{
    // The base class handles the event first; only a palette change needs the pictures rebuilt.
    QScrollArea::changeEvent(event);
    if (event->type() != QEvent::PaletteChange)
        return;
    for (int i = 0; i < SmileyCount; ++i)
        preparePicture(i);
    canvas_->update();
}

void PostView::changed()
{
    // Changes are merged: the first one queues a single follow(), and the ones after it, up to
    // that call, only find pending_ set.
    if (pending_)
        return;
    pending_ = true;
    QMetaObject::invokeMethod(this, [this] { follow(); }, Qt::QueuedConnection);
}

void PostView::follow()
{
    if (!pending_)
        return;
    // Clearing the flag first lets a change made during the layout queue another pass.
    pending_ = false;
    layOut();
    canvas_->update();
}

void PostView::layOut()
{
    codes_->refresh();
    lines_ = postLines(grid_, *codes_);
    std::vector<PartStart> starts;
    // Part starts are only computed for a positive limit; with none, the layout has no marks.
    if (limit_ > 0)
        starts = smileSourcePartStarts(grid_, *codes_, limit_);
    rows_.clear();
    marks_.clear();
    int top = 0;
    int widest = 0;
    // The first part gets no mark, so marks are numbered next + 1, starting at 2.
    size_t next = starts.empty() ? 0 : 1; // the first part needs no mark
    for (int line = 0; line < int(lines_.size()); ++line) {
        const int count = int(lines_[size_t(line)].size());
        int from = 0;
        // Each part beginning in this line cuts it there; the band goes above the rest.
        while (next < starts.size() && starts[next].line == line) {
            const int at = starts[next].slot;
            if (at > from) {
                rows_.push_back({line, from, at, top});
                widest = std::max(widest, at - from);
                top += SlotSide;
            }
            marks_.push_back({int(next) + 1, top});
            top += MarkHeight;
            from = at;
            ++next;
        }
        rows_.push_back({line, from, count, top});
        widest = std::max(widest, count - from);
        top += SlotSide;
    }
    // The post is at least 120 pixels wide, and the canvas at least 1 x 1 pixels, even for an
    // empty post.
    postSize_ = QSize(std::max(widest * SlotSide, 120), top);
    canvas_->resize(postSize_.expandedTo(QSize(1, 1)));
}

void PostView::paintPost(QPainter &painter, const QRect &area) const
{
    painter.fillRect(area, palette().color(QPalette::Base));
    // The rows are in order from the top: only those the area reaches are drawn.
    const auto first = std::lower_bound(rows_.begin(), rows_.end(), area.top(),
                                        [](const Row &row, int y) { return row.top + SlotSide <= y; });
    // Slot numbers here count from each row's start, because every row is drawn from x = 0.
    const int leftSlot = std::max(0, area.left() / SlotSide);
    const int rightSlot = area.right() / SlotSide;
    for (auto row = first; row != rows_.end() && row->top <= area.bottom(); ++row) {
        const std::vector<int> &line = lines_[size_t(row->line)];
        // The last slot drawn is limited both by the row's end and by the area's right edge.
        const int end = std::min(row->to, row->from + rightSlot + 1);
        for (int i = row->from + leftSlot; i < end; ++i) {
            const QImage *picture = pictureOf(line[size_t(i)]);
            if (picture && !picture->isNull())
                painter.drawImage(QPoint((i - row->from) * SlotSide, row->top), *picture);
        }
    }
    painter.setPen(QColor(Qt::red));
    for (const Mark &mark : marks_) {
        // The band spans the wider of the post and the scroll area, so that its line reaches
        // across the visible width.
        const QRect band(0, mark.top, std::max(postSize_.width(), width()), MarkHeight);
        if (!band.intersects(area))
            continue;
        // The line lies one pixel below the band's top, and the label is inset two pixels from the
        // band's top and left.
        painter.drawLine(band.left(), band.top() + 1, band.right(), band.top() + 1);
        painter.drawText(band.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("Часть %1").arg(mark.part));
    }
}
