// The side windows: made on first use, remembered open and in place.
#include "view/SideWindows.h"

#include <QAction>
#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QSettings>
#include <QWidget>

#include <algorithm>

SideWindows::SideWindows(std::function<QPoint()> where, QObject *parent) : QObject(parent), where_(std::move(where))
{
}

SideWindows::~SideWindows() = default;

void SideWindows::add(const QString &key, QAction *action, std::function<QWidget *()> make,
                      std::function<void(QWidget *)> keep)
{
    entries_.push_back({key, action, std::move(make), std::move(keep)});
    action->setCheckable(true);
    const size_t i = entries_.size() - 1;
    connect(action, &QAction::toggled, this, [this, i](bool shown) { show(entries_[i], shown); });
    if (QSettings().value(key + QStringLiteral("/shown"), false).toBool())
        QMetaObject::invokeMethod(action, [action] { action->setChecked(true); }, Qt::QueuedConnection);
}

QWidget *SideWindows::window(const QString &key) const
{
    for (const Entry &entry : entries_)
        if (entry.key == key)
            return entry.window;
    return nullptr;
}

void SideWindows::show(Entry &entry, bool shown)
{
    if (shown && !entry.window) {
        entry.window = entry.make();
        entry.window->installEventFilter(this);
        const QByteArray place = QSettings().value(entry.key + QStringLiteral("/geometry")).toByteArray();
        if (place.isEmpty() || !entry.window->restoreGeometry(place))
            placeBeside(*entry.window);
        else
            keepOnScreen(*entry.window);
    }
    if (entry.window && !shown)
        keep(entry);
    if (entry.window)
        entry.window->setVisible(shown);
    if (!closing_)
        QSettings().setValue(entry.key + QStringLiteral("/shown"), shown);
}

QRect SideWindows::placedWithin(QRect wanted, QRect room, QSize smallest)
{
    // Shrunk first, down to smallest, to stay where it was wanted; moved only when it
    // cannot be that small there; never larger than the room.
    const QSize least = smallest.boundedTo(wanted.size());
    const QSize size = QSize(std::max(std::min(wanted.width(), room.right() + 1 - wanted.x()), least.width()),
                             std::max(std::min(wanted.height(), room.bottom() + 1 - wanted.y()), least.height()))
                           .boundedTo(room.size());
    const int x = std::clamp(wanted.x(), room.left(), room.right() + 1 - size.width());
    const int y = std::clamp(wanted.y(), room.top(), room.bottom() + 1 - size.height());
    return {QPoint(x, y), size};
}

namespace {

// The frame the desktop puts around a window, unknown before it is shown: a title bar and
// thin borders.
const QMargins Frame(4, 32, 4, 4);

// The screen's free area around at, or the window's own screen's when at is on none.
QRect roomAt(QPoint at, const QWidget &window)
{
    const QScreen *screen = QGuiApplication::screenAt(at);
    return (screen ? screen : window.screen())->availableGeometry();
}

// The window, frame included, at placed (a top-level window's position is its frame's).
void setFramed(QWidget &window, QRect placed)
{
    window.resize(placed.size().shrunkBy(Frame));
    window.move(placed.topLeft());
}

} // namespace

QRect SideWindows::placedAmong(QRect wanted, const std::vector<QRect> &taken, QRect room, QSize smallest)
{
    std::vector<QPoint> candidates{wanted.topLeft()};
    for (const QRect &other : taken) {
        candidates.push_back(other.topRight() + QPoint(Gap + 1, 0));
        candidates.push_back(other.bottomLeft() + QPoint(0, Gap + 1));
    }
    const auto free = [&](QRect placed) {
        return std::none_of(taken.begin(), taken.end(), [&](QRect other) { return other.intersects(placed); });
    };
    for (const QPoint at : candidates) {
        const QRect placed = placedWithin(QRect(at, wanted.size()), room, smallest);
        if (free(placed))
            return placed;
    }
    return placedWithin(wanted, room, smallest);
}

void SideWindows::placeBeside(QWidget &window) const
{
    std::vector<QRect> taken;
    for (const Entry &entry : entries_)
        if (entry.window && entry.window != &window && entry.window->isVisible())
            taken.push_back(entry.window->frameGeometry());
    const QPoint at = where_();
    setFramed(window, placedAmong(QRect(at, window.size().grownBy(Frame)), taken, roomAt(at, window), SmallestFirstSize));
}

void SideWindows::keepOnScreen(QWidget &window) const
{
    const QRect remembered(window.pos(), window.size().grownBy(Frame));
    const QScreen *screen = QGuiApplication::screenAt(remembered.center());
    const QRect room = screen ? screen->availableGeometry() : roomAt(where_(), window);
    const QRect placed = placedWithin(remembered, room, SmallestFirstSize);
    // A place that passes stays exactly as it was kept.
    if (placed != remembered)
        setFramed(window, placed);
}

void SideWindows::keep(const Entry &entry) const
{
    if (entry.keep)
        entry.keep(entry.window);
    else
        QSettings().setValue(entry.key + QStringLiteral("/geometry"), entry.window->saveGeometry());
}

void SideWindows::closing()
{
    closing_ = true;
    for (const Entry &entry : entries_)
        if (entry.window && entry.window->isVisible())
            keep(entry);
}

void SideWindows::destroyAll()
{
    for (Entry &entry : entries_) {
        delete entry.window;
        entry.window = nullptr;
    }
}

bool SideWindows::eventFilter(QObject *watched, QEvent *event)
{
    // A window's own close box unticks its menu item.
    if (event->type() == QEvent::Close && !closing_)
        for (Entry &entry : entries_)
            if (watched == entry.window && entry.action->isChecked())
                entry.action->setChecked(false);
    return QObject::eventFilter(watched, event);
}
