// The image control: a centred picture that reports clicks and double clicks.
#include "platform/PictureButton.h"

#include "platform/Canvas.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// Rounds toward minus infinity, also when the picture is larger than the box.
int centred(int box, int size)
{
    const int spare = box - size;
    return spare >= 0 ? spare / 2 : -((1 - spare) / 2);
}

} // namespace

PictureButton::PictureButton(QWidget *parent) : QWidget(parent) {}

void PictureButton::setPicture(const QImage &picture, bool transparent)
{
    picture_ = picture;
    transparent_ = transparent;
    shown_ = transparent ? maskedPicture(picture) : picture;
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
    return {centred(width(), shown_.width()), centred(height(), shown_.height())};
}

void PictureButton::paintEvent(QPaintEvent *)
{
    if (shown_.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(pictureOffset(), shown_);
}

void PictureButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        pressed_ = true;
}

void PictureButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !pressed_)
        return;
    pressed_ = false;
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}

void PictureButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    pressed_ = false;
    emit doubleClicked();
}
