// The image control: a fixed-size box showing a picture centred in it, opaque or with
// its background transparent, with a tooltip and an optional hand cursor; reports
// clicks and double clicks.
#pragma once

#include "model/SmileyPicture.h"

#include <QImage>
#include <QWidget>

#include <optional>

class PictureButton : public QWidget {
    Q_OBJECT

public:
    explicit PictureButton(QWidget *parent = nullptr);

    // Centred. transparent: the picture's key colour (keyColourOf) is left out.
    void setPicture(const QImage &picture, bool transparent);
    // A smiley's picture as a 20 x 20 box shows it: its middle, placed as centring the
    // whole picture would. transparent: its key colour is left out; opaque, only its
    // colour channels count.
    void setPicture(const SmileyPicture &picture, bool transparent);
    // What the box shows of the picture, before masking.
    const QImage &picture() const { return picture_; }
    void setHandCursor(bool hand);
    // A frame around the box's edge: the palette's mark of the current smiley. It lies in
    // the box's margin, outside a 16 x 16 picture, and moves nothing.
    void setFramed(bool framed);
    bool framed() const { return framed_; }

    // Where picture()'s top-left corner goes: centred, rounded down, so a 15- or
    // 16-pixel picture starts 2 pixels into a 20-pixel box.
    QPoint pictureOffset() const;

signals:
    // A left press and release inside the box.
    void clicked();
    // A double click reaches the program as one clicked() followed by doubleClicked():
    // the second press of the pair (which X11 delivers before the double-click event,
    // and QTest does not) only starts the double click, and the release after it
    // completes no click.
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void display(const QImage &part, std::optional<QPoint> at, QImage shown);

    QImage picture_;
    QImage shown_;
    std::optional<QPoint> at_; // where a smiley's middle goes; otherwise centred
    bool framed_ = false;
    bool pressed_ = false; // a left press began a click that the release may complete
};
