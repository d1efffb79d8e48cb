// A photo-like picture for the benchmarks: soft colour over a gradient, with grain, so
// that its JPEG costs what a camera's does.
#pragma once

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <random>

namespace bench {

inline QImage photoLike(QSize size)
{
    const int w = size.width(), h = size.height();
    QImage photo(size, QImage::Format_RGB32);
    QPainter painter(&photo);
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(90, 140, 220));
    sky.setColorAt(1, QColor(240, 220, 180));
    painter.fillRect(photo.rect(), sky);
    std::mt19937 random(1);
    std::uniform_int_distribution<int> at(0, w), extent(w / 40, w * 9 / 40), channel(0, 255);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 40; ++i) {
        painter.setBrush(QColor(channel(random), channel(random), channel(random), 160));
        painter.drawEllipse(QPoint(at(random), at(random) * h / w), extent(random), extent(random));
    }
    painter.end();
    for (int y = 0; y < h; ++y) {
        auto *row = reinterpret_cast<QRgb *>(photo.scanLine(y));
        for (int x = 0; x < w; ++x)
            row[x] ^= random() & 0x0f0f0f;
    }
    return photo;
}

} // namespace bench
