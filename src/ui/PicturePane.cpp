// The pane keeps the picture fitted to its last size and fits it again only on a resize.
#include "ui/PicturePane.h"

#include <QPainter>

PicturePane::PicturePane(QSize minimum, QSize hint, QWidget *parent) : QWidget(parent), hint_(hint)
{
    setMinimumSize(minimum);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

namespace {

// Keeps the aspect, and at least one pixel each way: a 1000×1 picture in a 100×100 box scales to
// 100×0, which becomes 100×1.
QSize fittedSize(QSize picture, QSize box) { return picture.scaled(box, Qt::KeepAspectRatio).expandedTo({1, 1}); }

} // namespace

QImage PicturePane::fitted(const QImage &picture, QSize box)
{
    if (picture.isNull() || box.isEmpty())
        return {};
    const QSize size = fittedSize(picture.size(), box);
    // Smoothing is used only when shrinking. Enlarging uses the fast scaling, which repeats pixels
    // so a few cells stay sharp. Since the aspect is kept, the width alone tells which case
    // applies.
    return picture.scaled(size, Qt::IgnoreAspectRatio,
                          size.width() < picture.width() ? Qt::SmoothTransformation : Qt::FastTransformation);
}

void PicturePane::setPicture(const QImage &picture, const QImage &fitted)
{
    picture_ = picture;
    // A pre-fitted image is used only if its size is what the pane would fit now. Otherwise shown_
    // is cleared and paintEvent fits the picture again.
    const bool fits = !fitted.isNull() && fitted.size() == fittedSize(picture.size(), size());
    shown_ = fits ? QPixmap::fromImage(fitted) : QPixmap();
    update();
}

void PicturePane::paintEvent(QPaintEvent *)
{
    if (picture_.isNull())
        return;
    // Refits lazily when the pane was resized since the last fit, or when shown_ was cleared.
    if (shown_.size() != fittedSize(picture_.size(), size()))
        shown_ = QPixmap::fromImage(fitted(picture_, size()));
    QPainter painter(this);
    painter.drawPixmap((width() - shown_.width()) / 2, (height() - shown_.height()) / 2, shown_);
}
