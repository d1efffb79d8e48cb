// The windows beside the main one that show the drawing another way (the overview, the
// post, the canvas): each is made on first use by a checkable menu item, its own close
// box unticks the item, and whether it is open and where it stands are kept in the
// settings under its key, so the next start shows it again where it was, within the
// screen and no larger than it, whatever the settings say.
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
    // The pixels between windows placed side by side.
    static constexpr int Gap = 8;
    // Where a window shown the first time starts: placedWithin at wanted (beside the main
    // window) when that covers none of the side windows taken; else the same beside the
    // first of them it can lie right of or below without covering any; when nothing
    // fits, at wanted after all.
    static QRect placedAmong(QRect wanted, const std::vector<QRect> &taken, QRect room, QSize smallest);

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
    // Places a window shown the first time beside the main window, within its screen,
    // where it covers no other side window when the screen has room for that.
    void placeBeside(QWidget &window) const;
    // A remembered place and size pass the same rules: within the screen (the one that
    // holds the remembered place's middle, else the main window's), no larger than it.
    void keepOnScreen(QWidget &window) const;

    std::function<QPoint()> where_;
    std::vector<Entry> entries_;
    bool closing_ = false;
};
