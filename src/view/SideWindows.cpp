// The side windows: made on first use, remembered open and in place.
#include "view/SideWindows.h"

#include <QAction>
#include <QEvent>
#include <QSettings>
#include <QWidget>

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
            entry.window->move(where_());
    }
    if (entry.window && !shown)
        keep(entry);
    if (entry.window)
        entry.window->setVisible(shown);
    if (!closing_)
        QSettings().setValue(entry.key + QStringLiteral("/shown"), shown);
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
