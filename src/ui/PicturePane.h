// A picture shown as large as a widget allows: aspect kept, centred, smoothed when shrunk
// and its pixels repeated when enlarged, so a few cells stay crisp.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

class PicturePane : public QWidget {
    Q_OBJECT

public:
    // minimum: the least the pane may be made; hint: the size it asks for.
    PicturePane(QSize minimum, QSize hint, QWidget *parent);

    // fitted, when not null, is picture already fitted to the pane's size (made away from
    // the GUI thread); the pane fits picture itself when its size has changed since.
    void setPicture(const QImage &picture, const QImage &fitted = {});
    const QImage &picture() const { return picture_; }

    // picture fitted into box as the pane shows it.
    static QImage fitted(const QImage &picture, QSize box);

    QSize sizeHint() const override { return hint_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSize hint_;
    QImage picture_;
    QPixmap shown_;
};
