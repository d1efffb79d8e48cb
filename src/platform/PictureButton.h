// The image control: a fixed-size box showing a picture centred in it, opaque or with
// its background transparent, with a tooltip and an optional hand cursor; reports
// clicks and double clicks.
#pragma once

#include <QImage>
#include <QWidget>

class PictureButton : public QWidget {
    Q_OBJECT

public:
    explicit PictureButton(QWidget *parent = nullptr);

    // transparent: the picture's bottom-left pixel's colour is left out.
    void setPicture(const QImage &picture, bool transparent);
    const QImage &picture() const { return picture_; }
    void setHandCursor(bool hand);

signals:
    void clicked();
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QImage picture_;
    QImage shown_;
    bool transparent_ = false;
};
