// The image control: a centred picture that reports clicks and double clicks.
#include "platform/PictureButton.h"

#include "platform/Canvas.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPen>

// Holds no picture until setPicture is called, so paintEvent draws only the frame, and only if one
// was set.
PictureButton::PictureButton(QWidget *parent) : QWidget(parent) {}

void PictureButton::setPicture(const QImage &picture, bool transparent)
{
    // A plain image has no fixed placement, so pictureOffset centres the shown image in the box;
    // when transparent, the masked copy is what gets painted.
    display(picture, std::nullopt, transparent ? maskedPicture(picture) : picture);
}

void PictureButton::setPicture(const SmileyPicture &picture, bool transparent)
{
    const QImage &middle = picture.middle();
    // Only the middle part is kept, and middleAt() places it where it would sit if the whole
    // picture were centred.
    display(middle, picture.middleAt(), transparent ? maskedPicture(middle, picture.keyColour()) : middle);
}

void PictureButton::display(const QImage &part, std::optional<QPoint> at, QImage shown)
{
    // picture_ keeps the unmasked part for picture(), while shown_ is what paintEvent draws;
    // update() schedules the repaint.
    picture_ = part;
    at_ = at;
    shown_ = std::move(shown);
    update();
}

void PictureButton::setHandCursor(bool hand)
{
    if (hand)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

QPoint PictureButton::pictureOffset() const
{
    if (at_)
        return *at_;
    return {centredStart(width(), shown_.width()), centredStart(height(), shown_.height())};
}

void PictureButton::setFramed(bool framed)
{
    // Setting the same state again returns early, so it causes no repaint.
    if (framed == framed_)
        return;
    framed_ = framed;
    update();
}

void PictureButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!shown_.isNull())
        painter.drawImage(pictureOffset(), shown_);
    if (framed_) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        // The 2-pixel pen is centred on a rectangle inset by one pixel, so it covers only the
        // outer two pixels of each edge.
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}

void PictureButton::mousePressEvent(QMouseEvent *event)
{
    // A left press arms a click; other buttons neither arm nor disarm it.
    if (event->button() == Qt::LeftButton)
        pressed_ = true;
}

void PictureButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !pressed_)
        return;
    pressed_ = false;
    // Pressing inside, dragging out and releasing disarms the click without emitting anything.
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}

void PictureButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The release that follows the second press finds nothing armed, so a double click yields no
    // second clicked().
    pressed_ = false;
    emit doubleClicked();
}
