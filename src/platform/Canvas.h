// The program's drawing surface: pictures drawn opaque or masked by their key colour,
// areas cleared, and the area changed since the screen last showed it. No widget.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

// picture prepared for masked drawing: premultiplied ARGB in which every pixel whose
// colour channels are key is fully transparent and every other pixel is opaque (alpha
// is no second transparency). A null picture stays null.
QImage maskedPicture(const QImage &picture, QRgb key);
// The same with the picture's own key colour (keyColourOf).
QImage maskedPicture(const QImage &picture);

class Canvas {
public:
    // Starts fully transparent.
    explicit Canvas(QSize size);

    // Draws picture with its top-left corner at pixel, clipped to the surface. With
    // transparent set the picture must have been through maskedPicture and is blended
    // over what is there; otherwise it is drawn opaque. A draw wholly outside the
    // surface, or of a null picture, does nothing at all.
    // Returns whether the changed area grew (the screen must be told).
    bool drawPicture(QPoint pixel, const QImage &picture, bool transparent);
    // Draws picture masked straight from its pixels, without a prepared copy: every
    // pixel whose colour channels are key is left out, every other one drawn opaque.
    // For pictures too large to keep a masked copy of; picture is Indexed8 or RGB32.
    // Same return as drawPicture.
    bool drawKeyed(QPoint pixel, const QImage &picture, QRgb key);
    // Makes area fully transparent again. Same return as drawPicture.
    bool clear(const QRect &area);

    const QImage &image() const { return image_; }
    // Covers everything changed since the last shown(): one rectangle, so the gaps
    // between scattered draws count too.
    QRect changed() const { return changed_; }
    // The screen shows the surface as it stands.
    void shown() { changed_ = QRect(); }

private:
    bool addChanged(const QRect &area);
    void copyPixels(const QRect &target, const QImage &picture, QPoint from, bool transparent);
    void paintPixels(const QRect &target, const QImage &picture, QPoint from, bool transparent);
    // The part of an area at pixel of size that lies on the surface (empty when none).
    QRect onSurface(QPoint pixel, QSize size) const;

    QImage image_;
    QRect changed_;
};
