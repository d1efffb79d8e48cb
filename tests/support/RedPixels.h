// How much of a widget shows plainly red, as a warning does.
#pragma once

#include <QCoreApplication>
#include <QImage>
#include <QWidget>

// The pixels of widget, as it shows once the events of this moment are handled, that are
// plainly red.
inline int redPixels(QWidget *widget)
{
    QCoreApplication::processEvents();
    const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            red += c.red() > 150 && c.green() < 90 && c.blue() < 90;
        }
    return red;
}
