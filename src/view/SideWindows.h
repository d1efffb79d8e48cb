// The windows beside the main one that show the drawing another way (the overview, the
// post, the canvas): each is made on first use by a checkable menu item, its own close
// box unticks the item, and whether it is open and where it stands are kept in the
// settings under its key, so the next start shows it again where it was.
#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <vector>

class QAction;
class QWidget;

class SideWindows : public QObject {
    Q_OBJECT

public:
    // where: the place for a window shown the first time (beside the main window).
    explicit SideWindows(std::function<QPoint()> where, QObject *parent = nullptr);
    ~SideWindows() override;

    // action (checkable) shows and hides the window make() builds once; key names it in
    // the settings ("overview": "overview/shown", "overview/geometry"). A window that
    // was open at the last close opens again once the event loop runs.
    // keep, when given, keeps what else the window wants kept (its own settings) in place
    // of its place alone.
    void add(const QString &key, QAction *action, std::function<QWidget *()> make,
             std::function<void(QWidget *)> keep = {});
    // The window of key, if made.
    QWidget *window(const QString &key) const;

    // The program closes: the windows' places are kept, and their closing unticks
    // nothing, so each open one is open again at the next start.
    void closing();
    // The windows go (before the models they show).
    void destroyAll();

    // wanted shrunk, down to smallest, and then moved so that it lies wholly within room:
    // a window shown the first time starts on the screen, beside the main window when
    // there is room for it there even a little smaller, over it only when there is not.
    static QRect placedWithin(QRect wanted, QRect room, QSize smallest);
    // The least size, with its frame, a window takes to start beside the main window.
    static constexpr QSize SmallestFirstSize{400, 400};

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Entry {
        QString key;
        QAction *action;
        std::function<QWidget *()> make;
        std::function<void(QWidget *)> keep;
        QWidget *window = nullptr;
    };
    void show(Entry &entry, bool shown);
    void keep(const Entry &entry) const;
    // Places a window shown the first time beside the main window, within its screen.
    void placeBeside(QWidget &window) const;

    std::function<QPoint()> where_;
    std::vector<Entry> entries_;
    bool closing_ = false;
};
